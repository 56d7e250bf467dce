// The Win32 binding of the open-file dialog (OpenDialog.h): the system's own.
#include <string>

#include <windows.h>

#include <commdlg.h>

#include "OpenDialog.h"
#include "PathBytes.h"
#include "Win32Controls.h"
#include <parsetta/WideText.h>

namespace {
// Room for the longest path the system gives.
constexpr std::size_t LongestPath = 32768;
} // namespace

bool TOpenDialog::RunNative() {
    // "A|*.a|B|*.b" as the system takes it: every item ended by a NUL, the list by another.
    std::wstring filter = parsetta::WideText(Filter);
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    filter.append(2, L'\0');
    const std::wstring initialDir = parsetta::WideText(InitialDir);
    // The dialog starts from the last chosen name; its folder is `InitialDir`'s.
    std::wstring file = parsetta::WideText(SplitPath(FileName).Name);
    file.resize(LongestPath, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Owner.Native()->Handle;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(FilterIndex);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    // The working directory stays where the program started: convert.ini was read there.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!::GetOpenFileNameW(&dialog)) {
        return false;
    }
    FileName = parsetta::Utf8Text(file.c_str());
    FilterIndex = static_cast<int>(dialog.nFilterIndex);
    return true;
}
