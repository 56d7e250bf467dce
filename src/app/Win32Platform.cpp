// The Win32 binding of what the window needs from the system (Platform.h). Texts are UTF-8
// inside and wide at the system's calls.
#include "Platform.h"

#include <parsetta/WideText.h>

#include <algorithm>
#include <filesystem>

#include <windows.h>

#include "Win32CommandLine.h"

namespace {

// The longest path the system gives, in wide characters.
constexpr std::size_t LongestPath = 32768;

// A registry key opened for reading, one level below the key it was opened from; closed with
// its owner.
class TRegistryKey {
public:
    explicit TRegistryKey(HKEY root) : Key(root), Owned(false) {}
    ~TRegistryKey() {
        if (Owned) {
            ::RegCloseKey(Key);
        }
    }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;

    // Makes the subkey `name` of the current key the current key; false when it cannot be
    // opened (it is never created).
    bool OpenSubkey(const wchar_t* name) {
        HKEY subkey = nullptr;
        if (::RegOpenKeyExW(Key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) {
            return false;
        }
        if (Owned) {
            ::RegCloseKey(Key);
        }
        Key = subkey;
        Owned = true;
        return true;
    }

    // The current key's default value as text, up to its first NUL, environment variables
    // expanded in an expandable one; empty when it is absent or not text.
    std::wstring DefaultText() const {
        // The value may change between asking its size and reading it: a few tries.
        for (int attempt = 0; attempt < 4; ++attempt) {
            DWORD type = 0;
            DWORD size = 0;
            if (::RegQueryValueExW(Key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
                !IsText(type)) {
                return {};
            }
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            DWORD read = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            const LONG result = ::RegQueryValueExW(Key, nullptr, nullptr, &type,
                                                   reinterpret_cast<BYTE*>(text.data()), &read);
            if (result == ERROR_MORE_DATA) {
                continue;
            }
            if (result != ERROR_SUCCESS || !IsText(type)) {
                return {};
            }
            // Stored text need not end with a NUL, and may hold one inside.
            text.resize(read / sizeof(wchar_t));
            text.resize(std::min(text.size(), text.find(L'\0')));
            return type == REG_EXPAND_SZ ? Expanded(text) : text;
        }
        return {};
    }

private:
    static bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

    // `text` with its %NAME% references replaced by the environment's values; empty when it
    // cannot be expanded.
    static std::wstring Expanded(const std::wstring& text) {
        const DWORD size = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        if (size == 0 || size > LongestPath) {
            return {};
        }
        std::wstring expanded(size, L'\0');
        const DWORD length = ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
        if (length == 0 || length > size) {
            return {};
        }
        expanded.resize(length - 1);
        return expanded;
    }

    HKEY Key;
    bool Owned;
};

} // namespace

std::string ProgramDir() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        // Cut short to the buffer's size: ask again with more room.
        if (name.size() >= LongestPath) {
            return {};
        }
        name.resize(name.size() * 2);
    }
    return parsetta::Utf8Text(std::filesystem::path(name).parent_path().native());
}

std::string FindWebBrowser() {
    // The browser's registration, opened one level at a time from HKEY_LOCAL_MACHINE.
    TRegistryKey key(HKEY_LOCAL_MACHINE);
    for (const wchar_t* name : {L"SOFTWARE", L"Microsoft", L"Windows", L"CurrentVersion",
                                L"App Paths", L"IEXPLORE.EXE"}) {
        if (!key.OpenSubkey(name)) {
            return {};
        }
    }
    return parsetta::Utf8Text(key.DefaultText());
}

void StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // A NUL would end the command line early, dropping what follows it.
    const auto hasNul = [](const std::string& text) {
        return text.find('\0') != std::string::npos;
    };
    if (hasNul(program) || std::any_of(arguments.begin(), arguments.end(), hasNul)) {
        return;
    }
    // Not UTF-8: no program or argument of the system is written so.
    const auto wide = [](const std::string& text, std::wstring& converted) {
        converted = parsetta::WideText(text);
        return !converted.empty() || text.empty();
    };
    std::wstring wideProgram;
    std::vector<std::wstring> wideArguments(arguments.size());
    if (!wide(program, wideProgram)) {
        return;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!wide(arguments[i], wideArguments[i])) {
            return;
        }
    }
    std::wstring commandLine = QuotedCommandLine(wideProgram, wideArguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // The program named exactly (no search, no shell), with no console window of its own for a
    // console program, and left to run: its handles are not kept.
    if (!::CreateProcessW(wideProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
        return;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}
