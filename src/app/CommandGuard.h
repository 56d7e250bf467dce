// Failures raised inside the window's commands. No toolkit carries an exception through its
// event handling, so each command catches its own: the failure is shown in a message box,
// captioned with the program's name, and the window stays open.
#pragma once

#include <exception>

// A modal box with the failure's message.
void ShowFailure(const std::exception& failure);

// Runs `command`; a failure it raises is shown, not passed on.
template <typename TCommand> void RunGuarded(TCommand&& command) {
    try {
        command();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

// `command` of `owner` as a guarded handler for a control's event.
template <typename TOwner> auto Guarded(TOwner* owner, void (TOwner::*command)()) {
    return [owner, command] { RunGuarded([owner, command] { (owner->*command)(); }); };
}
