// The settings file cannot be read by the user who starts the window. As for a missing file,
// the window comes up after one "File Error" box, with its design values. Root reads through
// permission bits, so each window runs in a child that has become an ordinary user.
#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "AppTestSupport.h"
#include "ChildProcess.h"
#include "ConvertUnit1.h"
#include "QtControls.h"
#include "StartDocument.h"

namespace {

namespace fs = std::filesystem;

const std::string Settings = "<TRD>/docs/letter.trd</TRD>\r\n<HTM>/web/page.htm</HTM>\r\n"
                             "<CBS>010</CBS>\r\n";

// Starts the application and the window in this process, as `parsetta DOCUMENTS...` does, and
// describes what came up.
std::string StartWindowWith(const std::vector<std::string>& documents) {
    int argc = 1;
    char name[] = "parsetta";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const TBoxAnswers boxes;
    TForm1 window;
    std::ostringstream seen;
    for (const std::string& note : OpenStartDocument(window, documents)) {
        seen << "note: " << note << "\n";
    }
    window.Form.Show();
    QApplication::processEvents();

    for (const TMessageBox::TShown& box : boxes.Shown) {
        seen << "box: " << box.Caption << " / " << box.Text << "\n";
    }
    seen << "visible: " << window.Form.Native()->isVisible() << "\n"
         << "AppDir: " << window.AppDir << "\n"
         << "document: " << window.DocDir << window.edTRD.Text() << "\n"
         << "template: " << window.TemplateDir << window.edHTML.Text() << "\n"
         << "options: " << window.CheckBox1.Checked() << window.CheckBox2.Checked()
         << window.CheckBox3.Checked() << "\n";
    return seen.str();
}

std::string StartWindow() {
    return StartWindowWith({});
}

// The settings file is there but may not be read: the box says so.
std::string DesignWindowAfterOneBox(const std::string& appDir) {
    return "box: File Error / Can't read file: convert.ini.\n"
           "visible: 1\n"
           "AppDir: " +
           appDir +
           "\n"
           "document: TRD-path\n"
           "template: HTML-path\n"
           "options: 101\n";
}

constexpr auto OpenFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;

TEST(settings_faults, unreadable_settings_file) {
    const TWorkingDir cwd;
    cwd.Dir.Write("convert.ini", Settings);
    fs::permissions(cwd.Dir.Path(""), OpenFolder);
    fs::permissions("convert.ini", fs::perms::none);

    EXPECT_EQ(RunInChild(TChildLimits::AsNobody(), StartWindow),
              DesignWindowAfterOneBox(cwd.Slashed()));
}

TEST(settings_faults, working_folder_closed_to_the_user) {
    const TWorkingDir cwd;
    cwd.Dir.Write("convert.ini", Settings);
    // The window starts inside the folder, but may not look into it.
    fs::permissions(cwd.Dir.Path(""), fs::perms::none);

    const std::string seen = RunInChild(TChildLimits::AsNobody(), StartWindow);
    fs::permissions(cwd.Dir.Path(""), fs::perms::owner_all);
    EXPECT_EQ(seen, DesignWindowAfterOneBox(cwd.Slashed()));
}

// A document in a folder the user may not look into is not taken, and the line says why.
TEST(settings_faults, start_document_in_a_closed_folder) {
    const TWorkingDir cwd;
    fs::create_directory(cwd.Dir.Path("closed"));
    cwd.Dir.Write("closed/letter.trd", "x");
    fs::permissions(cwd.Dir.Path(""), OpenFolder);
    fs::permissions(cwd.Dir.Path("closed"), fs::perms::none);

    const std::string seen =
        RunInChild(TChildLimits::AsNobody(), [] { return StartWindowWith({"closed/letter.trd"}); });
    fs::permissions(cwd.Dir.Path("closed"), fs::perms::owner_all);
    EXPECT_EQ(seen, "note: parsetta: closed/letter.trd: its folder cannot be read (permission "
                    "denied); the window starts without it\n"
                    "box: File Error / Can't find file: convert.ini.\n"
                    "visible: 1\n"
                    "AppDir: " +
                        cwd.Slashed() +
                        "\n"
                        "document: TRD-path\n"
                        "template: HTML-path\n"
                        "options: 101\n");
}

} // namespace
