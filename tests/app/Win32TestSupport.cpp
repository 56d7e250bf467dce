// What the window's tests need of the Win32 binding (AppTestSupport.h).
#include <cstring>

#include <windows.h>

#include <shlobj.h>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "Win32Controls.h"
#include <parsetta/WideText.h>

bool DropFiles(TForm1& window, const std::vector<std::string>& paths) {
    // The shell's drop: the wide names, each ended by a NUL, the list by another.
    std::wstring names;
    for (const std::string& path : paths) {
        names += parsetta::WideText(path) + L'\0';
    }
    names += L'\0';
    const HGLOBAL drop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(::GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    ::GlobalUnlock(drop);
    // The system delivers every drop; the window takes from it what it will, and lets it go.
    ::SendMessageW(window.Form.Native()->Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    return true;
}
