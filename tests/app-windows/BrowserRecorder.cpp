// Stands in for the web browser in the link's tests: writes the command line it was started
// with, as the system gives it and as the C run-time splits it into argv, one UTF-8 line each,
// into record-PID.txt beside itself. The file appears whole (written, then renamed), so a test
// that sees it can read it.
#include <parsetta/WideText.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const std::filesystem::path folder = std::filesystem::path(self).parent_path();
    const std::string name = "record-" + std::to_string(::GetCurrentProcessId());

    std::string record = parsetta::Utf8Text(::GetCommandLineW()) + "\n";
    for (int i = 0; i < argc; ++i) {
        record += parsetta::Utf8Text(argv[i]) + "\n";
    }
    const std::filesystem::path partial = folder / (name + ".partial");
    {
        std::ofstream file(partial, std::ios::binary);
        file << record;
        if (!file.flush()) {
            return 1;
        }
    }
    std::filesystem::rename(partial, folder / (name + ".txt"));
    return 0;
}
