// The settings file cannot be read by the user who starts the window. As for a missing file,
// the window comes up after one "File Error" box, with its design values. Root reads through
// permission bits, so each window runs in a child that has become an ordinary user.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "AppTestSupport.h"
#include "ChildProcess.h"
#include "ConvertUnit1.h"

namespace {

namespace fs = std::filesystem;

const std::string Settings = "<TRD>/docs/letter.trd</TRD>\r\n<HTM>/web/page.htm</HTM>\r\n"
                             "<CBS>010</CBS>\r\n";

// Starts the application and the window in this process and describes what came up.
std::string StartWindow() {
    int argc = 1;
    char name[] = "parsetta";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const TBoxAnswers boxes;
    TForm1 window;
    window.show();
    QApplication::processEvents();

    std::ostringstream seen;
    for (const TBoxAnswers::TShownBox& box : boxes.Shown) {
        seen << "box: " << box.Caption.toStdString() << " / " << box.Text.toStdString() << "\n";
    }
    seen << "visible: " << window.isVisible() << "\n"
         << "AppDir: " << window.AppDir << "\n"
         << "document: " << window.DocDir << window.edTRD->text().toStdString() << "\n"
         << "template: " << window.TemplateDir << window.edHTML->text().toStdString() << "\n"
         << "options: " << window.CheckBox1->isChecked() << window.CheckBox2->isChecked()
         << window.CheckBox3->isChecked() << "\n";
    return seen.str();
}

std::string DesignWindowAfterOneBox(const std::string& appDir) {
    return "box: File Error / Can't find file: convert.ini.\n"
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

} // namespace
