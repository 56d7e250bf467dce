/*
 * Builds each message box, then lets the stored answerer reply if one is set, or the user
 * otherwise.
 */
#include "MessageBox.h"

#include <utility>

namespace {
TMessageBox::TAnswerer& Answerer() {
    static TMessageBox::TAnswerer answerer;
    return answerer;
}
} // namespace

QMessageBox::StandardButton TMessageBox::Show(QWidget* owner, const QString& caption,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, owner);
    if (Answerer()) {
        // The box is built but never run here, so no event loop waits for a user.
        return Answerer()(box);
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

void TMessageBox::SetAnswerer(TAnswerer answerer) {
    Answerer() = std::move(answerer);
}
