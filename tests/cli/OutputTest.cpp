// Where trd2html writes a document's HTML, and that the bytes are exactly the engine's.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "LimitDocuments.h"
#include "TrdBuilder.h"
#include "Utf8.h"
#include <parsetta/BuiltInPage.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A document and a template in a fresh folder.
class Trd2HtmlOutput : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test and calls this after the members are
    // constructed, so Document already holds its bytes here. The checks on Dir.Names() count on
    // these two files being the whole starting content; a third file written here would break each
    // of them.
    void SetUp() override {
        Dir.Write("letter.trd", Document);
        Dir.Write("page.htm", TestTemplate);
    }

    // The folder belongs to one test alone, so a test may add files, links or permission changes
    // without disturbing the next one.
    TTempDir Dir;
    // Kept as a member so that a test can hand EngineOutput the same bytes that SetUp wrote to
    // letter.trd.
    const std::string Document = MakeDocument(3);
};

// One run of the tool: Args are the switches under test, and Expected is what the engine must be
// given to produce the same bytes.
struct TOptionCase {
    const char* Name;
    std::vector<std::string> Args;
    // The cases fill this by position: numbers first, then Farsi yeh, then font size. A field put
    // ahead of these in TEngineOptions would silently shift the meaning of each case that lists
    // values.
    TEngineOptions Expected;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
    // failure would show the parameter in the library's generic form.
    friend void PrintTo(const TOptionCase& option, std::ostream* out) { *out << option.Name; }
};

// Both bases are needed: the fixture supplies the folder and the document, WithParamInterface
// supplies GetParam().
class Trd2HtmlOptions : public Trd2HtmlOutput, public testing::WithParamInterface<TOptionCase> {};

// Each switch reaches the converter, and nothing else changes the bytes.
TEST_P(Trd2HtmlOptions, FileNextToTheDocumentHoldsTheEngineOutput) {
    const TOptionCase& option = GetParam();
    std::vector<std::string> args = {"-t", "page.htm", "letter.trd"};
    // The switches go after letter.trd, so these cases also require that options are accepted
    // behind a document name.
    args.insert(args.end(), option.Args.begin(), option.Args.end());
    const TProcessResult run = RunTrd2Html(args, Dir.Path(""));

    // An assertion, not an expectation: after a failed run there may be no letter.html to read,
    // and the tool's own message is the useful output.
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadFileBytes(Dir.Path("letter.html")),
              EngineOutput(Document, TestTemplate, option.Expected));
    // The exact listing shows that the run leaves nothing but the page behind. The comparison is
    // by position, so the expected names must stay in this order.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.html", "letter.trd", "page.htm"}));
}

// The lambda turns Name into part of the test's name, so each Name must be unique and made of
// letters, digits and underscores. Example of the pair rule, from last_switch_wins: --no-numbers
// then --numbers gives true, --arabic-yeh then --farsi-yeh gives true, --font-size then
// --no-font-size gives false, hence {true, true, false}.
INSTANTIATE_TEST_SUITE_P(
    All, Trd2HtmlOptions,
    testing::Values(TOptionCase{"defaults", {}, {true, false, false}},
                    TOptionCase{"defaults_spelt_out",
                                {"--numbers", "--arabic-yeh", "--no-font-size"},
                                {true, false, false}},
                    TOptionCase{"no_numbers", {"--no-numbers"}, {false, false, false}},
                    TOptionCase{"farsi_yeh", {"--farsi-yeh"}, {true, true, false}},
                    TOptionCase{"font_size", {"--font-size"}, {true, false, true}},
                    TOptionCase{"all_switched",
                                {"--no-numbers", "--farsi-yeh", "--font-size"},
                                {false, true, true}},
                    // Of a switch pair the last one given wins, as in GNU tools.
                    TOptionCase{"last_switch_wins",
                                {"--no-numbers", "--numbers", "--arabic-yeh", "--farsi-yeh",
                                 "--font-size", "--no-font-size"},
                                {true, true, false}},
                    TOptionCase{"last_switch_wins_again",
                                {"--farsi-yeh", "--no-numbers", "--arabic-yeh", "--font-size",
                                 "--numbers", "--no-numbers"},
                                {false, false, true}},
                    TOptionCase{"last_format_wins", {"--to", "text", "--to", "html"}, {}}),
    [](const testing::TestParamInfo<TOptionCase>& info) { return info.param.Name; });

