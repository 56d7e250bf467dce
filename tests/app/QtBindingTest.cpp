// What the Qt binding shows beyond the control layer's promises: the message box as the user
// sees it, answered here by pressing its buttons or its Escape key.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "MessageBox.h"

namespace {

// The one message box on the screen, if there is one.
QMessageBox* ShownBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

TEST(QtBinding, MessageBoxesHaveNoIconNoOwnerAndTheirButtons) {
    using TButtons = TMessageBox::TButtons;
    using TAnswer = TMessageBox::TAnswer;
    struct TCase {
        TButtons Buttons;
        QMessageBox::StandardButtons Shown;
        QMessageBox::StandardButton Pressed; // NoButton: closed with Escape
        TAnswer Answer;
    };
    const TCase cases[] = {
        {TButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, TAnswer::Ok},
        {TButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
         TAnswer::Cancel},
        {TButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton,
         TAnswer::Cancel},
        {TButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, TAnswer::Ok},
    };
    for (const TCase& c : cases) {
        QString caption;
        QString text;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon icon = QMessageBox::Information;
        bool owned = true;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = ShownBox();
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            shown = box->standardButtons();
            icon = box->icon();
            owned = box->parentWidget() != nullptr;
            if (c.Pressed == QMessageBox::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->button(c.Pressed)->click();
            }
        });

        EXPECT_EQ(TMessageBox::Show("File Error", "Can't find file: convert.ini.", c.Buttons),
                  c.Answer);

        EXPECT_EQ(caption, "File Error");
        EXPECT_EQ(text, "Can't find file: convert.ini.");
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_FALSE(owned) << "owned by the application, not by a window";
    }
}

} // namespace
