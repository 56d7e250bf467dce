// Many documents at once: failures stay with their own document, and the bytes never depend
// on the number of jobs or on the other documents.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/BuiltInPage.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds no header end pair, so no converter accepts it.
constexpr std::string_view NotADocument = "\x1B"
                                          "C just some text, not a document\n";

TEST(Trd2HtmlBatch, FailedDocumentsAreNamedAndTheOthersConverted) {
    TTempDir dir;
    const std::string first = MakeDocument(1);
    const std::string last = MakeDocument(2);
    dir.Write("page.htm", TestTemplate);
    dir.Write("first.trd", first);
    dir.Write("broken.trd", NotADocument);
    dir.Write("broken.html", "an earlier page");
    dir.Write("last.trd", last);

    const TProcessResult run = RunTrd2Html(
        {"-t", "page.htm", "-j", "2", "first.trd", "broken.trd", "missing.trd", "last.trd"},
        dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(ReadFileBytes(dir.Path("first.html")), EngineOutput(first, TestTemplate, {}));
    EXPECT_EQ(ReadFileBytes(dir.Path("last.html")), EngineOutput(last, TestTemplate, {}));
    EXPECT_EQ(ReadFileBytes(dir.Path("broken.html")), "an earlier page");
    EXPECT_FALSE(fs::exists(dir.Path("missing.html")));
    // One line per failure, in the order of the command line, then the summary.
    EXPECT_EQ(run.Err.rfind("trd2html: broken.trd: Input file is not Tovarel file!\n"
                            "trd2html: missing.trd: Failed to open TRD-file! (no such file)\n"
                            "trd2html: 2 converted, 2 failed in ",
                            0),
              0u)
        << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 3) << run.Err;
}

// However the jobs finish, each document's lines come in the order of the documents, so that
// two runs of one archive can be compared line by line.
TEST(Trd2HtmlBatch, MessagesComeInTheOrderOfTheDocumentsWithAnyJobs) {
    TTempDir dir;
    std::vector<std::string> args = {"-j", "8", "-d", "out"};
    std::string expected;
    constexpr int Documents = 60;
    int failed = 0;
    int cutShort = 0;
    for (int i = 0; i < Documents; ++i) {
        const std::string name = "d" + std::to_string(i) + ".trd";
        args.push_back(name);
        if (i % 5 == 0) {
            dir.Write(name, NotADocument);
            expected += "trd2html: " + name + ": Input file is not Tovarel file!\n";
            ++failed;
        } else if (i % 7 == 0) {
            // Neither a paragraph end nor the end byte after its last words.
            dir.Write(name, TrdBuilder().Header().Farsi("سلام").TakeBytes());
            expected += "trd2html: warning: " + name +
                        ": the document was cut short; its last paragraph ends where the file "
                        "ends\n";
            ++cutShort;
        } else {
            dir.Write(name, MakeDocument(i % 3));
        }
    }
    expected += "trd2html: " + std::to_string(Documents - failed) + " converted (" +
                std::to_string(cutShort) + " cut short), " + std::to_string(failed) + " failed in ";

    const TProcessResult first = RunTrd2Html(args, dir.Path(""));
    const TProcessResult second = RunTrd2Html(args, dir.Path(""));
    EXPECT_EQ(first.ExitStatus, 1);
    EXPECT_EQ(first.Err.rfind(expected, 0), 0u) << first.Err;
    // The same bytes but for the time the run took.
    const auto withoutTime = [](const std::string& err) {
        return err.substr(0, err.rfind(" in "));
    };
    EXPECT_EQ(withoutTime(first.Err), withoutTime(second.Err));
}

// Each worker holds temporary pages open: more workers than the open-file limit allows would
// fail documents as "Failed to open TRD-file!". The batch keeps within the limit instead.
TEST(Trd2HtmlBatch, ManyJobsKeepWithinTheOpenFileLimit) {
    TTempDir dir;
    std::vector<std::string> args = {"-q", "-j", "1024", "-d", "out"};
    constexpr int Documents = 300;
    for (int i = 0; i < Documents; ++i) {
        const std::string name = "d" + std::to_string(i) + ".trd";
        dir.Write(name, MakeDocument(i % 3));
        args.push_back(name);
    }

    const TProcessResult run = RunTrd2HtmlWithOpenFiles(args, dir.Path(""), 96, 96);

    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Err, "");
    for (int i = 0; i < Documents; i += 37) {
        EXPECT_EQ(ReadFileBytes(dir.Path("out/d" + std::to_string(i) + ".html")),
                  EngineOutput(MakeDocument(i % 3), parsetta::BuiltInPage(), {}));
    }
}

