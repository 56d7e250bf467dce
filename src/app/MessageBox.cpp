/*
 * Passes each box to the one answerer shared by the whole program, or to the binding's box while
 * none is set.
 */
#include "MessageBox.h"

#include <utility>

namespace {
TMessageBox::TAnswerer& Answerer() {
    // Made on first use and empty until `SetAnswerer` fills it.
    static TMessageBox::TAnswerer answerer;
    return answerer;
}
} // namespace

TMessageBox::TAnswer TMessageBox::Show(const std::string& caption, const std::string& text,
                                       TButtons buttons) {
    const TShown box{caption, text, buttons};
    if (Answerer()) {
        return Answerer()(box);
    }
    return ShowNative(box);
}

void TMessageBox::SetAnswerer(TAnswerer answerer) {
    Answerer() = std::move(answerer);
}
