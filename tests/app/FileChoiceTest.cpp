/*
 * Clicks the two file buttons with queued dialog answers and checks what a choice changes: the
 * folder, the name in the box, its colour, the status line and convert.ini. The document and the
 * template keep separate folders, and each dialog opens in its own. A cancelled dialog must leave
 * all of this as it was. The tests also cover where the template dialog opens before any choice,
 * and how the folder of the example template is found from the program's folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "ExampleTemplate.h"
#include "OpenDialog.h"

namespace {

// Each filter is a run of description and pattern pairs separated by "|", so this one offers one
// kind of file and the next one two.
constexpr char DocumentFilter[] = "TRD files (*.trd)|*.TRD";
constexpr char TemplateFilter[] = "HTM files (*.htm)|*.HTM|HTML files (*.html)|*.HTML";

TEST(FileChoice, ChoosingADocumentTakesItsFolderAndNameAndSaves) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    // One byte of content is enough, as choosing a file does not convert it.
    const std::string chosen = started.cwd.Dir.Write("letter.trd", "x");
    started.Dialogs.Queue(chosen);

    window.SpeedButton1.Click();

    ASSERT_EQ(started.Dialogs.Requests.size(), 1U);
    // The dialog opens in the folder held before the choice; the new folder takes effect
    // afterwards.
    EXPECT_EQ(started.Dialogs.Requests[0].InitialDir, started.Docs);
    EXPECT_EQ(started.Dialogs.Requests[0].Filter, DocumentFilter);
    EXPECT_EQ(window.DocDir, started.cwd.Slashed());
    EXPECT_EQ(window.edTRD.Text(), "letter.trd");
    EXPECT_EQ(EditColour(window.edTRD), "white");
    EXPECT_EQ(window.Label3.Caption(), "New job:\nConvert File letter.trd");
    // The template half of the settings stays as it was, and the options "001" are written back
    // unchanged.
    EXPECT_EQ(ReadFileBytes("convert.ini"), SettingsFile(chosen, started.Docs + "old.htm", "001"));
}

TEST(FileChoice, ChoosingATemplateKeepsTheStatusLineAndSaves) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    const std::string document = started.cwd.Dir.Write("letter.trd", "x");
    const std::string chosen = started.cwd.Dir.Write("page.html", "x");
    started.Dialogs.Queue(document);
    started.Dialogs.Queue(chosen);

    window.SpeedButton1.Click();
    window.SpeedButton2.Click();

    ASSERT_EQ(started.Dialogs.Requests.size(), 2U);
    // The document has already moved to the working directory, yet the template dialog still opens
    // in docs, because the two folders are independent.
    EXPECT_EQ(started.Dialogs.Requests[1].InitialDir, started.Docs);
    EXPECT_EQ(started.Dialogs.Requests[1].Filter, TemplateFilter);
    EXPECT_EQ(window.TemplateDir, started.cwd.Slashed());
    EXPECT_EQ(window.edHTML.Text(), "page.html");
    EXPECT_EQ(EditColour(window.edHTML), "white");
    // The line still announces the document picked first; a new template adds nothing to it.
    EXPECT_EQ(window.Label3.Caption(), "New job:\nConvert File letter.trd");
    EXPECT_EQ(ReadFileBytes("convert.ini"), SettingsFile(document, chosen, "001"));
}

// Until a template has been chosen the template dialog opens where the example template is
// installed; afterwards it opens in the chosen template's folder.
TEST(FileChoice, TheTemplateDialogStartsAtTheExampleTemplate) {
    TWorkingDir cwd;
    TBoxAnswers boxes;
    TDialogAnswers dialogs;
    TForm1 window; // no convert.ini: no template folder
    window.ExampleDir = "/usr/share/parsetta/";
    const std::string chosen = cwd.Dir.Write("page.htm", "x");
    // Cancel, choose, cancel for the template button, then cancel for the document button. What
    // matters is the folder each of the four requests opens in.
    dialogs.Queue(std::nullopt);
    dialogs.Queue(chosen);
    dialogs.Queue(std::nullopt);
    dialogs.Queue(std::nullopt);

    window.SpeedButton2.Click();
    window.SpeedButton2.Click();
    window.SpeedButton2.Click();
    window.SpeedButton1.Click();

    ASSERT_EQ(dialogs.Requests.size(), 4U);
    EXPECT_EQ(dialogs.Requests[0].InitialDir, "/usr/share/parsetta/");
    EXPECT_EQ(dialogs.Requests[1].InitialDir, "/usr/share/parsetta/") << "after a cancel";
    EXPECT_EQ(dialogs.Requests[2].InitialDir, cwd.Slashed());
    EXPECT_EQ(dialogs.Requests[3].InitialDir, "") << "the document dialog has no example";
}

// The example template is looked for as the install rules lay it out beside the program.
TEST(FileChoice, TheExampleTemplateIsFoundBesideTheProgram) {
    TTempDir prefix;
    // All the folders exist from the start, so the first lookup can come back empty only because
    // the template file itself is absent. The lib folder is there so that "lib/../bin" can be
    // followed.
    for (const char* folder : {"bin", "share", "share/parsetta", "lib"}) {
        std::filesystem::create_directory(prefix.Path(folder));
    }
    EXPECT_EQ(ExampleTemplateDir(prefix.Path("bin")), "") << "no template installed";
    prefix.Write("share/parsetta/template.htm", "<!- farsi ->");
    // The result ends in a separator and uses the system's own kind, ready to serve as a start
    // folder.
    const std::string installed = NativeSeparators(prefix.Path("share/parsetta") + "/");
    EXPECT_EQ(ExampleTemplateDir(prefix.Path("bin")), installed);
    EXPECT_EQ(ExampleTemplateDir(prefix.Path("bin") + "/"), installed);
    EXPECT_EQ(ExampleTemplateDir(prefix.Path("lib/../bin")), installed);
    // One level up from share/parsetta is share, which has no share/parsetta of its own, so
    // nothing is found.
    EXPECT_EQ(ExampleTemplateDir(prefix.Path("share/parsetta")), "") << "a deeper folder";
    EXPECT_EQ(ExampleTemplateDir(""), "");
}

TEST(FileChoice, CancellingChangesNothing) {
    TStartedWindow started;
    TForm1& window = *started.Window;
    // Red boxes make the check stronger: a cancel that reset the colours, as a real choice does,
    // would be noticed.
    window.GoButton.Click(); // old.trd and old.htm are missing: both boxes turn red
    const std::string settingsBefore = ReadFileBytes("convert.ini");

    for (TSpeedButton* button : {&window.SpeedButton1, &window.SpeedButton2}) {
        started.Dialogs.Queue(std::nullopt);
        button->Click();
    }

    EXPECT_EQ(started.Dialogs.Requests.size(), 2U);
    EXPECT_EQ(window.DocDir, started.Docs);
    EXPECT_EQ(window.edTRD.Text(), "old.trd");
    EXPECT_EQ(window.TemplateDir, started.Docs);
    EXPECT_EQ(window.edHTML.Text(), "old.htm");
    EXPECT_EQ(EditColour(window.edTRD), "red");
    EXPECT_EQ(EditColour(window.edHTML), "red");
    EXPECT_EQ(window.Label3.Caption(), "Press Go! to convert");
    EXPECT_EQ(ReadFileBytes("convert.ini"), settingsBefore);
}

TEST(FileChoice, PathsSplitAtTheirLastSeparator) {
    struct TCase {
        std::string Chosen;
        std::string Dir;
        std::string Name;
    };
    const TCase cases[] = {
        {"/letter.trd", "/", "letter.trd"},
        {"/a.b/c d/letter", "/a.b/c d/", "letter"},
        {"/اسناد/نامه.trd", "/اسناد/", "نامه.trd"},
    };
    for (const TCase& c : cases) {
        TWorkingDir cwd;
        TBoxAnswers boxes;
        TDialogAnswers dialogs;
        TForm1 window;
        dialogs.Queue(c.Chosen);
        window.SpeedButton1.Click();
        EXPECT_EQ(window.DocDir, c.Dir) << c.Chosen;
        EXPECT_EQ(window.edTRD.Text(), c.Name) << c.Chosen;
        // No template was ever chosen, so the text its box starts with is saved as it stands,
        // without a folder, along with the options "101" of a fresh start.
        EXPECT_EQ(ReadFileBytes("convert.ini"), SettingsFile(c.Chosen, "HTML-path", "101"))
            << c.Chosen;
    }
}

} // namespace
