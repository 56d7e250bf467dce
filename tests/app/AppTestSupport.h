// Helpers shared by the window's tests: a temporary working directory, message boxes and file
// dialogs answered by the test (through the control layer, as any binding's window), and the
// colour state of an edit box. Nothing here is Qt's (that is QtTestSupport.h).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConvertUnit1.h"
#include "EngineTestSupport.h"
#include "MessageBox.h"

class TEdit;

// A fresh temporary folder made the working directory; the previous one comes back afterwards.
class TWorkingDir {
public:
    TWorkingDir();
    ~TWorkingDir();
    TWorkingDir(const TWorkingDir&) = delete;
    TWorkingDir& operator=(const TWorkingDir&) = delete;

    // The folder with a trailing separator, as the window's start-up directory.
    std::string Slashed() const;

    TTempDir Dir;

private:
    std::filesystem::path Previous;
};

// Answers every message box with `answer` while it lives, and keeps what each box showed.
class TBoxAnswers {
public:
    explicit TBoxAnswers(TMessageBox::TAnswer answer = TMessageBox::TAnswer::Ok);
    ~TBoxAnswers();
    TBoxAnswers(const TBoxAnswers&) = delete;
    TBoxAnswers& operator=(const TBoxAnswers&) = delete;

    std::vector<TMessageBox::TShown> Shown;
};

// Answers the open-file dialog from a queue while it lives: a path confirms that file,
// `std::nullopt` cancels. Keeps what each use asked for.
class TDialogAnswers {
public:
    struct TRequest {
        std::string InitialDir;
        std::string Filter;
    };

    TDialogAnswers();
    ~TDialogAnswers();
    TDialogAnswers(const TDialogAnswers&) = delete;
    TDialogAnswers& operator=(const TDialogAnswers&) = delete;

    void Queue(std::optional<std::string> answer) { Answers.push_back(std::move(answer)); }

    std::vector<TRequest> Requests;

private:
    std::vector<std::optional<std::string>> Answers;
};

// The bytes of a convert.ini naming `document` and `htmlTemplate`, with the options `options`.
std::string SettingsFile(const std::string& document, const std::string& htmlTemplate,
                         const std::string& options);

// A window started from a convert.ini that names a document and a template in `docs`, with
// the options "001"; message boxes and dialogs are answered by the test.
struct TStartedWindow {
    TStartedWindow();
    ~TStartedWindow();

    TWorkingDir cwd;
    TBoxAnswers Boxes;
    TDialogAnswers Dialogs;
    std::string Docs;
    std::unique_ptr<TForm1> Window;
};

// A small template whose marker is in lower case.
inline constexpr char PageTemplate[] = "<html><body>\n<!- farsi ->\n</body></html>\n";

// A document of one Farsi paragraph.
std::string OneParagraph();

// A window whose document (`letter.trd`) and template (`page.htm`) were chosen in the dialog from
// a fresh working directory; message boxes and dialogs are answered by the test.
struct TReadyWindow {
    explicit TReadyWindow(const std::string& document,
                          const std::string& htmlTemplate = PageTemplate);

    TWorkingDir cwd;
    TBoxAnswers Boxes;
    TDialogAnswers Dialogs;
    TForm1 Window;
    std::string DocumentPath;
};

// The colour state of an edit box: "system" until the window first sets it, then "white" or
// "red" (or the colour's name for anything else).
std::string EditColour(const TEdit& edit);

// Drops the files `paths` on the window as the system's file manager does; false when the
// binding refused to take the drop at all (the window may still take nothing from one it took).
// Each binding's test support gives it (QtTestSupport.cpp, Win32TestSupport.cpp).
bool DropFiles(TForm1& window, const std::vector<std::string>& paths);

// Whether a file or folder exists at `path`.
bool Exists(const std::string& path);

// `path` with each "/" written as this system's separator, as the system writes the paths it
// gives (on Windows "\"; elsewhere `path` as it is).
std::string NativeSeparators(std::string path);

// Whether a file name may hold any byte but the separator and NUL, as on Linux; Windows names
// are UTF-16, with no control character in them.
#ifdef _WIN32
inline constexpr bool AnyByteNames = false;
#else
inline constexpr bool AnyByteNames = true;
#endif
