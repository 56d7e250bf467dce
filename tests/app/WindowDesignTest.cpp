/*
 * Builds the real window and compares its widgets with the expected design, reading them through
 * Native(), which gives the Qt widget behind each control. The layout test walks one table of
 * controls and uses TextOf to read captions from different widget classes. The other tests cover
 * the title text, fonts and colours, the growth of the status line and the Tab order. Each test
 * that needs a window creates its own, after the helper objects it relies on, so the window is
 * destroyed before them.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "QtControls.h"
#include "QtTestSupport.h"
#include "WindowTitle.h"

namespace {

// The casts are tried in turn, and the QAbstractButton one serves push buttons, tool buttons and
// check boxes alike. A null pointer fails all three casts and also ends at the last return.
QString TextOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    // No row of the table expects this text, so a control of an unhandled class fails the
    // comparison instead of passing as empty.
    return QStringLiteral("?");
}

TEST(WindowDesign, ControlsHaveTheirNamesTextsPlacesAndHints) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;

    QWidget* form = window.Form.Native();
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(window.Form.Caption(), WindowTitle(PARSETTA_VERSION));
    EXPECT_EQ(form->windowTitle(), QString::fromStdString(WindowTitle(PARSETTA_VERSION)));
    EXPECT_FALSE(form->windowIcon().isNull());

    struct TCase {
        QWidget* Control;
        const char* Name;
        QRect Geometry; // labels size themselves: only their position counts
        const char* Text;
        const char* Hint;
    };
    const TCase cases[] = {
        {window.Label1.Native(), "Label1", {16, 16, 0, 0}, "TRD-file to convert ", ""},
        {window.edTRD.Native(), "edTRD", {14, 32, 145, 21}, "TRD-path", ""},
        {window.SpeedButton1.Native(), "SpeedButton1", {158, 32, 23, 22}, "", ""},
        {window.Label2.Native(), "Label2", {16, 64, 0, 0}, "HTML template", ""},
        {window.edHTML.Native(), "edHTML", {14, 80, 145, 21}, "HTML-path", ""},
        {window.SpeedButton2.Native(), "SpeedButton2", {158, 80, 23, 22}, "", ""},
        {window.CheckBox1.Native(), "CheckBox1", {14, 107, 139, 14}, "Insert paragraph number", ""},
        {window.CheckBox2.Native(),
         "CheckBox2",
         {14, 124, 131, 14},
         "Use Farsi YEH",
         "Covert YEH to Unicode char 06CC"},
        {window.CheckBox3.Native(), "CheckBox3", {14, 140, 123, 17}, "Ignore font size", ""},
        {window.Label3.Native(), "Label3", {15, 160, 0, 0}, "Press Go! to convert", ""},
        {window.Panel1.Native(),
         "Panel1",
         {17, 201, 164, 21},
         "www.kestrand.com",
         "Click to visit Kestrand's site"},
        {window.GoButton.Native(), "GoButton", {63, 230, 75, 26}, "Go!", "Press to convert"},
    };
    // Stretching the window leaves every control where it was.
    form->resize(400, 500);
    for (const TCase& c : cases) {
        // Stops the test here, because the checks below dereference the pointer.
        ASSERT_NE(c.Control, nullptr) << c.Name;
        // The lookup goes by object name, so this proves both that the name is set and that it
        // leads to this very widget inside the form.
        EXPECT_EQ(form->findChild<QWidget*>(QLatin1String(c.Name)), c.Control) << c.Name;
        EXPECT_EQ(c.Control->pos(), c.Geometry.topLeft()) << c.Name;
        if (qobject_cast<QCheckBox*>(c.Control)) {
            // As wide as designed, or wider when this system's face needs it for the caption.
            EXPECT_EQ(c.Control->height(), c.Geometry.height()) << c.Name;
            EXPECT_GE(c.Control->width(), c.Geometry.width()) << c.Name;
            EXPECT_GE(c.Control->width(), c.Control->sizeHint().width()) << c.Name;
        } else if (!qobject_cast<QLabel*>(c.Control) || c.Control == window.Panel1.Native()) {
            // Panel1 is let in by name, so its full 164 by 21 is checked even if it is a label.
            EXPECT_EQ(c.Control->size(), c.Geometry.size()) << c.Name;
        }
        EXPECT_EQ(TextOf(c.Control), QLatin1String(c.Text)) << c.Name;
        EXPECT_EQ(c.Control->toolTip(), QLatin1String(c.Hint)) << c.Name;
    }
    // The table expects empty text on these two buttons, so the icon is what shows their purpose.
    EXPECT_FALSE(window.SpeedButton1.Native()->icon().isNull());
    EXPECT_FALSE(window.SpeedButton2.Native()->icon().isNull());

    EXPECT_TRUE(window.CheckBox1.Checked());
    EXPECT_FALSE(window.CheckBox2.Checked());
    EXPECT_TRUE(window.CheckBox3.Checked());
    EXPECT_EQ(EditColour(window.edTRD), "system");
    EXPECT_EQ(EditColour(window.edHTML), "system");
}

TEST(WindowDesign, TheTitleNamesTheVersion) {
    struct TCase {
        const char* Version;
        const char* Title;
    };
    // A third part of zero is dropped, so 1.0.0 shows as v1.0, while 1.10.10 keeps its last part.
    // With only two parts, as in 2.0, the zero stays.
    const TCase cases[] = {
        {"0.95.0", "Parsetta  [v0.95]"}, {"0.95.2", "Parsetta  [v0.95.2]"},
        {"1.0.0", "Parsetta  [v1.0]"},   {"1.10.10", "Parsetta  [v1.10.10]"},
        {"2.0", "Parsetta  [v2.0]"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WindowTitle(c.Version), c.Title) << c.Version;
    }
}

TEST(WindowDesign, FontsAndColours) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;

    // pixelSize() gives -1 for a font set in points, so these checks also require sizes set in
    // pixels.
    EXPECT_EQ(window.Form.Native()->font().pixelSize(), 11);
    EXPECT_EQ(window.edTRD.Native()->font().pixelSize(), 11);
    EXPECT_EQ(window.Label3.Native()->font().pixelSize(), 12);
    EXPECT_EQ(window.Panel1.Native()->font().pixelSize(), 15);
    EXPECT_EQ(window.Label3.Native()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(window.Panel1.Native()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Compared with the form's own palette rather than a fixed colour, so the test holds under any
    // system colours.
    EXPECT_EQ(window.Panel1.Native()->palette().color(QPalette::Window),
              window.Form.Native()->palette().color(QPalette::Midlight));
    EXPECT_EQ(window.Panel1.Native()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(WindowDesign, StatusLineGrowsToTwoLines) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TDialogAnswers dialogs;
    TForm1 window;
    const int oneLine = window.Label3.Native()->height();
    // The path has to be queued before the click that uses it.
    dialogs.Queue(cwd.Dir.Write("letter.trd", "x"));
    window.SpeedButton1.Click();
    EXPECT_GT(window.Label3.Native()->height(), oneLine * 3 / 2);
}

TEST(WindowDesign, TabKeyVisitsTheControlsInTheirOrder) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    // Without an active window there may be no focus widget to receive the keys below.
    ASSERT_TRUE(ShowActive(window));
    ASSERT_EQ(QApplication::focusWidget(), window.edTRD.Native())
        << "the first control takes the focus";

    // Starts at the second stop and ends at edTRD, which proves that Tab wraps round. CheckBox1
    // comes after the other two, unlike its place on the form.
    const QWidget* const order[] = {window.edHTML.Native(),    window.GoButton.Native(),
                                    window.CheckBox2.Native(), window.CheckBox3.Native(),
                                    window.CheckBox1.Native(), window.edTRD.Native()};
    for (const QWidget* next : order) {
        // The key goes to whatever holds the focus now, so one wrong stop can make the later ones
        // fail too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // The casts give the list one element type, which the loop needs to deduce it.
    for (const QWidget* never : {static_cast<QWidget*>(window.SpeedButton1.Native()),
                                 static_cast<QWidget*>(window.SpeedButton2.Native()),
                                 static_cast<QWidget*>(window.Panel1.Native())}) {
        // NoFocus rules out focus by mouse click as well as by Tab.
        EXPECT_EQ(never->focusPolicy(), Qt::NoFocus) << never->objectName().toStdString();
    }
}

} // namespace
