// A file dropped on the window, as the system's file manager drops it (each binding's support
// makes the drop: AppTestSupport.h).
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"

namespace {

TEST(FileDrop, DroppingAFileChoosesItByItsKind) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    const std::string document = started.cwd.Dir.Write("نامه.trd", "x");
    const std::string htmlTemplate = started.cwd.Dir.Write("page.HTM", "x");

    ASSERT_TRUE(DropFiles(window, {document}));
    EXPECT_EQ(window.DocDir, started.cwd.Slashed());
    EXPECT_EQ(window.edTRD.Text(), "نامه.trd");
    EXPECT_EQ(window.Label3.Caption(), "New job:\nConvert File نامه.trd");

    ASSERT_TRUE(DropFiles(window, {htmlTemplate}));
    EXPECT_EQ(window.TemplateDir, started.cwd.Slashed());
    EXPECT_EQ(window.edHTML.Text(), "page.HTM");
    EXPECT_EQ(window.Label3.Caption(), "New job:\nConvert File نامه.trd");
    EXPECT_EQ(ReadFileBytes("convert.ini"), SettingsFile(document, htmlTemplate, "001"));
    EXPECT_TRUE(started.Dialogs.Requests.empty());
}

// A folder, two files or a missing file chooses nothing, whether or not the binding takes the
// drop at all.
TEST(FileDrop, AnythingButOneExistingFileChoosesNothing) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    const std::string a = started.cwd.Dir.Write("a.trd", "x");
    const std::string b = started.cwd.Dir.Write("b.trd", "x");
    const std::string settingsBefore = ReadFileBytes("convert.ini");

    DropFiles(window, {started.Docs});
    DropFiles(window, {a, b});
    DropFiles(window, {started.cwd.Dir.Path("missing.trd")});

    EXPECT_EQ(window.edTRD.Text(), "old.trd");
    EXPECT_EQ(window.edHTML.Text(), "old.htm");
    EXPECT_EQ(window.Label3.Caption(), "Press Go! to convert");
    EXPECT_EQ(ReadFileBytes("convert.ini"), settingsBefore);
}

} // namespace
