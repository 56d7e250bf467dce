// `parsetta FILE`: the document the window chooses at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "OpenDialog.h"
#include "PathBytes.h"
#include "StartDocument.h"

namespace {

// The window is as convert.ini left it: nothing chosen, nothing saved.
void ExpectUnchanged(const TStartedWindow& started) {
    const TForm1& window = *started.Window;
    EXPECT_EQ(window.DocDir, started.Docs);
    EXPECT_EQ(window.edTRD.Text(), "old.trd");
    EXPECT_EQ(EditColour(window.edTRD), "system");
    EXPECT_EQ(window.Label3.Caption(), "Press Go! to convert");
    EXPECT_EQ(ReadFileBytes("convert.ini"),
              SettingsFile(started.Docs + "old.trd", started.Docs + "old.htm", "001"));
}

TEST(StartDocument, IsChosenWithItsFolderAndNameAndSaved) {
    struct TCase {
        std::string Given; // relative to the working directory unless it starts with "/"
        std::string Dir;   // the expected DocDir, relative to the working directory
        std::string Name;
    };
    const TCase cases[] = {
        {"letter.trd", "", "letter.trd"},
        {"./letter.trd", "", "letter.trd"},
        {"docs/./new.trd", "docs/", "new.trd"},
#ifdef _WIN32 // the system takes ".." out of a path by its text alone
        {"docs/../letter.trd", "", "letter.trd"},
#else // the folder before ".." may be a link
        {"docs/../letter.trd", "docs/../", "letter.trd"},
#endif
        {"/docs/new.trd", "docs/", "new.trd"},
        {" spaced/in.trd", " spaced/", "in.trd"},
        {"نامه.TRD", "", "نامه.TRD"},
    };
    for (const TCase& c : cases) {
        TStartedWindow started;
        started.cwd.Dir.Write("letter.trd", "x");
        started.cwd.Dir.Write("docs/new.trd", "x");
        std::filesystem::create_directory(started.cwd.Dir.Path(" spaced"));
        started.cwd.Dir.Write(" spaced/in.trd", "x");
        started.cwd.Dir.Write("نامه.TRD", "x");
        const std::string cwd = started.cwd.Slashed();
        const std::string given = c.Given[0] == '/' ? cwd + c.Given.substr(1) : c.Given;
        TForm1& window = *started.Window;

        EXPECT_TRUE(OpenStartDocument(window, {given}).empty()) << c.Given;

        EXPECT_EQ(window.DocDir, NativeSeparators(cwd + c.Dir)) << c.Given;
        EXPECT_EQ(window.edTRD.Text(), c.Name) << c.Given;
        EXPECT_EQ(EditColour(window.edTRD), "white") << c.Given;
        EXPECT_EQ(window.Label3.Caption(), "New job:\nConvert File " + c.Name) << c.Given;
        // Saved after convert.ini was loaded: the template and the options are the loaded ones.
        EXPECT_EQ(ReadFileBytes("convert.ini"),
                  SettingsFile(NativeSeparators(cwd + c.Dir) + TrimmedBytes(c.Name),
                               started.Docs + "old.htm", "001"))
            << c.Given;
        EXPECT_TRUE(started.Dialogs.Requests.empty()) << c.Given;
    }
}

TEST(StartDocument, GivesTheSameWindowAsAConfirmedDialog) {
    struct TOutcome {
        std::string DocDir;
        std::string Name;
        std::string Colour;
        std::string Status;
        std::string Settings;
        // The name the next dialog starts from.
        std::string DialogFileName;
    };
    const auto outcome = [](const TForm1& window) {
        return TOutcome{
            window.DocDir,           window.edTRD.Text(),          EditColour(window.edTRD),
            window.Label3.Caption(), ReadFileBytes("convert.ini"), window.OpenDialog1.FileName};
    };

    TStartedWindow byDialog;
    const std::string document = byDialog.cwd.Dir.Write("docs/letter.trd", "x");
    byDialog.Window->edHTML.SetText("typed.htm"); // not saved until a choice
    byDialog.Dialogs.Queue(document);
    byDialog.Window->SpeedButton1.Click();
    const TOutcome dialog = outcome(*byDialog.Window);
    const std::string dialogCwd = byDialog.cwd.Slashed();

    TStartedWindow byArgument;
    byArgument.cwd.Dir.Write("docs/letter.trd", "x");
    byArgument.Window->edHTML.SetText("typed.htm");
    OpenStartDocument(*byArgument.Window, {"docs/letter.trd"});
    const TOutcome argument = outcome(*byArgument.Window);
    const std::string argumentCwd = byArgument.cwd.Slashed();

    // The two windows ran in different folders: compare with the folder taken out, and with
    // the system's separators (the dialog's answer here has "/" in it, as its test wrote it).
    const auto local = [](std::string text, const std::string& cwd) {
        for (std::size_t at; (at = text.find(cwd)) != std::string::npos;) {
            text.replace(at, cwd.size(), "<cwd>/");
        }
        return NativeSeparators(text);
    };
    EXPECT_EQ(local(argument.DocDir, argumentCwd), local(dialog.DocDir, dialogCwd));
    EXPECT_EQ(argument.Name, dialog.Name);
    EXPECT_EQ(argument.Colour, dialog.Colour);
    EXPECT_EQ(argument.Status, dialog.Status);
    EXPECT_EQ(local(argument.Settings, argumentCwd), local(dialog.Settings, dialogCwd));
    EXPECT_EQ(local(argument.DialogFileName, argumentCwd), local(dialog.DialogFileName, dialogCwd));
    EXPECT_EQ(
        local(argument.Settings, argumentCwd),
        NativeSeparators(SettingsFile("<cwd>/docs/letter.trd", "<cwd>/docs/typed.htm", "001")));
}

TEST(StartDocument, WhatIsNotAFileIsNotChosen) {
    // A folder is refused with or without its separator, and so is a path that uses a file as a
    // folder. The empty name is still a given document: it gets a note too, with nothing between
    // the colons.
    for (const char* given : {"missing.trd", "docs", "docs/", "letter.trd/x.trd", ""}) {
        TStartedWindow started;
        started.cwd.Dir.Write("letter.trd", "x");

        EXPECT_EQ(OpenStartDocument(*started.Window, {given}),
                  std::vector<std::string>({std::string("parsetta: ") + given +
                                            ": no such file; the window starts without it"}))
            << given;
        ExpectUnchanged(started);
    }
}

// The box shows the name as text and trims it before use: a name it would change would make the
// window convert another file. Such a name is refused, and every name is shown escaped.
TEST(StartDocument, NameTheBoxCannotHoldIsRefused) {
    struct TCase {
        std::string Given;
        std::string Note;
        bool Exists = true;
    };
    const std::string reason = ": the name cannot be shown in the window (";
    const std::string starts = "; the window starts without it";
    const TCase cases[] = {
        {" letter .trd",
         "parsetta:  letter .trd" + reason + "it begins or ends with a space)" + starts},
        {"docs/letter .trd ",
         "parsetta: docs/letter .trd " + reason + "it begins or ends with a space)" + starts},
        // Names that only some systems can hold are refused before they are looked for.
        {"letter .trd\t",
         "parsetta: letter .trd\\t" + reason + "it begins or ends with a control character)" +
             starts,
         AnyByteNames},
        {"\xE9t\xE9.trd", "parsetta: \xE9t\xE9.trd" + reason + "not valid UTF-8)" + starts,
         AnyByteNames},
        {"\x9B"
         "2J.trd",
         "parsetta: \\2332J.trd" + reason + "not valid UTF-8)" + starts, AnyByteNames},
        {"new\x1B[2J\xC2\x9B.trd", "parsetta: new\\033[2J\\302\\233.trd: no such file" + starts,
         false},
    };
    for (const TCase& c : cases) {
        TStartedWindow started;
        if (c.Exists) {
            started.cwd.Dir.Write(c.Given, "x");
        }
        started.cwd.Dir.Write("letter .trd", "x"); // what the trimmed names would name
        started.cwd.Dir.Write("docs/letter .trd", "x");

        EXPECT_EQ(OpenStartDocument(*started.Window, {c.Given}), std::vector<std::string>{c.Note});
        ExpectUnchanged(started);
    }
}

TEST(StartDocument, OnlyTheFirstOfSeveralIsTaken) {
    {
        TStartedWindow started;
        for (const char* name : {"a.trd", "b.trd", "c.trd"}) {
            started.cwd.Dir.Write(name, "x");
        }
        EXPECT_EQ(
            OpenStartDocument(*started.Window, {"a.trd", "b.trd", "c\n.trd"}),
            std::vector<std::string>({"parsetta: b.trd: ignored, one document at a time",
                                      "parsetta: c\\n.trd: ignored, one document at a time"}));
        EXPECT_EQ(started.Window->DocDir, started.cwd.Slashed());
        EXPECT_EQ(started.Window->edTRD.Text(), "a.trd");
    }
    {
        // A missing first document is not replaced by the next one.
        TStartedWindow started;
        started.cwd.Dir.Write("b.trd", "x");
        EXPECT_EQ(OpenStartDocument(*started.Window, {"missing.trd", "b.trd"}),
                  std::vector<std::string>(
                      {"parsetta: missing.trd: no such file; the window starts without it",
                       "parsetta: b.trd: ignored, one document at a time"}));
        ExpectUnchanged(started);
    }
}

TEST(StartDocument, WithoutOneTheWindowStartsAsItWas) {
    TStartedWindow started;
    // An empty list means that no document was given and yields no note, unlike a list that holds
    // an empty name.
    EXPECT_TRUE(OpenStartDocument(*started.Window, {}).empty());
    ExpectUnchanged(started);
}

} // namespace
