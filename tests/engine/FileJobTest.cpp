// The file job (Convert, ConvertFile, ConvertFileToSink): real files in a temporary folder, the
// output path, the atomic replacement of the output, and every status a job with files can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>
#include <parsetta/Files.h>

namespace {

namespace fs = std::filesystem;

// Runs conversions on real files in a temporary folder and checks the status, the output's bytes
// and the list of names left behind. TConverter jobs call SetFiles, which also derives OutFile,
// and then Convert; a test that wants another output path must set OutFile between the two.
// ConvertFile and ConvertFileToSink take the same paths in a TFileJob. Expected pages are not
// spelled out but come from InMemory, which converts the same bytes without the file job.
constexpr std::string_view Template = "<html>\r\n<!- farsi ->\r\n</html>\r\n";

// A document with a sized bold font, digits and a plain run, so that a job run with other options
// than InMemory's gives different bytes.
std::string Letter() {
    return TrdBuilder()
        .Markers()
        .Font(700, TrdStyle::Bold)
        .HeaderEnd()
        .Farsi("سلام ")
        .FontCode(3)
        .Digits("12")
        .EndParagraph()
        .FarsiOff()
        .Plain("plain")
        .End()
        .TakeBytes();
}

// The reference page for the file jobs. The true asks for numbered paragraphs, so it matches
// Convert(true).
std::string InMemory(std::string_view document, std::string_view templateText) {
    TConverter converter;
    const TJobResult result = ConvertInMemory(converter, document, templateText, true);
    if (result.Status != "   DONE!") {
        // Throwing fails the calling test at once, instead of letting it compare a file with the
        // output of a failed job.
        throw std::logic_error("the in-memory job failed: " + result.Status);
    }
    return result.Output;
}

TEST(SetFiles, OutputPathReplacesTheFileNamesExtension) {
    // The last dot decides: "/x/a.b.c" becomes "/x/a.b.html", and the bare dot of "letter." is
    // replaced, not doubled. None of these files need exist, since only the path strings are
    // compared.
    const struct {
        const char* Document;
        const char* Output;
    } cases[] = {
        {"letter.trd", "letter.html"},
        {"a/letter.trd", "a/letter.html"},
        {"/x/a.b.c", "/x/a.b.html"},
        {"a.b/letter.trd", "a.b/letter.html"},
        // Only a dot in the file name counts: the name gains ".html".
        {"a.b/letter", "a.b/letter.html"},
        {"letter", "letter.html"},
        {"letter.", "letter.html"},
    };
    for (const auto& c : cases) {
        TConverter converter;
        converter.SetFiles(c.Document, "page.htm");
        EXPECT_EQ(converter.OutFile, c.Output) << c.Document;
        // The two input paths must be kept exactly as given; only the output path is derived.
        EXPECT_EQ(converter.DocFile, c.Document);
        EXPECT_EQ(converter.TemplateFile, "page.htm");
    }
}

TEST(Convert, WritesTheJobsBytesAndNothingElse) {
    TTempDir dir;
    const std::string document = Letter();
    dir.Write("letter.trd", document);
    dir.Write("page.htm", Template);
    // The output already exists, so the job has to replace it rather than append to it or refuse.
    dir.Write("letter.html", "an earlier output");
    TConverter converter;
    converter.SetFiles(dir.Path("letter.trd"), dir.Path("page.htm"));
    EXPECT_EQ(converter.Convert(true), "   DONE!");
    EXPECT_EQ(ReadFileBytes(dir.Path("letter.html")), InMemory(document, Template));
    // The exact list of names shows that no temporary file stays beside the three expected ones.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"letter.html", "letter.trd", "page.htm"}));
    EXPECT_EQ(converter.Data, nullptr); // the document's bytes live only during the job
}

// The output is a new file renamed into place: it must still get the permissions a user
// expects, those of the page it replaces or else those the umask gives a created file.
TEST(Convert, OutputPermissionsFollowTheEarlierPageOrTheUmask) {
    TTempDir dir;
    dir.Write("letter.trd", Letter());
    dir.Write("page.htm", Template);
    dir.Write("kept.html", "an earlier output");
    // Mode 0600 differs from the 0640 the umask below would give, so the check can tell an
    // inherited mode from a fresh one.
    fs::permissions(dir.Path("kept.html"), fs::perms::owner_read | fs::perms::owner_write);
    // The umask belongs to the whole process, so the old one is kept and put back before the
    // checks. A mask of 027 turns 0666 into 0640: read and write for the owner, read for the
    // group.
    const mode_t previousMask = ::umask(027);

    TConverter converter;
    converter.SetFiles(dir.Path("letter.trd"), dir.Path("page.htm"));
    // SetFiles has pointed OutFile at letter.html; overriding it lets one converter write first
    // over an existing page and then to a new name.
    converter.OutFile = dir.Path("kept.html");
    // The status is stored and checked later, so that only the two conversions run under the
    // changed mask.
    const std::string keptStatus = converter.Convert(true);
    converter.OutFile = dir.Path("new.html");
    const std::string newStatus = converter.Convert(true);
    ::umask(previousMask);

    EXPECT_EQ(keptStatus, "   DONE!");
    EXPECT_EQ(newStatus, "   DONE!");
    EXPECT_EQ(fs::status(dir.Path("kept.html")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The 0640 worked out from the umask: no earlier page existed to take permissions from.
    EXPECT_EQ(fs::status(dir.Path("new.html")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ConvertFileToSink, GivesTheFileJobsBytesWithoutCreatingTheOutput) {
    TTempDir dir;
    const std::string document = Letter();
    // The fields are the document path, the template path, the template text and the output path.
    // The nullopt makes the job read the template from its file.
    const parsetta::TFileJob job{dir.Write("letter.trd", document), dir.Write("page.htm", Template),
                                 std::nullopt, dir.Path("letter.html")};
    // As TConverter's jobs, which `InMemory` runs: font sizes kept.
    parsetta::TConvertOptions options;
    // Font 3 has a size, so without this its size tag would be missing and the bytes would differ
    // from InMemory's.
    options.FontSizes = true;
    std::string output;
    EXPECT_EQ(parsetta::ConvertFileToSink(job, options,
                                          [&](std::string_view bytes) {
                                              output.append(bytes);
                                              return true;
                                          })
                  .Outcome,
              parsetta::TOutcome::Done);
    EXPECT_EQ(output, InMemory(document, Template));
    // The job names letter.html as its output, yet no such file may appear, not even an empty one.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));

    // A refusing sink gives the same outcome as an output file that cannot be written.
    EXPECT_EQ(
        parsetta::ConvertFileToSink(job, options, [](std::string_view) { return false; }).Outcome,
        parsetta::TOutcome::OutWriteFailed);
    // An exception from the sink must not leave ConvertFileToSink; it turns into the Unexpected
    // outcome. The lambda spells out its bool result because a body that only throws would be
    // deduced as void.
    EXPECT_EQ(
        parsetta::ConvertFileToSink(
            job, options, [](std::string_view) -> bool { throw std::runtime_error("sink failed"); })
            .Outcome,
        parsetta::TOutcome::Unexpected);
}

TEST(ConvertFile, TakesTheTemplateFromMemoryWhenGiven) {
    TTempDir dir;
    const std::string document = Letter();
    // The template path names no file, so Done is possible only if the text held in memory is used
    // instead.
    parsetta::TFileJob job{dir.Write("letter.trd", document), dir.Path("missing.htm"),
                           std::string(Template), dir.Path("letter.html")};
    parsetta::TConvertOptions options;
    options.FontSizes = true;
    EXPECT_EQ(parsetta::ConvertFile(job, options).Outcome, parsetta::TOutcome::Done);
    EXPECT_EQ(ReadFileBytes(dir.Path("letter.html")), InMemory(document, Template));

    // With the text gone the same job falls back to the path, and the missing file now makes it
    // fail.
    job.TemplateText.reset();
    EXPECT_EQ(parsetta::ConvertFile(job, options).Outcome, parsetta::TOutcome::HtmOpenFailed);
}

// A failed job leaves an earlier output exactly as it was and no file of its own behind.
TEST(Convert, FailuresKeepTheEarlierOutput) {
    // The cases also fix which failure wins. A missing or unusable document is reported alone,
    // even when the template is missing too. The template's own faults show only with a good
    // document, and an ordinary "<!-- farsi -->" comment does not count as the marker.
    const struct {
        const char* Name;
        std::optional<std::string> Document; // none: the file is missing
        std::optional<std::string> Template;
        std::string Status;
    } cases[] = {
        {"missing document", std::nullopt, std::string(Template), "Failed to open TRD-file!\r\n"},
        {"missing document and template", std::nullopt, std::nullopt,
         "Failed to open TRD-file!\r\n"},
        {"empty document", "", std::string(Template), "Input file is not Tovarel file!"},
        {"no body, missing template", TrdBuilder().Markers().Bytes(), std::nullopt,
         "Input file is not Tovarel file!"},
        {"missing template", Letter(), std::nullopt, "Failed to open HTM-file!\r\n"},
        {"template without the marker", Letter(), "<html><!-- farsi --></html>",
         "HTM-file has no <!- farsi -> marker!\r\n"},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        // Grows with the files this case really writes, so the final comparison finds anything the
        // job left behind.
        std::vector<std::string> names = {"letter.html"};
        dir.Write("letter.html", "an earlier output");
        if (c.Document) {
            dir.Write("letter.trd", *c.Document);
            names.push_back("letter.trd");
        }
        if (c.Template) {
            dir.Write("page.htm", *c.Template);
            names.push_back("page.htm");
        }
        TConverter converter;
        converter.SetFiles(dir.Path("letter.trd"), dir.Path("page.htm"));
        // Every case fails before the output is replaced, so the earlier page must survive byte
        // for byte.
        EXPECT_EQ(converter.Convert(false), c.Status) << c.Name;
        EXPECT_EQ(ReadFileBytes(dir.Path("letter.html")), "an earlier output") << c.Name;
        std::sort(names.begin(), names.end());
        EXPECT_EQ(dir.Names(), names) << c.Name;
    }
}

TEST(Convert, ADocumentThatIsAFolderCannotBeOpened) {
    TTempDir dir;
    // The path exists but is a folder, which must give the same status as a missing file.
    fs::create_directory(dir.Path("letter.trd"));
    TConverter converter;
    converter.SetFiles(dir.Path("letter.trd"), dir.Write("page.htm", Template));
    EXPECT_EQ(converter.Convert(true), "Failed to open TRD-file!\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));
}

TEST(Convert, AnOutputThatCannotBeCreated) {
    TTempDir dir;
    // A regular file used below as if it were a folder, so nothing can be created under it.
    dir.Write("plain-file", "");
    // A folder that holds the output's own name, so a finished page cannot be renamed onto it.
    fs::create_directory(dir.Path("letter.html"));
    const std::string document = dir.Write("letter.trd", Letter());
    const std::string templatePath = dir.Write("page.htm", Template);
    // When the template and the output both fail, the two messages are joined, template first; the
    // job therefore still has to try the output after the template has failed.
    const struct {
        const char* Name;
        std::string OutFile;
        std::string TemplateFile;
        std::string Status;
    } cases[] = {
        {"folder under a regular file", dir.Path("plain-file/letter.html"), templatePath,
         "Failed to open OUT-file!\r\n"},
        {"output names a folder", dir.Path("letter.html"), templatePath,
         "Failed to open OUT-file!\r\n"},
        {"template missing too", dir.Path("plain-file/letter.html"), dir.Path("missing.htm"),
         "Failed to open HTM-file!\r\nFailed to open OUT-file!\r\n"},
    };
    for (const auto& c : cases) {
        TConverter converter;
        converter.SetFiles(document, c.TemplateFile);
        // Set after SetFiles, which would otherwise overwrite it with the path derived from the
        // document.
        converter.OutFile = c.OutFile;
        EXPECT_EQ(converter.Convert(true), c.Status) << c.Name;
        EXPECT_EQ(dir.Names(),
                  (std::vector<std::string>{"letter.html", "letter.trd", "page.htm", "plain-file"}))
            << c.Name;
        // The folder must stay empty too: the page may neither be moved into it nor leave a
        // temporary file there.
        EXPECT_TRUE(fs::is_empty(dir.Path("letter.html"))) << c.Name;
    }
}

TEST(Convert, RefusesAnOutputThatWouldReplaceAnInput) {
    TTempDir dir;
    const std::string document = Letter();
    const std::string templateText(Template);
    dir.Write("letter.trd", document);
    // SetFiles derives "page.html" from this very name, so document and output are one path.
    dir.Write("page.html", document);       // a document whose own name ends in ".html"
    dir.Write("letter.html", templateText); // a template where the output would go
    // The link's name differs from letter.html, so comparing path strings alone would miss that
    // the output is the template.
    fs::create_symlink(dir.Path("letter.html"), dir.Path("link.htm"));
    dir.Write("other.trd", document);
    // Both names lead to the same file and neither is a link to the other, so resolving symbolic
    // links would not reveal it; the files' identity has to be compared.
    fs::create_hard_link(dir.Path("other.trd"), dir.Path("other.html"));
    // Each output path is the one SetFiles derives. In the first and last case link.htm is just a
    // usable template, so the clash is with the document alone.
    const struct {
        const char* Name;
        std::string DocFile;
        std::string TemplateFile;
    } cases[] = {
        {"output is the document", dir.Path("page.html"), dir.Path("link.htm")},
        {"output is the template", dir.Path("letter.trd"), dir.Path("letter.html")},
        {"output is the template through a link", dir.Path("letter.trd"), dir.Path("link.htm")},
        {"output is the document through a hard link", dir.Path("other.trd"), dir.Path("link.htm")},
    };
    // Taken once before the loop, because every case is refused and the folder must stay the same
    // throughout.
    const auto names = dir.Names();
    for (const auto& c : cases) {
        TConverter converter;
        converter.SetFiles(c.DocFile, c.TemplateFile);
        EXPECT_EQ(converter.Convert(true), "OUT-file would replace an input file!\r\n") << c.Name;
        // All the inputs are read again after each case, since a write through one name would show
        // up under the other name of a linked file.
        EXPECT_EQ(ReadFileBytes(dir.Path("letter.trd")), document) << c.Name;
        EXPECT_EQ(ReadFileBytes(dir.Path("page.html")), document) << c.Name;
        EXPECT_EQ(ReadFileBytes(dir.Path("letter.html")), templateText) << c.Name;
        EXPECT_EQ(ReadFileBytes(dir.Path("other.trd")), document) << c.Name;
        EXPECT_EQ(dir.Names(), names) << c.Name;
    }
}

TEST(Convert, RefusesADocumentTooLargeForItsPositions) {
    TTempDir dir;
    // A sparse file: the size is what counts, and it takes no room on the disk.
    const std::string document = dir.Write("huge.trd", Letter());
    // Growing the file keeps Letter's bytes at its start, so the header is still valid and only
    // the size can cause the refusal. The bound is exclusive: a file of exactly MaxDocumentSize
    // bytes is already too large.
    fs::resize_file(document, TConverter::MaxDocumentSize);
    dir.Write("huge.html", "an earlier output");
    TConverter converter;
    converter.SetFiles(document, dir.Write("page.htm", Template));
    EXPECT_EQ(converter.Convert(true), "TRD-file is too large!\r\n");
    EXPECT_EQ(ReadFileBytes(dir.Path("huge.html")), "an earlier output");
    // That is 2^31 - 2, one less than the largest signed 32-bit value.
    EXPECT_EQ(TConverter::MaxDocumentSize, 2147483646);
}

} // namespace
