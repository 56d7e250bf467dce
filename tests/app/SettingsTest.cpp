/*
 * Checks how a TForm1 loads convert.ini while it is constructed and how SaveSettings writes it
 * back. The tests prepare a working directory, construct the form and compare what SettingsOf
 * gathers from it with the expected values. The order matters: the directory, any settings file
 * and the box answers must be in place before the form, because its constructor reads the file and
 * may show a message box. A file that cannot be used leaves the design values, while one that is
 * read replaces them, even with empty text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "PathBytes.h"
#include <parsetta/Utf8Path.h>

namespace {

using namespace std::string_literals;

constexpr char CannotFind[] = "Can't find file: convert.ini.";
constexpr char CannotRead[] =
    "Can't perform one of the following file operations: Open, Seek, Read, Close.";

// What the window holds of the settings, in the order convert.ini lists them.
struct TWindowSettings {
    std::string DocDir;
    std::string Document;
    std::string TemplateDir;
    std::string Template;
    std::string Options;

    // Compares member by member, so one EXPECT_EQ covers folders, names and options together.
    bool operator==(const TWindowSettings&) const = default;
};

// GoogleTest finds this operator through the struct's namespace and prints both sides of a failed
// comparison with it.
std::ostream& operator<<(std::ostream& out, const TWindowSettings& s) {
    return out << "{" << s.DocDir << " | " << s.Document << " | " << s.TemplateDir << " | "
               << s.Template << " | " << s.Options << "}";
}

// Folders come from the form's own fields and names from the edit boxes. Options hold one digit
// per check box in the order 1, 2, 3, so "101" means that only the second is unchecked.
TWindowSettings SettingsOf(const TForm1& window) {
    std::string options;
    for (const TCheckBox* box : {&window.CheckBox1, &window.CheckBox2, &window.CheckBox3}) {
        options += box->Checked() ? '1' : '0';
    }
    return {window.DocDir, window.edTRD.Text(), window.TemplateDir, window.edHTML.Text(), options};
}

// The state of a form that loaded nothing. Its options "101" differ from the "011" of a file read
// without a CBS entry, so the two outcomes cannot be confused.
const TWindowSettings DesignSettings{"", "TRD-path", "", "HTML-path", "101"};

TEST(Settings, FirstStartShowsTheBoxAndKeepsTheDesignValues) {
    for (const auto answer : {TMessageBox::TAnswer::Ok, TMessageBox::TAnswer::Cancel}) {
        TWorkingDir cwd;
        TBoxAnswers boxes(answer);
        TForm1 window;

        // An ASSERT, because the lines below index Shown[0], which must exist.
        ASSERT_EQ(boxes.Shown.size(), 1U);
        EXPECT_EQ(boxes.Shown[0].Caption, "File Error");
        EXPECT_EQ(boxes.Shown[0].Text, CannotFind);
        EXPECT_EQ(boxes.Shown[0].Buttons, TMessageBox::TButtons::OkCancel);

        EXPECT_EQ(window.AppDir, cwd.Slashed());
        EXPECT_EQ(SettingsOf(window), DesignSettings);
        EXPECT_FALSE(Exists("convert.ini")) << "loading never writes";
    }
}

TEST(Settings, SavedFileIsByteExactAndReadsBack) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    window.DocDir = "/docs/";
    window.edTRD.SetText("  letter.trd\t");
    window.TemplateDir = "/web/";
    window.edHTML.SetText("page.htm ");
    window.CheckBox1.SetChecked(true);
    window.CheckBox2.SetChecked(false);
    window.CheckBox3.SetChecked(true);

    window.SaveSettings();

    const std::string expected = "<TRD>/docs/letter.trd</TRD>\r\n"
                                 "<HTM>/web/page.htm</HTM>\r\n"
                                 "<CBS>101</CBS>\r\n";
    EXPECT_EQ(ReadFileBytes("convert.ini"), expected);
    // The markers, line ends and three option digits take 42 bytes, the document path 16 and the
    // template path 13, which makes 71.
    EXPECT_EQ(expected.size(), 42U + 16U + 13U);
    EXPECT_EQ(window.edTRD.Text(), "  letter.trd\t") << "saving leaves the edit box as it is";

    // The first form already showed a box, as it started without a file. The second must add none,
    // so the count is compared instead of expecting an empty list.
    const std::size_t boxesBefore = boxes.Shown.size();
    TForm1 next;
    EXPECT_EQ(boxes.Shown.size(), boxesBefore);
    EXPECT_EQ(SettingsOf(next),
              (TWindowSettings{"/docs/", "letter.trd", "/web/", "page.htm", "101"}));
}

TEST(Settings, SaveGoesToTheStartUpDirectory) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    TTempDir elsewhere;
    // The form is already constructed, so moving the process elsewhere must not change where it
    // saves.
    std::filesystem::current_path(elsewhere.Path(""));

    window.SaveSettings();

    EXPECT_TRUE(Exists(cwd.Dir.Path("convert.ini")));
    EXPECT_FALSE(Exists(elsewhere.Path("convert.ini")));
}

TEST(Settings, ReadsWhatTheFileHolds) {
    struct TCase {
        const char* Name;
        // A std::string, so that the case with a NUL inside keeps the bytes after it; a plain C
        // string would end there.
        std::string File;
        TWindowSettings Expected;
    };
    // A path splits after its last separator: "/d/l.trd" gives "/d/" and "l.trd". An entry that is
    // not found gives empty text, not the design text. Options are read by position and only '1'
    // checks a box, so "2x1" gives "001" and the short "1" gives "100"; with no CBS entry the
    // result is "011".
    const TCase cases[] = {
        {"written layout",
         "<TRD>/docs/letter.trd</TRD>\r\n<HTM>/web/page.htm</HTM>\r\n<CBS>010</CBS>\r\n",
         {"/docs/", "letter.trd", "/web/", "page.htm", "010"}},
        {"other order, other line ends, text around",
         "# mine\n<CBS>110</CBS> <HTM>/w/p.html</HTM>\n<TRD>/d/l.trd</TRD>",
         {"/d/", "l.trd", "/w/", "p.html", "110"}},
        {"path without a separator",
         "<TRD>letter.trd</TRD><CBS>111</CBS>",
         {"", "letter.trd", "", "", "111"}},
        {"path ending in a separator",
         "<TRD>/docs/</TRD><CBS>111</CBS>",
         {"/docs/", "", "", "", "111"}},
        {"empty entries and no options", "<TRD></TRD><HTM></HTM>", {"", "", "", "", "011"}},
        {"options 1", "<CBS>1</CBS>", {"", "", "", "", "100"}},
        {"options 1 with blanks", "<CBS> 1\r\n</CBS>", {"", "", "", "", "100"}},
        {"options beyond the third ignored", "<CBS>0011</CBS>", {"", "", "", "", "001"}},
        {"options other than 1 uncheck", "<CBS>2x1</CBS>", {"", "", "", "", "001"}},
        {"lower-case markers are not found",
         "<trd>/d/l.trd</trd><cbs>111</cbs>",
         {"", "", "", "", "011"}},
        {"NUL ends the text",
         "<TRD>/d/l.trd</TRD>\0<HTM>/w/p.htm</HTM>"s,
         {"/d/", "l.trd", "", "", "011"}},
        {"Persian names",
         "<TRD>/اسناد/نامه.trd</TRD><HTM>/وب/قالب.htm</HTM><CBS>101</CBS>",
         {"/اسناد/", "نامه.trd", "/وب/", "قالب.htm", "101"}},
    };
    for (const TCase& c : cases) {
        TWorkingDir cwd;
        cwd.Dir.Write("convert.ini", c.File);
        TBoxAnswers boxes;
        TForm1 window;
        EXPECT_TRUE(boxes.Shown.empty()) << c.Name;
        EXPECT_EQ(SettingsOf(window), c.Expected) << c.Name;
    }
}

TEST(Settings, GarbageGivesEmptyEntriesAndDefaultOptions) {
    TWorkingDir cwd;
    // The fixed seed makes the generator yield the same bytes on every run, so a failure can be
    // repeated.
    std::mt19937 random(4);
    std::string garbage(64 * 1024, '\0');
    for (char& byte : garbage) {
        // The remainder runs from 0 to 254, so adding 1 gives the byte values 1 to 255.
        byte = static_cast<char>(random() % 255 + 1); // no NUL: all of it is read
    }
    cwd.Dir.Write("convert.ini", garbage);
    TBoxAnswers boxes;
    TForm1 window;
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_EQ(SettingsOf(window), (TWindowSettings{"", "", "", "", "011"}));
}

// Whatever stands in the place of the settings file, the window comes up with its design values
// after one "File Error" box.
TEST(Settings, UnusableFileShowsOneBoxAndKeepsTheDesignValues) {
    struct TCase {
        const char* Name;
        // The lambdas below capture nothing, which lets them convert to this plain function
        // pointer.
        void (*Make)(const std::string& path);
        const char* Message;
    };
    const TCase cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         CannotFind},
#ifndef _WIN32 // pipes, and links that anyone may make, are POSIX's
        {"pipe (would block a reader)",
         [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, CannotFind},
        {"dangling link",
         [](const std::string& path) { std::filesystem::create_symlink("nowhere.ini", path); },
         CannotFind},
#endif
        {"huge file",
         [](const std::string& path) {
             // The temporary stream closes at the end of this statement, so the file exists with
             // its one byte before it is resized.
             std::ofstream(path, std::ios::binary).put('<');
             // 3 << 30 is 3221225472 bytes, more than a signed 32-bit int can hold, hence the
             // wider type before the shift.
             std::filesystem::resize_file(path, std::uintmax_t{3} << 30); // sparse: no disk used
         },
         CannotRead},
    };
    for (const TCase& c : cases) {
        TWorkingDir cwd;
        c.Make(cwd.Dir.Path("convert.ini"));
        TBoxAnswers boxes;
        TForm1 window;
        ASSERT_EQ(boxes.Shown.size(), 1U) << c.Name;
        EXPECT_EQ(boxes.Shown[0].Caption, "File Error") << c.Name;
        EXPECT_EQ(boxes.Shown[0].Text, c.Message) << c.Name;
        EXPECT_EQ(boxes.Shown[0].Buttons, TMessageBox::TButtons::OkCancel) << c.Name;
        EXPECT_EQ(SettingsOf(window), DesignSettings) << c.Name;
        EXPECT_EQ(window.AppDir, cwd.Slashed()) << c.Name;
    }
}

TEST(Settings, SaveLeavesAnythingButAFileAlone) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    std::filesystem::create_directory("convert.ini");
    TForm1 window;
    window.SaveSettings();
    EXPECT_TRUE(std::filesystem::is_directory("convert.ini"));
    // Also rules out a save that put something inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty("convert.ini"));
}

TEST(Settings, SaveToAVanishedDirectoryIsSilent) {
    TBoxAnswers boxes;
    std::string appDir;
    // Held by pointer so that the form can outlive the working directory of the inner scope.
    std::unique_ptr<TForm1> window;
    {
        TWorkingDir cwd;
        window = std::make_unique<TForm1>();
        appDir = window->AppDir;
    }
    // The test means nothing unless the directory is really gone before the save.
    ASSERT_FALSE(Exists(appDir));
    const std::size_t boxesBefore = boxes.Shown.size();
    window->SaveSettings();
    EXPECT_EQ(boxes.Shown.size(), boxesBefore);
    EXPECT_FALSE(Exists(appDir + "convert.ini"));
}

TEST(Settings, StartUpDirectoryAtTheRootHasOneSeparator) {
    TBoxAnswers boxes;
    const auto previous = std::filesystem::current_path();
    const auto root = previous.root_path(); // "/", or the drive's "C:\"
    std::filesystem::current_path(root);
    TForm1 window;
    // Going back before the check keeps the root from staying the working directory of later
    // tests. The form took its AppDir while it was constructed.
    std::filesystem::current_path(previous);
    // The root path already ends in a separator, so AppDir must be "/" and not "//".
    EXPECT_EQ(window.AppDir, parsetta::Utf8String(root));
}

} // namespace
