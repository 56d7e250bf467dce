/*
 * Checks that a click on the link panel starts a browser found through PATH, or says in the status
 * line that there is none. The browser is a small shell script which logs its arguments, placed in
 * a folder that TSearchPath makes the whole of PATH, so no browser installed on the machine can be
 * started.
 */
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "QtControls.h"

namespace {

// PATH set to one folder while it lives.
class TSearchPath {
public:
    // The old value is saved before the body overwrites it, and the destructor puts it back. The
    // variable belongs to the whole process, so later tests depend on that.
    explicit TSearchPath(const std::string& folder) : Previous(qgetenv("PATH")) {
        qputenv("PATH", QByteArray::fromStdString(folder));
    }
    ~TSearchPath() { qputenv("PATH", Previous); }
    TSearchPath(const TSearchPath&) = delete;
    TSearchPath& operator=(const TSearchPath&) = delete;

private:
    QByteArray Previous;
};

// Writes `name` into `dir` as a program that appends its arguments, one line per start, to
// `record`.
void WriteRecordingBrowser(const TTempDir& dir, const std::string& name,
                           const std::string& record) {
    // The script names its shell by full path and uses only the built-in echo, so it runs even
    // when PATH holds nothing but its own folder. Appending keeps one line for each start.
    const std::string path = dir.Write(name, "#!/bin/sh\necho \"$*\" >> '" + record + "'\n");
    // Without the execute permission the file would not count as a program.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(Link, EachClickStartsTheBrowserOnTheSite) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TForm1 window;
    TTempDir bin;
    const std::string record = cwd.Dir.Path("browser.log");
    WriteRecordingBrowser(bin, "x-www-browser", record);
    // Declared after bin, so PATH is restored before that folder is deleted.
    TSearchPath path(bin.Path(""));

    QTest::mouseClick(window.Panel1.Native(), Qt::LeftButton);
    QTest::mouseClick(window.Panel1.Native(), Qt::LeftButton);

    const std::string expected = "-nohome http://www.kestrand.com/\n";
    // The browser runs on its own: wait until both have written their line.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The log does not exist until the first script opens it, so its existence is tested
        // before it is read.
        return Exists(record) && ReadFileBytes(record) == expected + expected;
    })) << (Exists(record) ? ReadFileBytes(record) : "no browser started");
    EXPECT_EQ(window.Label3.Caption(), "Press Go! to convert");
}

TEST(Link, WithoutABrowserTheStatusLineSaysSo) {
    struct TCase {
        const char* Name;
        void (*Prepare)(const TTempDir& bin);
    };
    const TCase cases[] = {
        {"nothing on the path", [](const TTempDir&) {}},
        {"not a program", [](const TTempDir& bin) { bin.Write("x-www-browser", "text"); }},
        {"another browser's name",
         [](const TTempDir& bin) { WriteRecordingBrowser(bin, "firefox", bin.Path("log")); }},
    };
    for (const TCase& c : cases) {
        TWorkingDir cwd;
        TBoxAnswers boxes;
        TForm1 window;
        TTempDir bin;
        c.Prepare(bin);
        TSearchPath path(bin.Path(""));

        window.Panel1.Click();

        EXPECT_EQ(window.Label3.Caption(), "Could not find Internet Explorer!") << c.Name;
        // Had the script under the other name been started, it would have left this log.
        EXPECT_FALSE(Exists(bin.Path("log"))) << c.Name;
    }
}

} // namespace
