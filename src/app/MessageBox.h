// The window's modal message boxes. By default the user answers them; a test sets an answerer
// that reads the box (its caption, text and buttons) and presses one of its buttons instead.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class TMessageBox {
public:
    using TAnswerer = std::function<QMessageBox::StandardButton(const QMessageBox& box)>;

    // Shows a box without an icon and returns the button pressed.
    static QMessageBox::StandardButton Show(QWidget* owner, const QString& caption,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons);

    // Answers every following box with `answerer`; an empty one gives the boxes back to the user.
    static void SetAnswerer(TAnswerer answerer);
};