// The cases above only prove something if each switch changes this document's HTML.
TEST_F(Trd2HtmlOutput, EverySwitchChangesTheTestDocument) {
    // Each comparison below flips one field of the defaults, so a failure points at the one switch
    // that MakeDocument(3) no longer exercises.
    const std::string defaults = EngineOutput(Document, TestTemplate, {true, false, false});
    EXPECT_NE(defaults, EngineOutput(Document, TestTemplate, {false, false, false}));
    EXPECT_NE(defaults, EngineOutput(Document, TestTemplate, {true, true, false}));
    EXPECT_NE(defaults, EngineOutput(Document, TestTemplate, {true, false, true}));
}

TEST_F(Trd2HtmlOutput, DefaultTemplateGivesACompleteUtf8PersianPage) {
    const TProcessResult run = RunTrd2Html({"letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string html = ReadFileBytes(Dir.Path("letter.html"));
    EXPECT_NO_THROW(Utf8Decode(html));
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with"; the
    // checks on message prefixes use the same form.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("lang=\"fa\""), std::string::npos);
    EXPECT_NE(html.find("dir=\"rtl\""), std::string::npos);
    EXPECT_NE(html.find("font-family:"), std::string::npos);
    // The paragraphs sit between the marker and the end of the body.
    const std::size_t marker = html.find("<!- farsi ->");
    const std::size_t text = html.find("سلام بر ياران");
    const std::size_t bodyEnd = html.find("</body>");
    ASSERT_NE(marker, std::string::npos);
    ASSERT_NE(text, std::string::npos);
    EXPECT_LT(marker, text);
    EXPECT_LT(text, bodyEnd);
    // The 9 is the length of the expected ending: seven characters of the tag plus CR and LF. The
    // subtraction cannot wrap, because the marker asserted above is longer than that by itself.
    EXPECT_EQ(html.substr(html.size() - 9), "</html>\r\n");
}

TEST_F(Trd2HtmlOutput, OutputOptionNamesTheFile) {
    const TProcessResult run =
        RunTrd2Html({"-t", "page.htm", "-o", "other name.html", "letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(Dir.Path("other name.html")), EngineOutput(Document, TestTemplate, {}));
    // -o takes the place of the default name; it does not add a second copy.
    EXPECT_FALSE(fs::exists(Dir.Path("letter.html")));
}

TEST_F(Trd2HtmlOutput, DashWritesExactlyTheHtmlToStandardOutput) {
    const TProcessResult run =
        RunTrd2Html({"-t", "page.htm", "-o", "-", "--farsi-yeh", "letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, EngineOutput(Document, TestTemplate, {true, true, false}));
    // Neither letter.html nor a file called "-" may appear.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));
    // The summary goes to standard error, which keeps it out of the HTML on standard output. Only
    // its beginning is compared; what follows "in " is left open.
    EXPECT_EQ(run.Err.rfind("trd2html: 1 converted, 0 failed in ", 0), 0u) << run.Err;
}

TEST_F(Trd2HtmlOutput, OutputDirIsCreatedAndTakesTheEngineNames) {
    // The dot is in the folder's name and the document has no extension. Cutting the whole path at
    // its last dot would give in/2024.html; the name must come from the last component only, as
    // note.html.
    fs::create_directories(Dir.Path("in/2024.old"));
    const std::string note = MakeDocument(6);
    Dir.Write("in/2024.old/note", note);

    // Neither out nor out/html exists yet, so the tool has to create both levels. The input folder
    // in/2024.old is not repeated below the output folder.
    const TProcessResult run = RunTrd2Html(
        {"-t", "page.htm", "-d", "out/html", "letter.trd", "in/2024.old/note"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(Dir.Path("out/html/letter.html")),
              EngineOutput(Document, TestTemplate, {}));
    EXPECT_EQ(ReadFileBytes(Dir.Path("out/html/note.html")), EngineOutput(note, TestTemplate, {}));
    EXPECT_FALSE(fs::exists(Dir.Path("letter.html")));
}

// A folder under a regular file cannot exist, even for root.
TEST_F(Trd2HtmlOutput, OutputDirThatCannotBeMadeConvertsNothing) {
    // page.htm is the regular file that SetUp wrote, so the system refuses to create a folder
    // below it.
    const TProcessResult run = RunTrd2Html({"-d", "page.htm/html", "letter.trd"}, Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err.rfind("trd2html: cannot create output folder page.htm/html: ", 0), 0u)
        << run.Err;
    // No letter.html next to the document: the tool does not fall back to the default place when
    // the folder fails.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));
}

// A name that stands for something else than a folder gets a message that says what it is.
TEST_F(Trd2HtmlOutput, OutputDirThatIsNoFolderIsNamedForWhatItIs) {
    // The link's target is relative to the link's own folder, where nothing is called "nowhere",
    // so the link exists but leads to no file.
    fs::create_symlink("nowhere", Dir.Path("html"));
    const struct {
        const char* Dir;
        const char* Message;
    } cases[] = {
        {"html", "trd2html: cannot create output folder html: it is a broken link\n"},
        {"page.htm", "trd2html: cannot create output folder page.htm: it is not a folder\n"},
    };
    for (const auto& c : cases) {
        // c.Dir is the argument for -d; the plain Dir is still the fixture's temporary folder.
        const TProcessResult run = RunTrd2Html({"-d", c.Dir, "letter.trd"}, Dir.Path(""));
        EXPECT_EQ(run.ExitStatus, 1) << c.Dir;
        // The whole of standard error is compared, so no summary and no line for letter.trd may
        // follow the refusal.
        EXPECT_EQ(run.Err, c.Message);
    }
    // The link is still listed and "nowhere" is not, so the tool did not create a folder through
    // the link.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"html", "letter.trd", "page.htm"}));
    EXPECT_EQ(ReadFileBytes(Dir.Path("page.htm")), TestTemplate);
}

} // namespace

namespace {

// Sets the format by name and leaves the other fields at their defaults, which is what --to text
// without further switches must amount to.
TEngineOptions TextOptions() {
    TEngineOptions options;
    options.Format = parsetta::TOutputFormat::Text;
    return options;
}

TEST_F(Trd2HtmlOutput, TextGoesToATxtFileWithNoPageAroundIt) {
    const TProcessResult run = RunTrd2Html({"--to", "text", "letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string text = ReadFileBytes(Dir.Path("letter.txt"));
    // The engine gets an empty template here, because text output has no page to be put into.
    EXPECT_EQ(text, EngineOutput(Document, "", TextOptions()));
    // Not the built-in page, and no tags of the document's styles either.
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
    EXPECT_NE(text.find("سلام بر ياران"), std::string::npos) << text;
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.trd", "letter.txt", "page.htm"}));
}

TEST_F(Trd2HtmlOutput, TextWithAnOutputDirAndWithStandardOutput) {
    const TProcessResult intoDir =
        RunTrd2Html({"--to", "text", "--farsi-yeh", "-d", "out", "letter.trd"}, Dir.Path(""));
    // Starts from the text options and changes one field, so this run also shows that --farsi-yeh
    // applies to text.
    TEngineOptions farsiYeh = TextOptions();
    farsiYeh.FarsiYeh = true;
    ASSERT_EQ(intoDir.ExitStatus, 0) << intoDir.Err;
    EXPECT_EQ(ReadFileBytes(Dir.Path("out/letter.txt")), EngineOutput(Document, "", farsiYeh));

    const TProcessResult toStdout =
        RunTrd2Html({"-q", "--to", "text", "-o", "-", "letter.trd"}, Dir.Path(""));
    ASSERT_EQ(toStdout.ExitStatus, 0) << toStdout.Err;
    EXPECT_EQ(toStdout.Out, EngineOutput(Document, "", TextOptions()));
}

// A document that fails gives the same line in text as in HTML.
TEST_F(Trd2HtmlOutput, TextFailsAsHtmlDoes) {
    Dir.Write("broken.trd", "not a document");
    for (const char* format : {"html", "text"}) {
        const TProcessResult run = RunTrd2Html({"-q", "--to", format, "broken.trd"}, Dir.Path(""));
        EXPECT_EQ(run.ExitStatus, 1) << format;
        EXPECT_EQ(run.Err, "trd2html: broken.trd: Input file is not Tovarel file!\n") << format;
    }
    // A failed document must not leave an empty or partial output behind.
    EXPECT_FALSE(fs::exists(Dir.Path("broken.txt")));
}

// The editable documents are named for their format, next to the document, in -d's folder or on
// standard output, with the same bytes each way; a document that fails fails as in HTML.
TEST_F(Trd2HtmlOutput, EditableDocumentsAreNamedForTheirFormat) {
    Dir.Write("broken.trd", "not a document");
    // A std::string rather than a const char*, so that "letter." + format below joins the two.
    for (const std::string format : {"odt", "docx"}) {
        const TProcessResult next = RunTrd2Html({"-q", "--to", format, "letter.trd"}, Dir.Path(""));
        ASSERT_EQ(next.ExitStatus, 0) << next.Err;
        const std::string bytes = ReadFileBytes(Dir.Path("letter." + format));
        // Both formats are ZIP packages, and these four bytes are the signature of a ZIP local
        // file header.
        EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04") << format;

        // The first round creates the folder out and the second finds it there, so -d must also
        // accept a folder that exists.
        const TProcessResult intoDir =
            RunTrd2Html({"-q", "--to", format, "-d", "out", "letter.trd"}, Dir.Path(""));
        ASSERT_EQ(intoDir.ExitStatus, 0) << intoDir.Err;
        // Separate runs must give identical bytes, so the package may not contain anything that
        // varies from run to run, such as the current time.
        EXPECT_EQ(ReadFileBytes(Dir.Path("out/letter." + format)), bytes) << format;

        const TProcessResult toStdout =
            RunTrd2Html({"-q", "--to", format, "-o", "-", "letter.trd"}, Dir.Path(""));
        ASSERT_EQ(toStdout.ExitStatus, 0) << toStdout.Err;
        EXPECT_EQ(toStdout.Out, bytes) << format;

        const TProcessResult broken =
            RunTrd2Html({"-q", "--to", format, "broken.trd"}, Dir.Path(""));
        EXPECT_EQ(broken.ExitStatus, 1) << format;
        EXPECT_EQ(broken.Err, "trd2html: broken.trd: Input file is not Tovarel file!\n") << format;
        EXPECT_FALSE(fs::exists(Dir.Path("broken." + format)));
    }
}

// An editable document whose part would pass 4 GiB is refused before anything is written, and
// the line says why; its HTML still converts.
TEST_F(Trd2HtmlOutput, AnEditableDocumentPastItsLimitIsRefusedWithTheReason) {
    Dir.Write("large.trd", DocumentPastTheDocxLimit());
    const TProcessResult file = RunTrd2Html({"-q", "--to", "docx", "large.trd"}, Dir.Path(""));
    EXPECT_EQ(file.ExitStatus, 1);
    EXPECT_EQ(file.Err, "trd2html: large.trd: Failed to write OUT-file! (the document's text is "
                        "too large for DOCX: its part would pass 4 GiB)\n");
    // The refusal has to come before the output file is created, or an incomplete one would
    // remain.
    EXPECT_FALSE(fs::exists(Dir.Path("large.docx")));

    const TProcessResult toStdout =
        RunTrd2Html({"-q", "--to", "docx", "-o", "-", "large.trd"}, Dir.Path(""));
    EXPECT_EQ(toStdout.ExitStatus, 1);
    // Bytes sent to standard output cannot be taken back, so the size must be known to be too
    // large before the first one is written.
    EXPECT_EQ(toStdout.Out, "");
    // The reason does not depend on the destination, so the first run's message serves as the
    // expected one.
    EXPECT_EQ(toStdout.Err, file.Err);
}

// Plain runs are copied byte for byte unless --escape-plain is given; then & < > " of the plain
// run, and nothing else, become references.
TEST(Trd2HtmlEscapePlain, EscapesThePlainRunsOnlyWhenAsked) {
    constexpr std::string_view PlainRun = R"(if a<b & c>d say "yes")";
    constexpr std::string_view EscapedRun = "if a&lt;b &amp; c&gt;d say &quot;yes&quot;";
    TTempDir dir;
    // The Farsi run holds < and " on purpose: --escape-plain must leave them as they are, while
    // the same characters in the plain run change. FarsiOff ends the Farsi run before the plain
    // one starts.
    const std::string document = TrdBuilder()
                                     .Header()
                                     .Farsi("سه < چهار \"")
                                     .FarsiOff()
                                     .Plain(PlainRun)
                                     .EndParagraph()
                                     .End()
                                     .TakeBytes();
    dir.Write("code.trd", document);

    const TProcessResult plain = RunTrd2Html({"-q", "-o", "-", "code.trd"}, dir.Path(""));
    const TProcessResult escaped =
        RunTrd2Html({"-q", "--escape-plain", "-o", "-", "code.trd"}, dir.Path(""));

    ASSERT_EQ(plain.ExitStatus, 0) << plain.Err;
    ASSERT_EQ(escaped.ExitStatus, 0) << escaped.Err;
    const std::string defaultPage = std::string(parsetta::BuiltInPage());
    EXPECT_EQ(plain.Out, EngineOutput(document, defaultPage, {}));
    // The expected page is the unescaped output with just this one run exchanged. Equality
    // therefore shows both that the run is escaped and that the page around it and the Farsi run
    // are untouched.
    std::string expected = plain.Out;
    const std::size_t run = expected.find(PlainRun);
    // Must stop the test here, since replace throws when its position is npos.
    ASSERT_NE(run, std::string::npos) << plain.Out;
    expected.replace(run, PlainRun.size(), EscapedRun);
    EXPECT_EQ(escaped.Out, expected);
}

} // namespace

namespace {

// The template is read once, before any document, yet it is still an input: no page replaces
// it, and one that may not be read is a mistake on the command line.
TEST_F(Trd2HtmlOutput, TemplateReadOnceIsStillAnInput) {
    const TProcessResult replacing =
        RunTrd2Html({"-q", "-t", "page.htm", "-o", "page.htm", "letter.trd"}, Dir.Path(""));
    // Status 1 and a line that names letter.trd: this counts as that document's failure, whereas
    // the unreadable template below is a usage error with status 2.
    EXPECT_EQ(replacing.ExitStatus, 1);
    EXPECT_EQ(replacing.Err, "trd2html: letter.trd: OUT-file would replace an input file!\n");
    EXPECT_EQ(ReadFileBytes(Dir.Path("page.htm")), TestTemplate);

    fs::permissions(Dir.Path("page.htm"), fs::perms::none);
    // Opens the folder to everyone, so that the unprivileged run can enter it and the template's
    // own mode is the only thing in its way. Root ignores that mode, hence the separate way of
    // running the tool.
    fs::permissions(Dir.Path(""), fs::perms::all);
    const TProcessResult unreadable =
        RunTrd2HtmlUnprivileged({"-t", "page.htm", "letter.trd"}, Dir.Path(""));
    EXPECT_EQ(unreadable.ExitStatus, 2);
    EXPECT_EQ(unreadable.Err, "trd2html: -t, --template: page.htm: permission denied\n"
                              "Run with --help for more information.\n");
    // The template fails before any document is converted, so there is no letter.html.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));
    // The checks above are expectations, not assertions, so the file gets its access back even
    // when one of them fails.
    fs::permissions(Dir.Path("page.htm"), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
