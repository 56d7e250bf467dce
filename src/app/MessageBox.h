// The window's modal message boxes, owned by the application (no owner window) and without an
// icon. By default the user answers them in the binding's box; a test sets an answerer that
// reads the box and presses one of its buttons instead.
#pragma once

#include <functional>
#include <string>

class TMessageBox {
public:
    enum class TButtons { Ok, OkCancel };
    enum class TAnswer { Ok, Cancel };

    // What a box shows.
    struct TShown {
        std::string Caption;
        std::string Text;
        TButtons Buttons;
    };
    using TAnswerer = std::function<TAnswer(const TShown& box)>;

    // Shows a box and returns the button pressed.
    static TAnswer Show(const std::string& caption, const std::string& text, TButtons buttons);

    // Answers every following box with `answerer`; an empty one gives the boxes back to the user.
    static void SetAnswerer(TAnswerer answerer);

    // The binding's box.
    static TAnswer ShowNative(const TShown& box);
};
