/*
 * Sets up the surroundings of the window tests and undoes them afterwards. The guard objects
 * change something global in their constructor (the working directory, the message box answerer,
 * the file dialog chooser) and put it back or clear it in their destructor. The window fixtures
 * build on them: they write their files into a temporary folder first and then create or drive the
 * window.
 */
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include "ConvertUnit1.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "PathBytes.h"
#include "TrdBuilder.h"
#include <parsetta/Utf8Path.h>

TWorkingDir::TWorkingDir() : Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(Dir.Path(""));
}

TWorkingDir::~TWorkingDir() {
    // The error_code form does not throw, which a destructor must not do. This body runs before
    // Dir is destroyed, so the process has left the folder by then.
    std::error_code ignored;
    std::filesystem::current_path(Previous, ignored);
}

std::string TWorkingDir::Slashed() const {
    std::string path = parsetta::Utf8String(std::filesystem::current_path());
    // A root folder already ends in the separator and must not get a second one.
    return path.back() == PathSeparator ? path : path + PathSeparator;
}

TBoxAnswers::TBoxAnswers(TMessageBox::TAnswer answer) {
    // The answerer keeps a pointer to this object, so it must stay in place until the destructor
    // clears it.
    TMessageBox::SetAnswerer([this, answer](const TMessageBox::TShown& box) {
        Shown.push_back(box);
        return answer;
    });
}

TBoxAnswers::~TBoxAnswers() {
    TMessageBox::SetAnswerer(nullptr);
}

TDialogAnswers::TDialogAnswers() {
    // Each dialog takes the oldest answer. An empty optional stands for Cancel: FileName is left
    // alone and false is returned. With no answer queued the test fails, but the dialog still
    // returns.
    TOpenDialog::SetChooser([this](TOpenDialog& dialog) {
        Requests.push_back({dialog.InitialDir, dialog.Filter});
        if (Answers.empty()) {
            ADD_FAILURE() << "the file dialog ran without an answer queued";
            return false;
        }
        const std::optional<std::string> answer = Answers.front();
        Answers.erase(Answers.begin());
        if (answer) {
            dialog.FileName = *answer;
        }
        return answer.has_value();
    });
}

TDialogAnswers::~TDialogAnswers() {
    TOpenDialog::SetChooser(nullptr);
}

std::string SettingsFile(const std::string& document, const std::string& htmlTemplate,
                         const std::string& options) {
    return "<TRD>" + document + "</TRD>\r\n<HTM>" + htmlTemplate + "</HTM>\r\n<CBS>" + options +
           "</CBS>\r\n";
}

TStartedWindow::TStartedWindow() {
    std::filesystem::create_directory(cwd.Dir.Path("docs"));
    Docs = cwd.Dir.Path("docs") + PathSeparator;
    // Written before the window is made, so the settings are there when its constructor runs.
    cwd.Dir.Write("convert.ini", SettingsFile(Docs + "old.trd", Docs + "old.htm", "001"));
    Window = std::make_unique<TForm1>();
}

TStartedWindow::~TStartedWindow() = default;

std::string OneParagraph() {
    return TrdBuilder().Markers().HeaderEnd().Farsi("سلام").EndParagraph().End().TakeBytes();
}

TReadyWindow::TReadyWindow(const std::string& document, const std::string& htmlTemplate) {
    DocumentPath = cwd.Dir.Write("letter.trd", document);
    // Answers are used in the order queued, so the document must come first, for SpeedButton1, and
    // the template second, for SpeedButton2.
    Dialogs.Queue(DocumentPath);
    Dialogs.Queue(cwd.Dir.Write("page.htm", htmlTemplate));
    Window.SpeedButton1.Click();
    Window.SpeedButton2.Click();
}

std::string EditColour(const TEdit& edit) {
    switch (edit.Color()) {
    case TColor::System:
        return "system";
    case TColor::White:
        return "white";
    case TColor::Red:
        return "red";
    case TColor::Navy:
    case TColor::Blue:
        break;
    }
    return "another colour";
}

bool Exists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. An error gives false.
    return std::filesystem::exists(
        std::filesystem::symlink_status(parsetta::Utf8Path(path), error));
}

std::string NativeSeparators(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = PathSeparator;
        }
    }
    return path;
}
