// The window's controls made of Win32 windows.
#include "Win32Controls.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include <commctrl.h>
#include <shellapi.h>

#include "PathBytes.h"
#include "Win32Resources.h"
#include <parsetta/Text.h>
#include <parsetta/WideText.h>

namespace {

constexpr wchar_t FormClass[] = L"ParsettaForm";
constexpr wchar_t FlatClass[] = L"ParsettaFlat";

HINSTANCE Program() {
    return ::GetModuleHandleW(nullptr);
}

// System leaves the switch and takes the user's current window-text colour, read again at each
// call; the other colours are fixed.
COLORREF ColorRef(TColor color) {
    switch (color) {
    case TColor::White:
        return RGB(255, 255, 255);
    case TColor::Red:
        return RGB(255, 0, 0);
    case TColor::Navy:
        return RGB(0, 0, 128);
    case TColor::Blue:
        return RGB(0, 0, 255);
    case TColor::System:
        break;
    }
    return ::GetSysColor(COLOR_WINDOWTEXT);
}

// The negative height asks for the height of the characters themselves, without the leading above
// them. The caller owns the font; TNativeControl keeps it and deletes it in its destructor.
HFONT DesignFont(int pixelHeight) {
    return ::CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// The size of `text` in `font`, a line feed starting a new line.
SIZE TextSize(HWND window, HFONT font, const std::wstring& text) {
    // DT_CALCRECT only measures. Empty text is measured as one space, so that it still has the
    // height of a line. The earlier font goes back before the device context is released.
    HDC dc = ::GetDC(window);
    const HGDIOBJ before = ::SelectObject(dc, font);
    RECT area{0, 0, 0, 0};
    ::DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &area,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, before);
    ::ReleaseDC(window, dc);
    return {area.right - area.left, area.bottom - area.top};
}

// The one existing local file of a drop, or an empty path when it carries anything else.
std::string DroppedFile(HDROP drop) {
    if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) != 1) {
        return {};
    }
    // The first query gives the length without the closing null, so one more character is
    // allotted. The second returns the number copied, and resizing to it drops the null again: a
    // path of 8 characters takes a buffer of 9 and ends as 8.
    std::wstring name(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    name.resize(::DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
    std::string path = parsetta::Utf8Text(name);
    return IsExistingFile(path) ? path : std::string();
}

// The form's window: routes the controls' notifications and colour requests to them, takes
// dropped files, and ends the message loop when the user closes it.
LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until TForm's constructor stores the pointer, which happens after CreateWindowExW
    // returns. Messages sent during creation pass through here before that, hence the null checks
    // below.
    auto* form = reinterpret_cast<TNativeForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        // lParam is the window of the control that reports. TNativeControl::Click sends the same
        // message, so a click made by the program takes the same way as one made by the user.
        if (TNativeControl* control = TNativeControl::Of(reinterpret_cast<HWND>(lParam))) {
            control->Notify(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (TNativeControl* control = TNativeControl::Of(reinterpret_cast<HWND>(lParam))) {
            // A null brush means that the control asks for no colours of its own, and the system's
            // default ones apply.
            if (HBRUSH brush = control->Paint(reinterpret_cast<HDC>(wParam))) {
                return reinterpret_cast<LRESULT>(brush);
            }
        }
        break;
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // The path is copied out before DragFinish frees the drop's memory, and the handler runs
        // only after that.
        const std::string path = DroppedFile(drop);
        ::DragFinish(drop);
        if (form != nullptr && !path.empty() && form->Form.OnFileDrop) {
            form->Form.OnFileDrop(path);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to the same control.
        if (form != nullptr && LOWORD(wParam) == WA_INACTIVE) {
            form->LastFocus = ::GetFocus();
        }
        break;
    case WM_SETFOCUS:
        if (form != nullptr) {
            // The form passes the focus on instead of keeping it: to the control remembered at the
            // last deactivation or, before there is one, to the lowest tab stop. Pairs compare by
            // their number first, so of {2, b} and {0, a} it is a.
            HWND next = form->LastFocus;
            if (next == nullptr && !form->TabStops.empty()) {
                next = std::min_element(form->TabStops.begin(), form->TabStops.end())->second;
            }
            if (next != nullptr) {
                ::SetFocus(next);
            }
        }
        return 0;
    // Returning without DefWindowProcW matters: its default answer would destroy the window at
    // once, while Handle still refers to it.
    case WM_CLOSE:
        // The window itself goes with its owner, after the message loop.
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The flat controls' window: drawn by their control, clicked when pressed and released inside.
LRESULT CALLBACK FlatProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null while the window is being created, as its user data is not set yet. Null also when
    // ~TNativeControl destroys the window: the derived part of the object is gone by then, so the
    // cast fails and the last messages get default handling.
    auto* flat = dynamic_cast<TNativeFlat*>(TNativeControl::Of(window));
    if (flat == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(window, &paint);
        RECT area;
        ::GetClientRect(window, &area);
        flat->Draw(dc, area);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The capture brings the button's release here even when the pointer has left the control;
        // without it the control could stay drawn as pressed.
        flat->Pressed = true;
        ::SetCapture(window);
        ::InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        // A release whose press began elsewhere, or whose capture was lost in between, is ignored.
        if (!flat->Pressed) {
            return 0;
        }
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure. The
        // press is over and the mouse is free by the time Click runs the handler.
        flat->Pressed = false;
        ::ReleaseCapture();
        ::InvalidateRect(window, nullptr, TRUE);
        // The position is two signed 16-bit numbers. With the mouse captured it can be negative: x
        // = -5 arrives as 65531, and the cast to short turns it back into -5.
        RECT area;
        ::GetClientRect(window, &area);
        // A press that is dragged off the control and released elsewhere is no click.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (::PtInRect(&area, at)) {
            flat->Click();
        }
        return 0;
    }
    // Another window may take the mouse during a press; the press then ends without a click.
    case WM_CAPTURECHANGED:
        flat->Pressed = false;
        ::InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(flat->Cursor());
        // TRUE ends the handling here, so that the class's arrow does not replace the control's
        // own cursor.
        return TRUE;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Registers the window classes of the form and the flat controls, once.
void RegisterClasses() {
    // A local static is initialised once, so a second form finds the classes already registered.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = FormProcedure;
        form.hInstance = Program();
        form.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        // A class names a system colour as its background by the colour's index plus one.
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = FormClass;
        form.hIcon = ::LoadIconW(Program(), MAKEINTRESOURCEW(ProgramIcon));
        // This class gets no background brush: the Draw methods fill the whole client area
        // themselves.
        WNDCLASSEXW flat{};
        flat.cbSize = sizeof(flat);
        flat.lpfnWndProc = FlatProcedure;
        flat.hInstance = Program();
        flat.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        flat.lpszClassName = FlatClass;
        if (::RegisterClassExW(&form) == 0 || ::RegisterClassExW(&flat) == 0) {
            throw std::runtime_error("cannot register the window's classes");
        }
        return true;
    }();
    (void)registered;
}

// The window style of a resizable tool window with a close button only.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
// WS_EX_ACCEPTFILES is what makes the system send WM_DROPFILES to the form.
constexpr DWORD FormExtendedStyle = WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES;

} // namespace

// Every control.

TNativeControl::~TNativeControl() {
    // A window does not own the font set by WM_SETFONT, so the font is deleted here, after the
    // window that draws with it.
    if (Handle != nullptr) {
        ::DestroyWindow(Handle);
    }
    if (Font != nullptr) {
        ::DeleteObject(Font);
    }
}

// Makes the child window and ties it to this object. The form's own window must exist by then, as
// it is the parent. The object's address is stored only once the window is made, so Of gives null
// for messages sent during creation. A negative tab order keeps the control out of keyboard
// navigation.
void TNativeControl::Create(TNativeForm& form, const wchar_t* className,
                            const TControlDesign& design, DWORD style, DWORD extendedStyle) {
    Name = design.Name;
    TextColor = design.TextColor;
    const TBounds& bounds = design.Bounds;
    if (design.TabOrder >= 0) {
        style |= WS_TABSTOP;
    }
    Handle = ::CreateWindowExW(extendedStyle, className, parsetta::WideText(design.Text).c_str(),
                               WS_CHILD | WS_VISIBLE | style, bounds.Left, bounds.Top, bounds.Width,
                               bounds.Height, form.Handle, nullptr, Program(), nullptr);
    if (Handle == nullptr) {
        throw std::runtime_error(std::string("cannot make the control ") + design.Name);
    }
    ::SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Font = DesignFont(design.FontHeight);
    ::SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    if (!design.Hint.empty()) {
        form.AddHint(Handle, design.Hint);
    }
    if (design.TabOrder >= 0) {
        form.TabStops.emplace_back(design.TabOrder, Handle);
    }
}

// Finds the control behind a window, or null. The user data is read as a pointer only for a child
// window whose parent has the form's class, since in another window it could be any number.
TNativeControl* TNativeControl::Of(HWND window) {
    // Only the form's own controls: other windows (the hints') keep their data to themselves.
    if (window == nullptr || (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) {
        return nullptr;
    }
    // FormClass has 12 letters, so the buffer holds 13 characters with the null. If the name
    // cannot be read, the zeroed buffer stays empty and does not match.
    wchar_t parentClass[std::size(FormClass)] = {};
    ::GetClassNameW(::GetParent(window), parentClass, static_cast<int>(std::size(parentClass)));
    if (std::wstring_view(parentClass) != FormClass) {
        return nullptr;
    }
    return reinterpret_cast<TNativeControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The length reported first may be larger than the text, so the buffer is cut to the count really
// copied, which also removes the closing null.
std::wstring TNativeControl::Text() const {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(Handle)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(Handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Sends the form the notification that a clicked button gives. SendMessageW returns only after the
// form has handled it, so the handler has run when this returns.
void TNativeControl::Click() const {
    ::SendMessageW(::GetParent(Handle), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Handle));
}

// The window.

TNativeForm::~TNativeForm() {
    // The hints' window is owned by the form's window and would be destroyed along with it, so it
    // goes first, while its handle is still valid.
    if (Tooltips != nullptr) {
        ::DestroyWindow(Tooltips);
    }
    if (Handle != nullptr) {
        ::DestroyWindow(Handle);
    }
}

void TNativeForm::AddHint(HWND control, const std::string& hint) {
    // One hint window, made at the first hint, serves the controls of the form.
    if (Tooltips == nullptr) {
        Tooltips =
            ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr, Program(), nullptr);
    }
    std::wstring text = parsetta::WideText(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND says that uId is a window handle. TTF_SUBCLASS lets the hint window watch the
    // control's mouse messages itself, so the message loop need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    ::SendMessageW(Tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

TForm::TForm(const TFormDesign& design) : Window(std::make_unique<TNativeForm>(*this)) {
    RegisterClasses();
    // The design gives the client area, but CreateWindowExW wants the outer size. The adjustment
    // moves the left and top edges below zero: with a frame of 8 pixels a side, a client width of
    // 300 becomes -8 to 308, and the width passed is 316.
    RECT outer{0, 0, design.ClientWidth, design.ClientHeight};
    ::AdjustWindowRectEx(&outer, FormStyle, FALSE, FormExtendedStyle);
    Window->Handle =
        ::CreateWindowExW(FormExtendedStyle, FormClass, parsetta::WideText(design.Caption).c_str(),
                          FormStyle, design.Left, design.Top, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, Program(), nullptr);
    if (Window->Handle == nullptr) {
        throw std::runtime_error("cannot make the window");
    }
    ::SetWindowLongPtrW(Window->Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Window.get()));
}

// Defaulted here, where TNativeForm is a complete type, as deleting it through the unique_ptr
// requires.
TForm::~TForm() = default;

std::string TForm::Caption() const {
    std::wstring caption(static_cast<std::size_t>(::GetWindowTextLengthW(Window->Handle)) + 1,
                         L'\0');
    caption.resize(static_cast<std::size_t>(
        ::GetWindowTextW(Window->Handle, caption.data(), static_cast<int>(caption.size()))));
    return parsetta::Utf8Text(caption);
}

void TForm::ApplyTabOrder() {
    // Keyboard navigation follows the order of the controls' windows.
    std::vector<std::pair<int, HWND>> stops = Window->TabStops;
    // Sorts a copy, so the form's own list stays in order of creation; controls with equal numbers
    // also keep that order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each window is placed right behind the one before it, starting from the top. Controls c, a,
    // b with numbers 2, 0, 1 end up as a, b, c.
    HWND previous = HWND_TOP;
    for (const auto& stop : stops) {
        ::SetWindowPos(stop.second, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = stop.second;
    }
}

// The focus given to the form at the end is handed to a control by FormProcedure's WM_SETFOCUS.
void TForm::Show() {
    ::ShowWindow(Window->Handle, SW_SHOWNORMAL);
    ::UpdateWindow(Window->Handle);
    ::SetForegroundWindow(Window->Handle);
    ::SetFocus(Window->Handle);
}

// The label.

HBRUSH TNativeLabel::Paint(HDC dc) {
    ::SetTextColor(dc, ColorRef(TextColor));
    ::SetBkMode(dc, TRANSPARENT);
    // The form's own background colour, so the label seems transparent. A system brush is shared
    // and must not be deleted.
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

// The window keeps its size when its text changes, so this follows both creation and each new
// caption. It needs the font that Create sets.
void TNativeLabel::FitText() {
    const SIZE size = TextSize(Handle, Font, Text());
    ::SetWindowPos(Handle, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(Handle, nullptr, TRUE);
}

TLabel::TLabel(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeLabel>()) {
    Control->Create(*owner.Native(), L"STATIC", design, SS_LEFT | SS_NOPREFIX);
    Control->FitText();
}

TLabel::~TLabel() = default;

std::string TLabel::Caption() const {
    return parsetta::Utf8Text(Control->Text());
}

void TLabel::SetCaption(const std::string& caption) {
    ::SetWindowTextW(Control->Handle, parsetta::WideText(caption).c_str());
    Control->FitText();
}

// The edit box.

TNativeEdit::~TNativeEdit() {
    if (Background != nullptr) {
        ::DeleteObject(Background);
    }
}

// The focus notification arrives through the form's WM_COMMAND.
void TNativeEdit::Notify(WORD code) {
    if (code == EN_SETFOCUS && Edit.OnEnter) {
        Edit.OnEnter();
    }
}

HBRUSH TNativeEdit::Paint(HDC dc) {
    // There is a brush only while the colour is not System. SetBkColor colours the cells behind
    // the letters and the brush the rest of the box, so both must carry the same colour.
    if (Background == nullptr) {
        return nullptr;
    }
    ::SetBkColor(dc, ColorRef(Color));
    return Background;
}

TEdit::TEdit(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeEdit>(*this)) {
    Control->Create(*owner.Native(), L"EDIT", design, ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return parsetta::Utf8Text(Control->Text());
}

void TEdit::SetText(const std::string& text) {
    ::SetWindowTextW(Control->Handle, parsetta::WideText(text).c_str());
}

TColor TEdit::Color() const {
    return Control->Color;
}

void TEdit::SetColor(TColor color) {
    // The old brush is deleted and its pointer cleared first, because System makes no new one and
    // Paint reads null as the default colours. The repaint then asks Paint for the new brush.
    if (Control->Background != nullptr) {
        ::DeleteObject(Control->Background);
        Control->Background = nullptr;
    }
    Control->Color = color;
    if (color != TColor::System) {
        Control->Background = ::CreateSolidBrush(ColorRef(color));
    }
    ::InvalidateRect(Control->Handle, nullptr, TRUE);
}

bool TEdit::CanHold(const std::string& text) {
    // The box holds UTF-16 text: well-formed UTF-8 comes back as it was, but a NUL ends a
    // window's text.
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        // A length of 0 marks a malformed sequence and must end the loop, since `at` would no
        // longer advance. A NUL has length 1 like other ASCII, so it is tested by itself. Empty
        // text can be held.
        const std::size_t length = byte < 0x80 ? 1 : parsetta::Utf8SequenceAt(text, at);
        if (byte == '\0' || length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// The check box.

TCheckBox::TCheckBox(TForm& owner, const TControlDesign& design, bool checked)
    : Control(std::make_unique<TNativeCheckBox>()) {
    // An automatic check box changes its own mark when clicked, so no notification is needed and
    // Checked asks the window for the state.
    Control->Create(*owner.Native(), L"BUTTON", design, BS_AUTOCHECKBOX);
    // The designed width fits the caption in the design's face; a wider face must not cut it.
    const int fitted = TextSize(Control->Handle, Control->Font, Control->Text()).cx +
                       ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
    ::SetWindowPos(Control->Handle, nullptr, 0, 0, std::max(design.Bounds.Width, fitted),
                   design.Bounds.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetChecked(checked);
}

TCheckBox::~TCheckBox() = default;

bool TCheckBox::Checked() const {
    return ::SendMessageW(Control->Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
    ::SendMessageW(Control->Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The push button.

void TNativeButton::Notify(WORD code) {
    if (code == BN_CLICKED && Button.OnClick) {
        Button.OnClick();
    }
}

TButton::TButton(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeButton>(*this)) {
    Control->Create(*owner.Native(), L"BUTTON", design, BS_PUSHBUTTON);
}

TButton::~TButton() = default;

// Goes through the form as a user's click does: WM_COMMAND, then Notify, then OnClick.
void TButton::Click() {
    Control->TNativeControl::Click();
}

// The flat controls.

void TNativeFlat::CreateFlat(TNativeForm& form, const TControlDesign& design) {
    Create(form, FlatClass, design, 0);
}

HCURSOR TNativeFlat::Cursor() const {
    return ::LoadCursorA(nullptr, IDC_ARROW);
}

void TNativeFlat::Notify(WORD code) {
    // The notification comes from Click, which FlatProcedure calls after a complete press and
    // release, and which the program can call directly.
    if (code == BN_CLICKED) {
        Clicked();
    }
}

// The speed button.

TNativeSpeedButton::~TNativeSpeedButton() {
    // The icon was loaded without LR_SHARED, so it belongs to this object and must be destroyed
    // with it.
    if (Glyph != nullptr) {
        ::DestroyIcon(Glyph);
    }
}

void TNativeSpeedButton::Draw(HDC dc, const RECT& area) {
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = area;
    if (Pressed) {
        ::DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if (Glyph != nullptr) {
        // A pressed button shows its picture one pixel right and down. In an area 30 pixels wide,
        // a 16-pixel picture starts at 7, and at 8 while pressed.
        const int offset = Pressed ? 1 : 0;
        ::DrawIconEx(dc, (area.right - GlyphWidth) / 2 + offset,
                     (area.bottom - GlyphHeight) / 2 + offset, Glyph, GlyphWidth, GlyphHeight, 0,
                     nullptr, DI_NORMAL);
    }
}

void TNativeSpeedButton::Clicked() {
    if (Button.OnClick) {
        Button.OnClick();
    }
}

TSpeedButton::TSpeedButton(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeSpeedButton>(*this)) {
    Control->CreateFlat(*owner.Native(), design);
    // Only the program carries the picture; a window made elsewhere (in the tests) has none.
    Control->Glyph = static_cast<HICON>(::LoadImageW(Program(), MAKEINTRESOURCEW(FolderGlyph),
                                                     IMAGE_ICON, GlyphWidth, GlyphHeight, 0));
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Click() {
    Control->TNativeControl::Click();
}

// The panel.

void TNativePanel::Draw(HDC dc, const RECT& area) {
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_3DLIGHT));
    // BF_ADJUST shrinks this copy by the bevels drawn, so the caption is centred inside them.
    RECT inner = area;
    // Raised outside, lowered inside, as a panel with a lowered inner bevel.
    ::DrawEdge(dc, &inner, BDR_RAISEDOUTER | BDR_SUNKENINNER, BF_RECT | BF_ADJUST);
    // The earlier font is selected again at the end, because the device context must not keep a
    // font that the control will delete.
    const HGDIOBJ before = ::SelectObject(dc, Font);
    ::SetTextColor(dc, ColorRef(TextColor));
    ::SetBkMode(dc, TRANSPARENT);
    const std::wstring caption = Text();
    ::DrawTextW(dc, caption.c_str(), -1, &inner,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, before);
}

void TNativePanel::Clicked() {
    if (Panel.OnClick) {
        Panel.OnClick();
    }
}

// Replaces the base's arrow; FlatProcedure asks for it at each WM_SETCURSOR.
HCURSOR TNativePanel::Cursor() const {
    return ::LoadCursorA(nullptr, IDC_HAND);
}

TPanel::TPanel(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativePanel>(*this)) {
    Control->CreateFlat(*owner.Native(), design);
}

TPanel::~TPanel() = default;

void TPanel::Click() {
    Control->TNativeControl::Click();
}
