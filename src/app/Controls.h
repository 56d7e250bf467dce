// The controls of the window as its rules see them: only the operations the commands, the
// settings and the link use, in no toolkit's terms. A binding makes them real: one file set per
// toolkit, chosen by the build (Qt*.cpp on Linux), which
//   - completes the native types below (the rules never look into them) and defines every
//     member declared here without a body, calling `OnClick`, `OnEnter` and `OnFileDrop` when
//     the user does so;
//   - runs the open dialog (`TOpenDialog::RunNative`) and the message box
//     (`TMessageBox::ShowNative`);
//   - gives what Platform.h names (the program's folder, the web browser, starting it);
//   - has an entry unit that makes a `TForm1`, hands it the start document (StartDocument.h),
//     shows `TForm1::Form` and runs the toolkit's event loop.
//
// Texts are bytes in the system's file-name encoding, so that any path the system gives can be
// shown in a box and read back. A control is made from its design values, with the window as
// its owner, and lives as long as the window; it is neither copied nor moved, because the
// binding calls back into it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TNativeForm;
class TNativeLabel;
class TNativeEdit;
class TNativeCheckBox;
class TNativeButton;
class TNativeSpeedButton;
class TNativePanel;

// The colours the window's design and rules name. `System` is the system's own colour for that
// part of the control (an edit box's window colour, a text's colour).
enum class TColor { System, White, Red, Navy, Blue };

// A control's place inside the window in pixels; a width and a height of 0 size the control to
// its text.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The design values of one control.
struct TControlDesign {
    // The control's name; the binding gives it to the native control, so that tests find it.
    const char* Name = "";
    TBounds Bounds = {};
    // The caption or the text shown at first.
    std::string Text = {};
    // Shown when the pointer rests on the control; empty for none.
    std::string Hint = {};
    // The control's place in keyboard navigation, counted from 0; -1 takes no input focus.
    int TabOrder = -1;
    // The font's height in pixels, and the colour of its text.
    int FontHeight = 11;
    TColor TextColor = TColor::System;
};

// The design values of the window itself.
struct TFormDesign {
    const char* Name = "";
    std::string Caption = {};
    int Left = 0;
    int Top = 0;
    // The inner size, without the frame and the caption bar.
    int ClientWidth = 0;
    int ClientHeight = 0;
    int FontHeight = 11;
};

// The window: a small resizable tool window with a close button only, whose controls keep their
// places when it is resized.
class TForm {
public:
    explicit TForm(const TFormDesign& design);
    ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    // Orders keyboard navigation by the controls' `TabOrder`, once they are all made.
    void ApplyTabOrder();
    void Show();

    // A file dropped on the window: the one existing local file the drop carries.
    std::function<void(const std::string& path)> OnFileDrop;

    TNativeForm* Native() const { return Window.get(); }

private:
    std::unique_ptr<TNativeForm> Window;
};

// A text that sizes itself to its lines; a line feed starts a new line.
class TLabel {
public:
    TLabel(TForm& owner, const TControlDesign& design);
    ~TLabel();
    TLabel(const TLabel&) = delete;
    TLabel& operator=(const TLabel&) = delete;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TNativeLabel* Native() const { return Control.get(); }

private:
    std::unique_ptr<TNativeLabel> Control;
};

// A one-line edit box.
class TEdit {
public:
    TEdit(TForm& owner, const TControlDesign& design);
    ~TEdit();
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;

    std::string Text() const;
    void SetText(const std::string& text);
    // The box's background, `TColor::System` until it is first set.
    TColor Color() const;
    void SetColor(TColor color);

    // Whether `text` would come back from `Text` as it was given to `SetText`.
    static bool CanHold(const std::string& text);

    // The box receives the input focus.
    std::function<void()> OnEnter;

    TNativeEdit* Native() const { return Control.get(); }

private:
    std::unique_ptr<TNativeEdit> Control;
};

class TCheckBox {
public:
    TCheckBox(TForm& owner, const TControlDesign& design, bool checked);
    ~TCheckBox();
    TCheckBox(const TCheckBox&) = delete;
    TCheckBox& operator=(const TCheckBox&) = delete;

    bool Checked() const;
    void SetChecked(bool checked);

    TNativeCheckBox* Native() const { return Control.get(); }

private:
    std::unique_ptr<TNativeCheckBox> Control;
};

// A push button with a caption, pressed by a click or, when it has the focus, by the keyboard.
class TButton {
public:
    TButton(TForm& owner, const TControlDesign& design);
    ~TButton();
    TButton(const TButton&) = delete;
    TButton& operator=(const TButton&) = delete;

    // Presses the button as the user would.
    void Click();
    std::function<void()> OnClick;

    TNativeButton* Native() const { return Control.get(); }

private:
    std::unique_ptr<TNativeButton> Control;
};

// A flat button showing the folder glyph, which takes no input focus.
class TSpeedButton {
public:
    TSpeedButton(TForm& owner, const TControlDesign& design);
    ~TSpeedButton();
    TSpeedButton(const TSpeedButton&) = delete;
    TSpeedButton& operator=(const TSpeedButton&) = delete;

    void Click();
    std::function<void()> OnClick;

    TNativeSpeedButton* Native() const { return Control.get(); }

private:
    std::unique_ptr<TNativeSpeedButton> Control;
};

// A sunken panel on a light background with a centred caption and a hand cursor, which takes
// no input focus and reports clicks: the web-site link.
class TPanel {
public:
    TPanel(TForm& owner, const TControlDesign& design);
    ~TPanel();
    TPanel(const TPanel&) = delete;
    TPanel& operator=(const TPanel&) = delete;

    void Click();
    std::function<void()> OnClick;

    TNativePanel* Native() const { return Control.get(); }

private:
    std::unique_ptr<TNativePanel> Control;
};
