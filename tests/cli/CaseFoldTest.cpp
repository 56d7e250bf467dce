// Outputs whose names differ only in letter case, on a real FAT file system (an image made with
// mkfs.vfat and mounted with fusefat) where they are one file, and on the temporary folder's
// own file system where they are two.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include <parsetta/BuiltInPage.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A FAT file system mounted in a temporary folder for as long as the object lives.
class TFatFolder {
public:
    TFatFolder() {
        fs::create_directory(Dir.Path("fat"));
        const std::string image = Dir.Path("fat.img");
        if (std::system(("mkfs.vfat -C '" + image + "' 4096 >/dev/null 2>&1").c_str()) != 0) {
            Problem = "mkfs.vfat could not make an image (scripts/install-deps.sh installs "
                      "dosfstools)";
        } else if (std::system(
                       ("fusefat -o rw+ '" + image + "' '" + Dir.Path("fat") + "' >/dev/null 2>&1")
                           .c_str()) != 0) {
            Problem = "fusefat could not mount the image (scripts/install-deps.sh installs "
                      "fusefat; FUSE needs /dev/fuse)";
        } else {
            Mounted = true;
        }
    }
    ~TFatFolder() {
        if (Mounted) {
            [[maybe_unused]] const int status =
                std::system(("fusermount -u '" + Dir.Path("fat") + "'").c_str());
        }
    }
    TFatFolder(const TFatFolder&) = delete;
    TFatFolder& operator=(const TFatFolder&) = delete;

    // Empty when the file system is mounted; otherwise why not.
    std::string Problem;
    TTempDir Dir;

private:
    bool Mounted = false;
};

struct TCaseFoldCase {
    const char* Name;
    // Files written before the run, relative to the temporary folder ("fat/" is on FAT).
    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::string> Arguments;
    // What standard error says: "" when both convert.
    std::string Refusal;
    // Where the first document's page is, and the second's when it has one of its own.
    std::string FirstPage;
    std::string SecondPage = {};
};

void PrintTo(const TCaseFoldCase& c, std::ostream* out) {
    *out << c.Name;
}

class Trd2HtmlCaseFold : public testing::TestWithParam<TCaseFoldCase> {};

TEST_P(Trd2HtmlCaseFold, OneFileIsOneOutput) {
    const TCaseFoldCase& c = GetParam();
    const TFatFolder fat;
    if (!fat.Problem.empty()) {
        GTEST_SKIP() << fat.Problem;
    }
    const std::string first = MakeDocument(1);
    const std::string second = MakeDocument(2);
    for (std::size_t i = 0; i < c.Files.size(); ++i) {
        fs::create_directories(fs::path(fat.Dir.Path(c.Files[i].first)).parent_path());
        fat.Dir.Write(c.Files[i].first, i == 0 ? first : second);
    }

    const TProcessResult run = RunTrd2Html(c.Arguments, fat.Dir.Path(""));

    EXPECT_EQ(run.Err, c.Refusal);
    EXPECT_EQ(run.ExitStatus, c.Refusal.empty() ? 0 : 1) << run.Err;
    // The first document's page is never replaced by the second's.
    const std::string page(parsetta::BuiltInPage());
    EXPECT_EQ(ReadFileBytes(fat.Dir.Path(c.FirstPage)), EngineOutput(first, page, {}));
    if (!c.SecondPage.empty()) {
        EXPECT_EQ(ReadFileBytes(fat.Dir.Path(c.SecondPage)), EngineOutput(second, page, {}));
    }
}

// Each case's first file is the first document, the second (if any) the second.
INSTANTIATE_TEST_SUITE_P(
    All, Trd2HtmlCaseFold,
    testing::Values(TCaseFoldCase{"mirrored_folders_in_two_cases",
                                  {{"tree/A/x.trd", ""}, {"tree/a/x.trd", ""}},
                                  {"-q", "-d", "fat/out", "tree"},
                                  "trd2html: " + MadePath("tree/a/x.trd") + ": fat/out" +
                                      MadePath("/a/x.html") + " is already the output of " +
                                      MadePath("tree/A/x.trd") + "\n",
                                  "fat/out/A/x.html"},
                    TCaseFoldCase{"names_in_two_cases",
                                  {{"Letter.trd", ""}, {"letter.TRD", ""}},
                                  {"-q", "-d", "fat", "Letter.trd", "letter.TRD"},
                                  "trd2html: letter.TRD: fat" + MadePath("/letter.html") +
                                      " is already the output of Letter.trd\n",
                                  "fat/Letter.html"},
                    TCaseFoldCase{
                        "one_document_in_two_cases",
                        {{"fat/letter.trd", ""}},
                        {"-q", "fat/letter.trd", "fat/./letter.TRD"},
                        "trd2html: fat/./letter.TRD: fat/./letter.html is already the output of "
                        "fat/letter.trd\n",
                        "fat/letter.html"},
                    TCaseFoldCase{"two_cases_where_they_are_two_files",
                                  {{"Letter.trd", ""}, {"letter.TRD", ""}},
                                  {"-q", "-d", "out", "Letter.trd", "letter.TRD"},
                                  "",
                                  "out/Letter.html",
                                  "out/letter.html"}),
    [](const testing::TestParamInfo<TCaseFoldCase>& info) { return info.param.Name; });

} // namespace
