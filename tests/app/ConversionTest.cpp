/*
 * Drives the Go! button from the typed names to the written page, and compares that page with what
 * the engine makes of the same bytes when run alone in another folder. TReadyWindow starts without
 * settings and picks its files in the dialog, while TStartedWindow starts from a convert.ini whose
 * two folders are both docs. Failures come in two kinds: a missing input marks its box red and
 * stops the click before anything is saved or converted, while a job that fails in the engine
 * still saves the settings and shows its status.
 */
#include "StatusTexts.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "JobStatus.h"
#include "TrdBuilder.h"
#include <parsetta/Utf8Path.h>

namespace {

// One bold font of size step 5 used by a Farsi paragraph that holds a YEH, then a blank
// paragraph and a plain one: every option of the window changes the output.
std::string SampleDocument() {
    return TrdBuilder()
        .Markers()
        .Font(900, TrdStyle::Bold)
        .HeaderEnd()
        .FontCode(TrdBuilder::FirstFontNumber)
        .Farsi("سلام علی")
        .EndParagraph()
        .EndParagraph()
        .FarsiOff()
        .Plain("plain text")
        .End()
        .TakeBytes();
}

// The members follow the order of the window's check boxes 1 to 3 and of the digits in the CBS
// setting, so {true, false, true} is "101".
struct TOptions {
    bool Numbers;
    bool FarsiYeh;
    bool IgnoreFontSize;
};

// What the engine writes for `document` and `htmlTemplate` with `options`, in a folder of its own.
std::string EngineOutput(const std::string& document, const std::string& htmlTemplate,
                         const TOptions& options) {
    TTempDir dir;
    TConverter converter;
    // The file names match those of TReadyWindow, because the output takes its name from the
    // document: letter.trd gives letter.html in the same folder.
    converter.SetFiles(dir.Write("letter.trd", document), dir.Write("page.htm", htmlTemplate));
    converter.SetYeh(options.FarsiYeh);
    converter.IgnoreFontSize = options.IgnoreFontSize;
    EXPECT_EQ(converter.Convert(options.Numbers), Status::Done);
    return ReadFileBytes(dir.Path("letter.html"));
}

TEST(Conversion, GoWritesTheEnginesOutputWithTheWindowsOptions) {
    // The two sets are opposites, so two runs show each option both on and off.
    const TOptions optionSets[] = {{true, false, true}, {false, true, false}};
    for (const TOptions& options : optionSets) {
        TReadyWindow ready(SampleDocument());
        TForm1& window = ready.Window;
        window.CheckBox1.SetChecked(options.Numbers);
        window.CheckBox2.SetChecked(options.FarsiYeh);
        window.CheckBox3.SetChecked(options.IgnoreFontSize);
        // The blanks around the name must be dropped before it is used: the status line and the
        // saved path below both hold plain letter.trd.
        window.edTRD.SetText(" letter.trd  ");

        window.GoButton.Click();

        const std::string output = ReadFileBytes(ready.cwd.Dir.Path("letter.html"));
        EXPECT_EQ(output, EngineOutput(SampleDocument(), PageTemplate, options));
        // Equality with the engine alone would also hold if an option had no effect on either
        // side. These searches prove that each option really changes the page.
        EXPECT_EQ(output.find("<tt>0</tt>") != std::string::npos, options.Numbers);
        EXPECT_EQ(output.find("\xDB\x8C") != std::string::npos, options.FarsiYeh);  // FARSI YEH
        EXPECT_EQ(output.find("\xD9\x8A") != std::string::npos, !options.FarsiYeh); // YEH
        EXPECT_EQ(output.find("<font size=+5>") != std::string::npos, !options.IgnoreFontSize);

        EXPECT_EQ(window.Label3.Caption(), "Job done!\nletter.trd converted.");
        EXPECT_EQ(EditColour(window.edTRD), "white");
        EXPECT_EQ(EditColour(window.edHTML), "white");
        // One digit for each check box in order, so the first set saves "101" and the second
        // "010".
        const std::string flags = std::string(options.Numbers ? "1" : "0") +
                                  (options.FarsiYeh ? "1" : "0") +
                                  (options.IgnoreFontSize ? "1" : "0");
        EXPECT_EQ(ReadFileBytes("convert.ini"),
                  "<TRD>" + ready.DocumentPath + "</TRD>\r\n<HTM>" + ready.cwd.Slashed() +
                      "page.htm</HTM>\r\n<CBS>" + flags + "</CBS>\r\n");
    }
}

TEST(Conversion, AFailedJobShowsItsStatus) {
    struct TCase {
        const char* Name;
        std::string Document;
        std::string Template;
        // True puts a folder where letter.html should go, which makes opening the output fail
        // while both inputs are good.
        bool OutputIsAFolder;
        const char* Shown;
    };
    const TCase cases[] = {
        {"not a document", "plain words", PageTemplate, false, "Input file is not Tovarel file!"},
        {"template without the marker", SampleDocument(), "<html></html>", false,
         "HTM-file has no <!- farsi -> marker!"},
        {"output cannot replace a folder", SampleDocument(), PageTemplate, true,
         "Failed to open OUT-file!"},
    };
    for (const TCase& c : cases) {
        TReadyWindow ready(c.Document, c.Template);
        if (c.OutputIsAFolder) {
            std::filesystem::create_directory(ready.cwd.Dir.Path("letter.html"));
        }
        const std::string settingsBefore = ReadFileBytes("convert.ini");
        // A fresh window starts with the options "101". Ticking the second box makes them "111",
        // so the saved file must differ from the earlier one if the click saves at all.
        ready.Window.CheckBox2.SetChecked(true);

        ready.Window.GoButton.Click();

        EXPECT_EQ(ready.Window.Label3.Caption(), c.Shown) << c.Name;
        // The folder in the way has to survive the failed job. In the other cases nothing may
        // exist under that name, and the next check rules out a partly written page.
        EXPECT_EQ(std::filesystem::is_directory(ready.cwd.Dir.Path("letter.html")),
                  c.OutputIsAFolder)
            << c.Name;
        EXPECT_FALSE(std::filesystem::is_regular_file(ready.cwd.Dir.Path("letter.html"))) << c.Name;
        EXPECT_NE(ReadFileBytes("convert.ini"), settingsBefore) << c.Name << ": saved all the same";
    }
}

TEST(Conversion, StatusLineTextOfAJob) {
    using parsetta::TOutcome;
    struct TCase {
        TOutcome Outcome;
        const char* Shown;
    };
    const TCase cases[] = {
        {TOutcome::Done, "Job done!\n a.trd converted."},
        {TOutcome::TrdOpenFailed, "Failed to open TRD-file!"},
        {TOutcome::HtmAndOutOpenFailed, "Failed to open HTM-file!\nFailed to open OUT-file!"},
        {TOutcome::NotTovarel, "Input file is not Tovarel file!"},
        {TOutcome::Unexpected, "Unexpected error!"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(JobStatusText(c.Outcome, " a.trd"), c.Shown);
    }
}

TEST(Conversion, MissingFilesAreMarkedRedAndNothingRuns) {
    struct TCase {
        const char* Name;
        bool DocumentExists;
        bool TemplateExists;
    };
    const TCase cases[] = {
        {"neither", false, false},
        {"no template", true, false},
        {"no document", false, true},
    };
    for (const TCase& c : cases) {
        // Both names were chosen in the dialog and are valid at this point. The files are taken
        // away only afterwards, so it is the click that has to notice.
        TReadyWindow ready(SampleDocument());
        TForm1& window = ready.Window;
        if (!c.DocumentExists) {
            std::filesystem::remove(ready.DocumentPath);
        }
        if (!c.TemplateExists) {
            std::filesystem::remove(ready.cwd.Dir.Path("page.htm"));
            // A folder of that name makes the path exist without being a file, so a mere test for
            // existence would wrongly leave the box white.
            std::filesystem::create_directory(ready.cwd.Dir.Path("page.htm")); // not a file
        }
        // Both snapshots are taken before the click, since a refused start must change neither the
        // saved settings nor the status line.
        const std::string settingsBefore = ReadFileBytes("convert.ini");
        const std::string statusBefore = window.Label3.Caption();

        window.GoButton.Click();

        EXPECT_EQ(EditColour(window.edTRD), c.DocumentExists ? "white" : "red") << c.Name;
        EXPECT_EQ(EditColour(window.edHTML), c.TemplateExists ? "white" : "red") << c.Name;
        EXPECT_EQ(window.Label3.Caption(), statusBefore) << c.Name;
        EXPECT_FALSE(Exists(ready.cwd.Dir.Path("letter.html"))) << c.Name;
        EXPECT_EQ(ReadFileBytes("convert.ini"), settingsBefore) << c.Name;
    }
}

// A full path typed (or pasted) into a box names that file whatever folder the box held; the
// window then holds its folder and name as after a confirmed dialog.
TEST(Conversion, AFullPathTypedIntoABoxIsUsedAsItIs) {
    TStartedWindow started; // both folders are docs/
    TForm1& window = *started.Window;
    // The document and the template get different folders, neither of them docs, so a mix-up of
    // the two or a fallback to the old folder shows in the checks below.
    for (const char* folder : {"archive", "web"}) {
        std::filesystem::create_directory(started.cwd.Dir.Path(folder));
    }
    const std::string document = started.cwd.Dir.Write("archive/letter.trd", SampleDocument());
    const std::string htmlTemplate = started.cwd.Dir.Write("web/page.htm", PageTemplate);
    // The blank and the tab stand for what a careless paste brings along. They must go before the
    // text is judged to be a full path.
    window.edTRD.SetText(" " + document + "\t");
    window.edHTML.SetText(htmlTemplate);

    window.GoButton.Click();

    EXPECT_EQ(EditColour(window.edTRD), "white");
    EXPECT_EQ(EditColour(window.edHTML), "white");
    EXPECT_EQ(window.DocDir, started.cwd.Slashed() + "archive/");
    EXPECT_EQ(window.edTRD.Text(), "letter.trd");
    EXPECT_EQ(window.TemplateDir, started.cwd.Slashed() + "web/");
    EXPECT_EQ(window.edHTML.Text(), "page.htm");
    EXPECT_EQ(window.Label3.Caption(), "Job done!\nletter.trd converted.");
    // The page lands beside the document, not beside the template or in the working directory.
    EXPECT_EQ(ReadFileBytes(started.cwd.Dir.Path("archive/letter.html")),
              EngineOutput(SampleDocument(), PageTemplate, {false, false, true}));
    EXPECT_EQ(ReadFileBytes("convert.ini"), SettingsFile(document, htmlTemplate, "001"));
}

// What is not a full path still names a file in the box's folder, and a box whose file is
// missing keeps what was typed into it.
TEST(Conversion, OtherTypedNamesStayInTheirBoxes) {
    struct TCase {
        const char* Name;
        std::string Typed; // "<cwd>/" stands for the working directory
        bool Converts;
    };
    const TCase cases[] = {
        {"a name with a folder, in the box's folder", "sub/letter.trd", true},
        {"a full path to no file", "<cwd>/sub/letter.trd", false},
        {"a full path to a folder", "<cwd>/docs/sub", false},
    };
    for (const TCase& c : cases) {
        TStartedWindow started;
        TForm1& window = *started.Window;
        std::filesystem::create_directory(started.Docs + "sub");
        // The only letter.trd is in docs/sub. The first case reaches it through the box's folder,
        // while the second names sub directly under the working directory, where there is no such
        // folder.
        started.cwd.Dir.Write("docs/sub/letter.trd", SampleDocument());
        // This is the template named in the settings. With it in place only the document can stop
        // the job.
        started.cwd.Dir.Write("docs/old.htm", PageTemplate);
        std::string typed = c.Typed;
        if (typed.rfind("<cwd>/", 0) == 0) {
            // The six characters of "<cwd>/" include the slash because Slashed() ends in a
            // separator of its own.
            typed.replace(0, 6, started.cwd.Slashed());
        }
        window.edTRD.SetText(typed);

        window.GoButton.Click();

        EXPECT_EQ(EditColour(window.edTRD), c.Converts ? "white" : "red") << c.Name;
        // Even the name that converts leaves the folder at docs and the typed "sub/" in the box;
        // only a full path to an existing file is split.
        EXPECT_EQ(window.DocDir, started.Docs) << c.Name;
        EXPECT_EQ(window.edTRD.Text(), typed) << c.Name;
        EXPECT_EQ(std::filesystem::exists(started.Docs + "sub/letter.html"), c.Converts) << c.Name;
    }
}

TEST(Conversion, FirstStartGoMarksTheDesignNamesRed) {
    TWorkingDir cwd;
    // With no convert.ini the constructor shows a message box, so the answers must be in place
    // before the window is built.
    TBoxAnswers boxes;
    TForm1 window;
    window.GoButton.Click();
    EXPECT_EQ(EditColour(window.edTRD), "red");
    EXPECT_EQ(EditColour(window.edHTML), "red");
    EXPECT_EQ(window.Label3.Caption(), "Press Go! to convert");
    // The refused click must not create a settings file from the placeholder names.
    EXPECT_FALSE(Exists("convert.ini"));
}

TEST(Conversion, APersianFileNameSurvivesSettingsAndConversion) {
    TWorkingDir cwd;
    const std::string folder = cwd.Dir.Path("اسناد");
    // The name is held as UTF-8 bytes, and Utf8Path turns it into a path without relying on the
    // system's narrow encoding.
    std::filesystem::create_directory(parsetta::Utf8Path(folder));
    const std::string document = folder + "/نامه.trd";
    {
        TBoxAnswers boxes;
        TDialogAnswers dialogs;
        TForm1 window;
        // Answers are used in the order they are queued: the document for the first button, then
        // the template for the second.
        dialogs.Queue(cwd.Dir.Write("اسناد/نامه.trd", SampleDocument()));
        dialogs.Queue(cwd.Dir.Write("اسناد/قالب.htm", PageTemplate));
        window.SpeedButton1.Click();
        window.SpeedButton2.Click();
        EXPECT_EQ(window.edTRD.Text(), "نامه.trd");
    }
    EXPECT_EQ(ReadFileBytes("convert.ini"), "<TRD>" + document + "</TRD>\r\n<HTM>" + folder +
                                                "/قالب.htm</HTM>\r\n<CBS>101</CBS>\r\n");

    TBoxAnswers boxes;
    TForm1 restarted;
    // No box means that convert.ini was found and read.
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_EQ(restarted.DocDir, folder + "/");
    EXPECT_EQ(restarted.edTRD.Text(), "نامه.trd");
    restarted.GoButton.Click();
    EXPECT_EQ(restarted.Label3.Caption(), "Job done!\nنامه.trd converted.");
    EXPECT_EQ(ReadFileBytes(folder + "/نامه.html"),
              EngineOutput(SampleDocument(), PageTemplate, {true, false, true}));
}

} // namespace
