/*
 * Lets one program-wide chooser stand in for the native dialog, handing it the dialog object to
 * read and fill.
 */
#include "OpenDialog.h"

#include <utility>

namespace {
TOpenDialog::TChooser& Chooser() {
    static TOpenDialog::TChooser chooser;
    return chooser;
}
} // namespace

bool TOpenDialog::Execute() {
    if (Chooser()) {
        return Chooser()(*this);
    }
    return RunNative();
}

void TOpenDialog::SetChooser(TChooser chooser) {
    Chooser() = std::move(chooser);
}
