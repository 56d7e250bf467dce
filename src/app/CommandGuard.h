// Failures raised inside the window's commands. Qt cannot carry an exception through its event
// handling, so each command catches its own: the failure is shown in a message box and the
// window stays open.
#pragma once

#include <exception>

// A modal box with the failure's message, captioned with the application's name.
void ShowFailure(const std::exception& failure);

// Runs `command`; a failure it raises is shown, not passed on.
template <typename TCommand> void RunGuarded(TCommand&& command) {
    try {
        command();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

// `command` of `owner` as a guarded handler for a signal.
template <typename TOwner> auto Guarded(TOwner* owner, void (TOwner::*command)()) {
    return [owner, command] { RunGuarded([owner, command] { (owner->*command)(); }); };
}
