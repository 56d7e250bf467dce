// parsetta.exe: the window on Windows.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "CommandGuard.h"
#include "ConvertUnit1.h"
#include "StartArguments.h"
#include "StartDocument.h"
#include "TerminalText.h"
#include "Utf8Arguments.h"
#include "Win32Controls.h"

namespace {

// A program of the window has no console of its own. Started from one, it writes its help,
// its version and its notes there, unless standard output or error already go elsewhere. The
// console is opened for reading too: without it the handle cannot be asked whether it is a
// console, and Persian text would reach it as bytes in its code page.
void UseStartingConsole() {
    const auto none = [](DWORD stream) {
        const HANDLE handle = ::GetStdHandle(stream);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool noOutput = none(STD_OUTPUT_HANDLE);
    const bool noError = none(STD_ERROR_HANDLE);
    if ((noOutput || noError) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (noOutput) {
            std::freopen("CONOUT$", "w+", stdout);
        }
        if (noError) {
            std::freopen("CONOUT$", "w+", stderr);
        }
    }
}

// Runs the window's messages until the user closes it; Tab, the arrow keys and Return move and
// press as in a dialog.
void RunMessageLoop(HWND window) {
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    UseStartingConsole();
    const TStartArguments start = ParseStartArguments(Utf8Arguments(argc, argv));
    if (start.Action != TStartArguments::TAction::OpenWindow) {
        const bool refused = start.Action == TStartArguments::TAction::Refuse;
        WriteText(refused ? stderr : stdout, start.Text);
        return refused ? 2 : 0;
    }
    try {
        TForm1 Form1;
        for (const std::string& note : OpenStartDocument(Form1, start.Documents)) {
            WriteText(stderr, note + "\n");
        }
        std::fflush(stderr);
        Form1.Form.Show();
        RunMessageLoop(Form1.Form.Native()->Handle);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    return 0;
}
