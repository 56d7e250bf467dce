// The Win32 binding of the window's controls (Controls.h): each native control is a window of
// the system (CreateWindowExW) that shows it and keeps its design name. The speed buttons and
// the panel are windows of a class of our own: flat, never taking the input focus, reporting
// clicks as a button does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "Controls.h"

// What every control's window has: its handle, its font, its design name, and what it does
// with the notifications and colour requests that its window sends to the form. A click, the
// user's or `Click`'s, is the notification BN_CLICKED.
class TNativeControl {
public:
    TNativeControl() = default;
    virtual ~TNativeControl();
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    // Makes the control's window in `form` from `design` (its font, hint and place in keyboard
    // navigation too); `style` is added to WS_CHILD | WS_VISIBLE.
    void Create(TNativeForm& form, const wchar_t* className, const TControlDesign& design,
                DWORD style, DWORD extendedStyle = 0);

    // A notification (WM_COMMAND) from the control's window.
    virtual void Notify(WORD) {}
    // The brush and colours of the control's background and text (WM_CTLCOLOR*); null for the
    // system's own.
    virtual HBRUSH Paint(HDC) { return nullptr; }

    // The control of a window made by `Create`; null for any other window.
    static TNativeControl* Of(HWND window);

    std::wstring Text() const;
    // Presses the control as a click of the user's does.
    void Click() const;

    std::string Name;
    HWND Handle = nullptr;
    HFONT Font = nullptr;
    TColor TextColor = TColor::System;
};

class TNativeForm {
public:
    explicit TNativeForm(TForm& form) : Form(form) {}
    ~TNativeForm();
    TNativeForm(const TNativeForm&) = delete;
    TNativeForm& operator=(const TNativeForm&) = delete;

    // Shows `hint` when the pointer rests on `control`.
    void AddHint(HWND control, const std::string& hint);

    TForm& Form;
    HWND Handle = nullptr;
    // Shows the controls' hints.
    HWND Tooltips = nullptr;
    // The controls that take the input focus, with their places in keyboard navigation.
    std::vector<std::pair<int, HWND>> TabStops;
    // The control that had the input focus when the window was last left.
    HWND LastFocus = nullptr;
};

class TNativeLabel : public TNativeControl {
public:
    HBRUSH Paint(HDC dc) override;
    // Sizes the label to the lines of its text.
    void FitText();
};

class TNativeEdit : public TNativeControl {
public:
    explicit TNativeEdit(TEdit& edit) : Edit(edit) {}
    ~TNativeEdit() override;
    void Notify(WORD code) override;
    HBRUSH Paint(HDC dc) override;

    TEdit& Edit;
    TColor Color = TColor::System;
    HBRUSH Background = nullptr;
};

class TNativeCheckBox : public TNativeControl {};

class TNativeButton : public TNativeControl {
public:
    explicit TNativeButton(TButton& button) : Button(button) {}
    void Notify(WORD code) override;

    TButton& Button;
};

// A flat control of our own that reports a click made on it (pressed and released inside it).
class TNativeFlat : public TNativeControl {
public:
    // Made with the window class of the flat controls.
    void CreateFlat(TNativeForm& form, const TControlDesign& design);
    // Called by the window procedure of the flat controls.
    virtual void Draw(HDC dc, const RECT& area) = 0;
    virtual void Clicked() = 0;
    // The pointer over the control.
    virtual HCURSOR Cursor() const;
    void Notify(WORD code) override;

    bool Pressed = false;
};

class TNativeSpeedButton : public TNativeFlat {
public:
    explicit TNativeSpeedButton(TSpeedButton& button) : Button(button) {}
    ~TNativeSpeedButton() override;
    void Draw(HDC dc, const RECT& area) override;
    void Clicked() override;

    TSpeedButton& Button;
    HICON Glyph = nullptr;
};

class TNativePanel : public TNativeFlat {
public:
    explicit TNativePanel(TPanel& panel) : Panel(panel) {}
    void Draw(HDC dc, const RECT& area) override;
    void Clicked() override;
    HCURSOR Cursor() const override;

    TPanel& Panel;
};
