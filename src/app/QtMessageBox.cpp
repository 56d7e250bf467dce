// The Qt binding of the message boxes (MessageBox.h).
#include <QMessageBox>

#include "MessageBox.h"
#include "QtText.h"

// Waits until the user answers. A box closed with Escape counts as its Cancel button when it has
// one, and as Ok when Ok is the only button, so a dismissed question answers Cancel.
TMessageBox::TAnswer TMessageBox::ShowNative(const TShown& shown) {
    const QMessageBox::StandardButtons buttons =
        shown.Buttons == TButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                            : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(QMessageBox::NoIcon, FromBytes(shown.Caption), FromBytes(shown.Text), buttons);
    box.exec();
    return box.standardButton(box.clickedButton()) == QMessageBox::Cancel ? TAnswer::Cancel
                                                                          : TAnswer::Ok;
}
