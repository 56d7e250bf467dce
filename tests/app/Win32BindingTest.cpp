// The Win32 window as the user drives it, beyond what the control layer promises (the other
// tests of the window go through the layer alone): the design, the mouse, the keyboard and the
// focus, the texts a box holds, the status line's lines, and the message box as it is shown.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "MessageBox.h"
#include "Win32Controls.h"
#include "WindowTitle.h"
#include <parsetta/WideText.h>

namespace {

// The left mouse button pressed at `down` and released at `up`, inside `control`'s own area.
void MouseClick(HWND control, POINT down, POINT up) {
    ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

void KeyPress(HWND control, WPARAM key) {
    ::SendMessageW(control, WM_KEYDOWN, key, 1);
    ::SendMessageW(control, WM_KEYUP, key, 0xC0000001);
}

// The place of `control` inside its window's inner area.
RECT PlaceOf(HWND control) {
    RECT area;
    ::GetWindowRect(control, &area);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

std::string HintOf(TForm1& window, HWND control) {
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window.Form.Native()->Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    ::SendMessageW(window.Form.Native()->Tooltips, TTM_GETTEXTW, std::size(text),
                   reinterpret_cast<LPARAM>(&tool));
    return parsetta::Utf8Text(text);
}

int FontHeightOf(HFONT font) {
    LOGFONTW description{};
    ::GetObjectW(font, sizeof(description), &description);
    return -description.lfHeight;
}

TEST(Win32Binding, ControlsHaveTheirNamesTextsPlacesFontsAndHints) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    const HWND form = window.Form.Native()->Handle;
    RECT inner;
    ::GetClientRect(form, &inner);
    EXPECT_EQ(inner.right, 200);
    EXPECT_EQ(inner.bottom, 274);
    EXPECT_EQ(window.Form.Caption(), WindowTitle(PARSETTA_VERSION));
    // A resizable tool window with a close button only.
    const LONG_PTR style = ::GetWindowLongPtrW(form, GWL_STYLE);
    EXPECT_TRUE((style & WS_THICKFRAME) && (style & WS_SYSMENU)) << std::hex << style;
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << std::hex << style;
    EXPECT_TRUE(::GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    struct TCase {
        const TNativeControl* Control;
        const char* Name;
        RECT Place; // labels size themselves: only their position counts
        const char* Text;
        const char* Hint;
        int FontHeight;
    };
    const TCase cases[] = {
        {window.Label1.Native(), "Label1", {16, 16, 0, 0}, "TRD-file to convert ", "", 11},
        {window.edTRD.Native(), "edTRD", {14, 32, 159, 53}, "TRD-path", "", 11},
        {window.SpeedButton1.Native(), "SpeedButton1", {158, 32, 181, 54}, "", "", 11},
        {window.Label2.Native(), "Label2", {16, 64, 0, 0}, "HTML template", "", 11},
        {window.edHTML.Native(), "edHTML", {14, 80, 159, 101}, "HTML-path", "", 11},
        {window.SpeedButton2.Native(), "SpeedButton2", {158, 80, 181, 102}, "", "", 11},
        {window.CheckBox1.Native(),
         "CheckBox1",
         {14, 107, 153, 121},
         "Insert paragraph number",
         "",
         11},
        {window.CheckBox2.Native(),
         "CheckBox2",
         {14, 124, 145, 138},
         "Use Farsi YEH",
         "Covert YEH to Unicode char 06CC",
         11},
        {window.CheckBox3.Native(), "CheckBox3", {14, 140, 137, 157}, "Ignore font size", "", 11},
        {window.Label3.Native(), "Label3", {15, 160, 0, 0}, "Press Go! to convert", "", 12},
        {window.Panel1.Native(),
         "Panel1",
         {17, 201, 181, 222},
         "www.kestrand.com",
         "Click to visit Kestrand's site",
         15},
        {window.GoButton.Native(), "GoButton", {63, 230, 138, 256}, "Go!", "Press to convert", 11},
    };
    // Stretching the window leaves every control where it was.
    ::SetWindowPos(form, nullptr, 0, 0, 400, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const TCase& c : cases) {
        const RECT place = PlaceOf(c.Control->Handle);
        EXPECT_EQ(c.Control->Name, c.Name);
        EXPECT_EQ(place.left, c.Place.left) << c.Name;
        EXPECT_EQ(place.top, c.Place.top) << c.Name;
        if (c.Place.right != 0) {
            // A check box as wide as designed, or wider when this system's face needs it.
            EXPECT_GE(place.right, c.Place.right) << c.Name;
            EXPECT_EQ(place.bottom, c.Place.bottom) << c.Name;
        }
        if (dynamic_cast<const TNativeCheckBox*>(c.Control) == nullptr) {
            EXPECT_TRUE(c.Place.right == 0 || place.right == c.Place.right) << c.Name;
        }
        EXPECT_EQ(parsetta::Utf8Text(c.Control->Text()), c.Text) << c.Name;
        EXPECT_EQ(HintOf(window, c.Control->Handle), c.Hint) << c.Name;
        EXPECT_EQ(FontHeightOf(c.Control->Font), c.FontHeight) << c.Name;
    }
    EXPECT_EQ(EditColour(window.edTRD), "system");
    EXPECT_EQ(EditColour(window.edHTML), "system");
}

// Tab visits the controls that take the focus in their order; the folder buttons and the panel
// are not among them.
TEST(Win32Binding, TabVisitsTheControlsInTheirOrder) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    const HWND form = window.Form.Native()->Handle;
    const HWND order[] = {window.edTRD.Native()->Handle,     window.edHTML.Native()->Handle,
                          window.GoButton.Native()->Handle,  window.CheckBox2.Native()->Handle,
                          window.CheckBox3.Native()->Handle, window.CheckBox1.Native()->Handle,
                          window.edTRD.Native()->Handle};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_EQ(::GetNextDlgTabItem(form, order[i - 1], FALSE), order[i]) << "stop " << i;
    }
}

// A click on Go! converts; so does Space on the focused button.
TEST(Win32Binding, GoIsPressedByTheMouseAndTheKeyboard) {
    for (const bool byKeyboard : {false, true}) {
        TReadyWindow ready(OneParagraph(), "<!- farsi ->");
        TForm1& window = ready.Window;
        window.Form.Show();
        const HWND go = window.GoButton.Native()->Handle;
        ::SetFocus(go);

        if (byKeyboard) {
            KeyPress(go, VK_SPACE);
        } else {
            MouseClick(go, {5, 5}, {5, 5});
        }

        EXPECT_TRUE(Exists(ready.cwd.Dir.Path("letter.html"))) << byKeyboard;
        EXPECT_EQ(window.Label3.Caption(), "Job done!\nletter.trd converted.") << byKeyboard;
    }
}

// The folder buttons are clicked by a press and a release inside them, and take no focus.
TEST(Win32Binding, FolderButtonsAreClickedInsideThemAndTakeNoFocus) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    window.Form.Show();
    const HWND edit = window.edHTML.Native()->Handle;
    ::SetFocus(edit);
    const HWND button = window.SpeedButton1.Native()->Handle;