// The status ends in CR LF ("Failed to open TRD-file!\r\n"); the line holds none of it.
TEST(Trd2HtmlBatch, EngineFailureTextStandsOnOneLine) {
    TTempDir dir;

    const TProcessResult run = RunTrd2Html({"-q", "letter.trd"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "trd2html: letter.trd: Failed to open TRD-file! (no such file)\n");
}

// Two documents whose HTML would land in the same file: the first keeps it, the second is
// refused instead of silently replacing it.
TEST(Trd2HtmlBatch, SecondDocumentForTheSameOutputIsRefused) {
    TTempDir dir;
    fs::create_directories(dir.Path("a"));
    fs::create_directories(dir.Path("b"));
    const std::string first = MakeDocument(1);
    dir.Write("page.htm", TestTemplate);
    dir.Write("a/letter.trd", first);
    dir.Write("b/letter.trd", MakeDocument(2));

    const TProcessResult run = RunTrd2Html(
        {"-q", "-t", "page.htm", "-j", "2", "-d", "out", "a/letter.trd", "b/letter.trd"},
        dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(ReadFileBytes(dir.Path("out/letter.html")), EngineOutput(first, TestTemplate, {}));
    EXPECT_EQ(run.Err, "trd2html: b/letter.trd: " + MadePath("out/letter.html") +
                           " is already the output of a/letter.trd\n");
}

// One page reached by other spellings of its path: a bare name and its "./" form, through "..",
// and through a folder that is a link.
TEST(Trd2HtmlBatch, OtherSpellingsOfTheSameOutputAreRefused) {
    const struct {
        const char* Name;
        const char* First;
        const char* Second;
    } cases[] = {
        {"a bare name and ./", "letter.trd", "./letter.TRD"},
        {"through ..", "a/letter.trd", "a/../a/letter.TRD"},
        {"through a linked folder", "a/letter.trd", "linked/letter.TRD"},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        fs::create_directories(dir.Path("a"));
        fs::create_directories(dir.Path("c"));
        fs::create_directory_symlink("a", dir.Path("linked"));
        dir.Write("page.htm", TestTemplate);
        const std::string first = MakeDocument(1);
        const std::string firstPage = fs::path(c.First).replace_extension(".html").string();
        dir.Write(c.First, first);
        dir.Write("a/letter.TRD", MakeDocument(2));
        dir.Write("letter.TRD", MakeDocument(2));
        dir.Write(firstPage, "an earlier page");

        const TProcessResult run =
            RunTrd2Html({"-q", "-t", "page.htm", c.First, c.Second}, dir.Path(""));

        EXPECT_EQ(run.ExitStatus, 1) << c.Name;
        EXPECT_EQ(ReadFileBytes(dir.Path(firstPage)), EngineOutput(first, TestTemplate, {}))
            << c.Name;
        EXPECT_NE(run.Err.find(std::string("is already the output of ") + c.First + "\n"),
                  std::string::npos)
            << c.Name << ": " << run.Err;
    }
}

// An output that is a link to another document's page (left by an earlier run) is that link's
// own output: it is replaced by a page, never written through, so both documents convert.
TEST(Trd2HtmlBatch, AnOutputThatIsALinkIsItsOwnOutput) {
    TTempDir dir;
    fs::create_directories(dir.Path("a"));
    fs::create_directories(dir.Path("c"));
    dir.Write("page.htm", TestTemplate);
    const std::string first = MakeDocument(1);
    const std::string second = MakeDocument(2);
    dir.Write("a/letter.trd", first);
    dir.Write("c/letter.trd", second);
    dir.Write("a/letter.html", "an earlier page");
    fs::create_symlink("../a/letter.html", dir.Path("c/letter.html"));

    const TProcessResult run =
        RunTrd2Html({"-q", "-t", "page.htm", "a/letter.trd", "c/letter.trd"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(dir.Path("a/letter.html")), EngineOutput(first, TestTemplate, {}));
    EXPECT_FALSE(fs::is_symlink(dir.Path("c/letter.html")));
    EXPECT_EQ(ReadFileBytes(dir.Path("c/letter.html")), EngineOutput(second, TestTemplate, {}));
}

// The archive case: hundreds of documents, one of them malformed, converted serially and in
// parallel. Every document's HTML is what a fresh converter makes of it alone.
TEST(Trd2HtmlBatch, ParallelAndSerialRunsGiveTheSameBytes) {
    constexpr int DocumentCount = 200;
    constexpr int Malformed = 137;
    TTempDir dir;
    fs::create_directories(dir.Path("archive"));
    dir.Write("page.htm", TestTemplate);
    std::vector<std::string> args = {"-q", "-t", "page.htm", "--font-size", "--farsi-yeh"};
    std::vector<std::string> documents;
    for (int i = 0; i < DocumentCount; ++i) {
        const std::string name = "archive/doc" + std::to_string(i) + ".trd";
        documents.push_back(i == Malformed ? std::string(NotADocument) : MakeDocument(i));
        dir.Write(name, documents.back());
        args.push_back(name);
    }
    auto argsWith = [&args](std::vector<std::string> extra) {
        extra.insert(extra.end(), args.begin(), args.end());
        return extra;
    };

    const TProcessResult serial = RunTrd2Html(argsWith({"-j", "1", "-d", "serial"}), dir.Path(""));
    const TProcessResult parallel =
        RunTrd2Html(argsWith({"-j", "2", "-d", "parallel"}), dir.Path(""));

    const std::string malformedLine =
        "trd2html: archive/doc137.trd: Input file is not Tovarel file!\n";
    for (const TProcessResult* run : {&serial, &parallel}) {
        EXPECT_EQ(run->ExitStatus, 1);
        EXPECT_EQ(run->Err, malformedLine);
    }
    for (int i = 0; i < DocumentCount; ++i) {
        const std::string name = "doc" + std::to_string(i) + ".html";
        if (i == Malformed) {
            EXPECT_FALSE(fs::exists(dir.Path("serial/" + name)));
            EXPECT_FALSE(fs::exists(dir.Path("parallel/" + name)));
            continue;
        }
        const std::string alone = EngineOutput(documents[i], TestTemplate, {true, true, true});
        ASSERT_EQ(ReadFileBytes(dir.Path("serial/" + name)), alone) << name;
        ASSERT_EQ(ReadFileBytes(dir.Path("parallel/" + name)), alone) << name;
    }
}

} // namespace
