// The web-site link on Windows, under Wine: a click on the Win32 window's panel finds the
// browser in the registry's App Paths key and starts it with "-nohome" and the address, or says
// in the status line that there is none. The tests register a recorder program of our own there
// (BrowserRecorder.cpp), so Wine's own browser is never what is found.
#include <gtest/gtest.h>

#include <parsetta/Utf8Path.h>
#include <parsetta/WideText.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "EngineTestSupport.h"
#include "Platform.h"

namespace {

const wchar_t* const AppPaths = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
const wchar_t* const BrowserKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";
const std::string Site = "http://www.kestrand.com/";
const std::string NotFound = "Could not find Internet Explorer!";

// The browser's key exists with `data` of `type` as its default value (none when `type` is
// REG_NONE).
void RegisterBrowser(DWORD type, const std::wstring& data) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, BrowserKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    if (type != REG_NONE) {
        ASSERT_EQ(::RegSetValueExW(key, nullptr, 0, type,
                                   reinterpret_cast<const BYTE*>(data.data()),
                                   static_cast<DWORD>(data.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    ::RegCloseKey(key);
}

// `text` as the registry stores a text value: with its closing NUL.
std::wstring Stored(const std::wstring& text) {
    return text + L'\0';
}

// A copy of the recorder in a folder whose name has spaces and Persian letters, as a browser
// installed under "Program Files" in a Persian Windows is.
class TRecorder {
public:
    TRecorder() {
        std::filesystem::create_directory(parsetta::Utf8Path(Folder));
        std::filesystem::copy_file(parsetta::Utf8Path(ProgramDir() + "\\browser_recorder.exe"),
                                   parsetta::Utf8Path(Program));
    }

    // The records of the starts so far, once there are `count` of them (or after half a
    // minute, however many there are).
    std::vector<std::string> Records(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::string> records;
        do {
            records.clear();
            for (const auto& entry :
                 std::filesystem::directory_iterator(parsetta::Utf8Path(Folder))) {
                if (entry.path().extension() == ".txt") {
                    records.push_back(ReadFileBytes(parsetta::Utf8String(entry.path())));
                }
            }
            if (records.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return records;
    }

    TTempDir Dir;
    const std::string Folder = Dir.Path("مرورگر با فاصله");
    const std::string Program = Folder + "\\browser_recorder.exe";
};

// Each test sets the browser's key itself, and removes it (and any default value it gave the
// App Paths key above it) afterwards.
class Win32Link : public testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }

    static void Forget() {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, BrowserKey);
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, AppPaths, nullptr);
    }
};

// A window in a working directory of its own, its "File Error" box answered.
struct TLinkWindow {
    TWorkingDir Cwd;
    TBoxAnswers Boxes;
    TForm1 Window;
};

TEST_F(Win32Link, EachClickStartsTheRegisteredBrowserOnTheSite) {
    TRecorder recorder;
    RegisterBrowser(REG_SZ, Stored(parsetta::WideText(recorder.Program)));
    TLinkWindow link;

    link.Window.Panel1.Click();
    link.Window.Panel1.Click();

    // The command line as the browser receives it, then as its argv splits it.
    const std::string expected = "\"" + recorder.Program + "\" \"-nohome\" \"" + Site + "\"\n" +
                                 recorder.Program + "\n-nohome\n" + Site + "\n";
    EXPECT_EQ(recorder.Records(2), std::vector<std::string>(2, expected));
    EXPECT_EQ(link.Window.Label3.Caption(), "Press Go! to convert");
}

TEST_F(Win32Link, TheBrowserIsTheDefaultValueOfItsKeyWhenThatIsText) {
    TRecorder recorder;
    const std::wstring program = parsetta::WideText(recorder.Program);
    ::SetEnvironmentVariableW(L"PARSETTA_TEST_BROWSER",
                              parsetta::WideText(recorder.Folder).c_str());
    struct TCase {
        const char* Name;
        DWORD Type;
        std::wstring Data;
        bool Found;
    };
    const TCase cases[] = {
        {"text", REG_SZ, Stored(program), true},
        {"text without its closing NUL", REG_SZ, program, true},
        {"text up to a NUL inside", REG_SZ, program + L'\0' + L"C:\\other.exe", true},
        {"expandable text, expanded", REG_EXPAND_SZ,
         Stored(L"%PARSETTA_TEST_BROWSER%\\browser_recorder.exe"), true},
        {"no default value", REG_NONE, L"", false},
        {"empty text", REG_SZ, Stored(L""), false},
        {"a number", REG_DWORD, std::wstring(2, L'\x1'), false},
        {"the path as binary data", REG_BINARY, Stored(program), false},
        {"a list of texts", REG_MULTI_SZ, Stored(Stored(program)), false},
    };
    std::size_t started = 0;
    for (const TCase& c : cases) {
        Forget();
        RegisterBrowser(c.Type, c.Data);
        TLinkWindow link;

        link.Window.Panel1.Click();

        EXPECT_EQ(link.Window.Label3.Caption(), c.Found ? "Press Go! to convert" : NotFound)
            << c.Name;
        started += c.Found ? 1 : 0;
        EXPECT_EQ(recorder.Records(started).size(), started) << c.Name;
    }
}

TEST_F(Win32Link, WithoutTheBrowsersOwnKeyNoneIsFound) {
    TRecorder recorder;
    const std::wstring program = Stored(parsetta::WideText(recorder.Program));
    // Neither the App Paths key's own default value nor a key of the browser's name under
    // HKEY_CURRENT_USER is taken for it.
    for (const auto& [root, name] :
         {std::pair{HKEY_LOCAL_MACHINE, AppPaths}, std::pair{HKEY_CURRENT_USER, BrowserKey}}) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(root, name, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.data()),
                         static_cast<DWORD>(program.size() * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    TLinkWindow link;

    link.Window.Panel1.Click();

    EXPECT_EQ(link.Window.Label3.Caption(), NotFound);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, BrowserKey);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(recorder.Records(0).size(), 0u);
}

TEST_F(Win32Link, ABrowserThatIsGoneIsNotReported) {
    TRecorder recorder;
    RegisterBrowser(REG_SZ, Stored(parsetta::WideText(recorder.Folder + "\\gone.exe")));
    TLinkWindow link;

    const std::size_t boxes = link.Boxes.Shown.size();

    link.Window.Panel1.Click();

    EXPECT_EQ(link.Window.Label3.Caption(), "Press Go! to convert");
    EXPECT_EQ(link.Boxes.Shown.size(), boxes);
}

TEST_F(Win32Link, AnArgumentTheCommandLineCannotCarryStartsNothing) {
    TRecorder recorder;
    // Cut at its NUL, the address would name another site; and no program is named so.
    StartProgram(recorder.Program, {"-nohome", std::string("http://a\0.b/", 12)});
    StartProgram(recorder.Program + "\xff", {"-nohome", Site});
    StartProgram(recorder.Program, {"-nohome", Site});

    const std::vector<std::string> records = recorder.Records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].ends_with("\n-nohome\n" + Site + "\n")) << records[0];
}

TEST(Win32ProgramDir, IsTheFolderOfTheRunningProgram) {
    const std::string dir = ProgramDir();
    EXPECT_TRUE(std::filesystem::exists(parsetta::Utf8Path(dir + "\\win32_link_test.exe"))) << dir;
    EXPECT_TRUE(std::filesystem::exists(parsetta::Utf8Path(dir + "\\browser_recorder.exe"))) << dir;
}

} // namespace