    MouseClick(button, {3, 3}, {40, 3}); // released off the button
    EXPECT_TRUE(started.Dialogs.Requests.empty());

    started.Dialogs.Queue(std::nullopt);
    MouseClick(button, {3, 3}, {10, 10});
    EXPECT_EQ(started.Dialogs.Requests.size(), 1U);
    EXPECT_EQ(::GetFocus(), edit);
}

TEST(Win32Binding, EnteringAMarkedBoxClearsItsMark) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    window.Form.Show();
    ::SetFocus(window.GoButton.Native()->Handle);
    window.GoButton.Click();
    ASSERT_EQ(EditColour(window.edTRD), "red");
    ASSERT_EQ(EditColour(window.edHTML), "red");

    ::SetFocus(window.edHTML.Native()->Handle);
    EXPECT_EQ(EditColour(window.edHTML), "white");
    EXPECT_EQ(EditColour(window.edTRD), "red");
    ::SetFocus(window.edTRD.Native()->Handle);
    EXPECT_EQ(EditColour(window.edTRD), "white");
}

// `TEdit::CanHold` says the truth: what it holds comes back from the box as it was given, and
// what it does not hold does not.
TEST(Win32Binding, TheBoxHoldsWhatItSaysItHolds) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    using namespace std::string_literals;
    const std::string texts[] = {"letter.trd",
                                 " spaced\tname ",
                                 "نامه ۱۳۷۰.trd",
                                 "\xF0\x9F\x93\x9C",
                                 "\xFF.trd",
                                 "\xED\xA0\x80.trd",
                                 "a\0b"s,
                                 "first\nsecond",
                                 ""};
    for (const std::string& text : texts) {
        window.edTRD.SetText(text);
        EXPECT_EQ(window.edTRD.Text() == text, TEdit::CanHold(text)) << text;
    }
    EXPECT_TRUE(TEdit::CanHold("نامه.trd"));
    EXPECT_FALSE(TEdit::CanHold("\xFF.trd"));
}

