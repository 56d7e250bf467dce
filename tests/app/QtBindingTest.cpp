// The Qt window as the user drives it, beyond what the control layer promises (the other tests
// of the window go through the layer alone): the mouse, the keyboard and the focus, drops, the
// file dialog's patterns, and the message box as it is shown.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "MessageBox.h"
#include "QtControls.h"
#include "QtOpenDialog.h"
#include "QtTestSupport.h"
#include "QtText.h"

namespace {

// Filters in the control layer's form, descriptions and patterns separated by "|"; QtNameFilters
// turns them into Qt's.
constexpr char DocumentFilter[] = "TRD files (*.trd)|*.TRD";
constexpr char TemplateFilter[] = "HTM files (*.htm)|*.HTM|HTML files (*.html)|*.HTML";

// A click on Go! converts; so do Space, Return and the keypad's Enter on the focused button.
TEST(QtBinding, GoIsPressedByTheMouseAndTheKeyboard) {
    // The empty value stands for the mouse click, the others for the key to press.
    const std::optional<Qt::Key> presses[] = {std::nullopt, Qt::Key_Space, Qt::Key_Return,
                                              Qt::Key_Enter};
    for (const std::optional<Qt::Key> key : presses) {
        TReadyWindow ready(OneParagraph(), "<!- farsi ->");
        TForm1& window = ready.Window;
        // Keyboard focus works only in an active window, so the window must be shown and active
        // before a key is sent.
        ASSERT_TRUE(ShowActive(window));
        window.GoButton.Native()->setFocus();

        if (key) {
            QTest::keyClick(window.GoButton.Native(), *key);
        } else {
            QTest::mouseClick(window.GoButton.Native(), Qt::LeftButton);
        }

        // Only labels a failure: 0 is the mouse, any other number the key's code.
        const int pressed = key ? *key : 0;
        EXPECT_TRUE(std::filesystem::exists(ready.cwd.Dir.Path("letter.html"))) << pressed;
        EXPECT_EQ(window.Label3.Caption(), "Job done!\nletter.trd converted.") << pressed;
    }
}

TEST(QtBinding, EnteringAMarkedBoxClearsItsMark) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    ASSERT_TRUE(ShowActive(window));
    // Focus rests on the button while the boxes are marked, so that moving to a box afterwards
    // really is an entry into it.
    window.GoButton.Native()->setFocus();
    window.GoButton.Click();
    ASSERT_EQ(EditColour(window.edTRD), "red");
    ASSERT_EQ(EditColour(window.edHTML), "red");

    window.edHTML.Native()->setFocus();
    EXPECT_EQ(EditColour(window.edHTML), "white");
    // Entering one box must leave the other's mark alone.
    EXPECT_EQ(EditColour(window.edTRD), "red");

    // Shift+Tab steps back from the template's box to the document's, so the mark is also cleared
    // when the focus comes by keyboard.
    QTest::keyClick(window.edHTML.Native(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window.edTRD.Native());
    EXPECT_EQ(EditColour(window.edTRD), "white");
}

TEST(QtBinding, DialogPatternsIgnoreLetterCase) {
    // Each letter of a pattern becomes a pair in brackets, so "*.HTM" matches in either case. The
    // readable pattern in the first parentheses comes from the description.
    EXPECT_EQ(QtNameFilters(TemplateFilter),
              QStringList({"HTM files (*.htm) (*.[hH][tT][mM])",
                           "HTML files (*.html) (*.[hH][tT][mM][lL])"}));

    TTempDir dir;
    // Three spellings that must match, and three names that must not: "d.trdx" goes on after the
    // extension, "e.txt" has another one, and "trd" has no dot.
    for (const char* name : {"a.trd", "B.TRD", "c.Trd", "d.trdx", "e.txt", "trd"}) {
        dir.Write(name, "x");
    }
    const QStringList filters = QtNameFilters(DocumentFilter);
    ASSERT_EQ(filters.size(), 1);
    // Takes what follows the last "(" and drops the closing ")", which leaves "*.[tT][rR][dD]".
    const QString pattern = filters[0].section(QLatin1Char('('), -1).chopped(1);
    // Matched case-sensitively, as some platforms' dialogs match.
    EXPECT_EQ(
        QDir(QString::fromStdString(dir.Path("")))
            .entryList({pattern}, QDir::Files | QDir::CaseSensitive, QDir::Name | QDir::IgnoreCase),
        QStringList({"a.trd", "B.TRD", "c.Trd"}));
}

// Refused drops are not taken at all: the pointer shows that nothing would happen.
TEST(QtBinding, DropsOfAnythingButOneFileAreRefused) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    const std::string a = started.cwd.Dir.Write("a.trd", "x");
    const std::string b = started.cwd.Dir.Write("b.trd", "x");
    const std::string settingsBefore = ReadFileBytes("convert.ini");

    EXPECT_FALSE(DropFiles(window, {started.Docs})) << "a folder";
    EXPECT_FALSE(DropFiles(window, {a, b})) << "two files";
    EXPECT_FALSE(DropFiles(window, {started.cwd.Dir.Path("missing.trd")})) << "no file";
    // Paths cannot express a remote address, so this drop is made from a URL.
    EXPECT_FALSE(DropUrls(window, {QUrl(QStringLiteral("https://example.org/a.trd"))})) << "remote";

    EXPECT_EQ(window.edTRD.Text(), "old.trd");
    EXPECT_EQ(window.Label3.Caption(), "Press Go! to convert");
    EXPECT_EQ(ReadFileBytes("convert.ini"), settingsBefore);
}

// The window is shown by the program once it is built, after any "File Error" box.
TEST(QtBinding, TheSettingsBoxComesBeforeTheWindow) {
    // The folder is empty, so the missing convert.ini brings up exactly one box while the window
    // is being built.
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_FALSE(window.Form.Native()->isVisible());
}

// The one message box on the screen, if there is one.
QMessageBox* ShownBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A box that was closed but not yet destroyed can still be among the top-level widgets,
        // hence the test for visibility.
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
        // The icon and the owner start with values the checks below reject, so the test cannot
        // pass unless the timer has really looked at the box.
        QMessageBox::Icon icon = QMessageBox::Information;
        bool owned = true;
        // Show does not return until the box is closed, so the look at it is queued beforehand and
        // runs in the box's own event loop. It copies what is needed first and only then closes
        // the box, which lets Show return its answer.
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