int HeightOf(HWND control) {
    RECT area;
    ::GetWindowRect(control, &area);
    return area.bottom - area.top;
}

TEST(Win32Binding, StatusLineGrowsToTwoLines) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    const HWND status = window.Label3.Native()->Handle;
    const int oneLine = HeightOf(status);
    window.Label3.SetCaption("New job:\nConvert File letter.trd");
    EXPECT_EQ(HeightOf(status), 2 * oneLine);
}

// What the message box shows, read from the box while it is up, and the button pressed.
struct TShownBox {
    std::wstring Caption;
    std::wstring Text;
    bool HasOk = false;
    bool HasCancel = false;
    bool Owned = true;
};
TShownBox ShownBox;
WPARAM ButtonToPress = IDOK;

BOOL CALLBACK ReadAndAnswer(HWND window, LPARAM) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (std::wstring_view(className) != L"#32770" || !::IsWindowVisible(window)) {
        return TRUE;
    }
    const auto textOf = [](HWND control) {
        std::wstring text(512, L'\0');
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        return text;
    };
    ShownBox.Caption = textOf(window);
    ShownBox.Text = textOf(::GetDlgItem(window, 0xFFFF));
    ShownBox.HasOk = ::GetDlgItem(window, IDOK) != nullptr;
    ShownBox.HasCancel = ::GetDlgItem(window, IDCANCEL) != nullptr;
    ShownBox.Owned = ::GetWindow(window, GW_OWNER) != nullptr;
    ::PostMessageW(window, WM_COMMAND, ButtonToPress, 0);
    return FALSE;
}

void CALLBACK AnswerTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    ::EnumThreadWindows(::GetCurrentThreadId(), ReadAndAnswer, 0);
}

TEST(Win32Binding, MessageBoxesHaveNoOwnerAndTheirButtons) {
    using TButtons = TMessageBox::TButtons;
    using TAnswer = TMessageBox::TAnswer;
    struct TCase {
        TButtons Buttons;
        WPARAM Pressed;
        TAnswer Answer;
    };
    const TCase cases[] = {
        {TButtons::OkCancel, IDOK, TAnswer::Ok},
        {TButtons::OkCancel, IDCANCEL, TAnswer::Cancel},
        {TButtons::Ok, IDOK, TAnswer::Ok},
    };
    for (const TCase& c : cases) {
        ShownBox = {};
        ButtonToPress = c.Pressed;
        ::SetTimer(nullptr, 0, 50, AnswerTheBox);

        EXPECT_EQ(TMessageBox::Show("File Error", "Can't find file: convert.ini.", c.Buttons),
                  c.Answer);

        EXPECT_EQ(parsetta::Utf8Text(ShownBox.Caption), "File Error");
        EXPECT_EQ(parsetta::Utf8Text(ShownBox.Text), "Can't find file: convert.ini.");
        EXPECT_TRUE(ShownBox.HasOk);
        EXPECT_EQ(ShownBox.HasCancel, c.Buttons == TButtons::OkCancel);
        EXPECT_FALSE(ShownBox.Owned) << "owned by the application, not by a window";
    }
}

} // namespace
