// Folders on the command line: every document of a tree, mirrored under -d, in a fixed order,
// with the folders that give nothing named.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include <parsetta/BuiltInPage.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Holds no header end pair, so no converter accepts it.
constexpr std::string_view NotADocument = "\x1B"
                                          "C just some text, not a document\n";

// Writes each file into `dir`, with the folders above it.
void WriteTree(const TTempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories(fs::path(dir.Path(name)).parent_path());
        dir.Write(name, bytes);
    }
}

// The regular files below `root`, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct TTreeCase {
    const char* Name;
    std::vector<std::string> Args;
    // Where the pages land, and their extension.
    const char* PagesIn;
    parsetta::TOutputFormat Format;

    friend void PrintTo(const TTreeCase& tree, std::ostream* out) { *out << tree.Name; }
};

// An archive as it comes from DOS and later copies: names in capitals and mixed cases, a
// Persian folder, two letter.trd in different folders, a folder whose name looks like a
// document's, a file that is no document, links to documents, and links to folders (one of
// them back up the tree) that are not followed.
class Trd2HtmlFolderTree : public testing::TestWithParam<TTreeCase> {
protected:
    void SetUp() override {
        const std::pair<const char*, const char*> documents[] = {
            {"LETTERS/1370/NOWRUZ.TRD", "LETTERS/1370/NOWRUZ"},
            {"a.Trd", "a"},
            {"b.trd", "b"},
            {"LETTERS/letter.trd", "LETTERS/letter"},
            {"نامه‌ها/letter.trd", "نامه‌ها/letter"},
            {"old.trd/inside.trd", "old.trd/inside"},
        };
        int variant = 0;
        for (const auto& [document, page] : documents) {
            Pages[page] = MakeDocument(++variant);
            WriteTree(Dir, {{"archive/" + std::string(document), Pages[page]}});
        }
        WriteTree(Dir, {{"archive/notes.txt", "not a document"},
                        {"archive/b.trd.bak", std::string(NotADocument)},
                        {"elsewhere/outside.trd", MakeDocument(9)}});
        fs::create_symlink("b.trd", Dir.Path("archive/alias.trd"));
        Pages["alias"] = Pages["b"];
        fs::create_symlink("missing.trd", Dir.Path("archive/gone.trd"));
        fs::create_directory_symlink("..", Dir.Path("archive/LETTERS/up"));
        fs::create_directory_symlink("../elsewhere", Dir.Path("archive/away"));
        fs::create_directory_symlink("archive", Dir.Path("archive-link"));
    }

    TTempDir Dir;
    // Each page's name below the folder of the pages, without its extension: its document.
    std::map<std::string, std::string> Pages;
};

TEST_P(Trd2HtmlFolderTree, EveryDocumentOfTheTreeGetsItsOwnPage) {
    const TTreeCase& tree = GetParam();
    const bool text = tree.Format == parsetta::TOutputFormat::Text;

    const TProcessResult run = RunTrd2Html(tree.Args, Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Err.rfind("trd2html: 7 converted, 0 failed in ", 0), 0u) << run.Err;
    std::vector<std::string> expected;
    TEngineOptions options;
    options.Format = tree.Format;
    const std::string templateText = text ? "" : std::string(parsetta::BuiltInPage());
    for (const auto& [page, document] : Pages) {
        expected.push_back(page + (text ? ".txt" : ".html"));
        EXPECT_EQ(ReadFileBytes(Dir.Path(tree.PagesIn + expected.back())),
                  EngineOutput(document, templateText, options))
            << expected.back();
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> written = FilesBelow(Dir.Path(tree.PagesIn));
    if (tree.PagesIn == std::string("archive/")) {
        std::erase_if(written, [text](const std::string& name) {
            return !name.ends_with(text ? ".txt" : ".html");
        });
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(FilesBelow(Dir.Path("elsewhere")), std::vector<std::string>{"outside.trd"});
}

INSTANTIATE_TEST_SUITE_P(All, Trd2HtmlFolderTree,
                         testing::Values(TTreeCase{"mirrored_under_the_output_folder",
                                                   {"-d", "out", "archive"},
                                                   "out/",
                                                   parsetta::TOutputFormat::Html},
                                         TTreeCase{"text_mirrored_the_same_way",
                                                   {"--to", "text", "-d", "out", "archive/"},
                                                   "out/",
                                                   parsetta::TOutputFormat::Text},
                                         TTreeCase{"next_to_each_document",
                                                   {"-j", "1", "archive"},
                                                   "archive/",
                                                   parsetta::TOutputFormat::Html},
                                         TTreeCase{"through_a_link_to_the_folder",
                                                   {"-d", "out", "archive-link"},
                                                   "out/",
                                                   parsetta::TOutputFormat::Html}),
                         [](const testing::TestParamInfo<TTreeCase>& info) {
                             return info.param.Name;
                         });

// Sorted by the bytes of the names within each folder, a subfolder's documents in its place:
// capitals before small letters, UTF-8 after ASCII. One job reports in that order.
TEST(Trd2HtmlFolder, DocumentsComeInTheOrderOfTheirNames) {
    TTempDir dir;
    for (const char* name : {"z.trd", "ä.trd", "m/z.trd", "b.trd", "m/a.trd", "B.trd", "a.trd"}) {
        WriteTree(dir, {{"tree/" + std::string(name), std::string(NotADocument)}});
    }

    const TProcessResult run = RunTrd2Html({"-q", "-j", "1", "tree"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    std::string expected;
    for (const char* name : {"B.trd", "a.trd", "b.trd", "m/a.trd", "m/z.trd", "z.trd", "ä.trd"}) {
        expected += "trd2html: tree/" + std::string(name) + ": Input file is not Tovarel file!\n";
    }
    EXPECT_EQ(run.Err, expected);
}

// A document and a folder on one command line: the tree is mirrored, and where a page of the
// tree is the named document's page, the first one keeps it.
TEST(Trd2HtmlFolder, DocumentsAndFoldersMixWithTheCollisionRuleKept) {
    TTempDir dir;
    const std::string named = MakeDocument(1);
    const std::string deeper = MakeDocument(3);
    WriteTree(dir, {{"other/letter.trd", named},
                    {"archive/letter.trd", MakeDocument(2)},
                    {"archive/sub/letter.trd", deeper}});
    const std::string page(parsetta::BuiltInPage());

    const TProcessResult run =
        RunTrd2Html({"-q", "-d", "out", "other/letter.trd", "archive"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "trd2html: " + MadePath("archive/letter.trd") + ": " +
                           MadePath("out/letter.html") +
                           " is already the output of other/letter.trd\n");
    EXPECT_EQ(ReadFileBytes(dir.Path("out/letter.html")), EngineOutput(named, page, {}));
    EXPECT_EQ(ReadFileBytes(dir.Path("out/sub/letter.html")), EngineOutput(deeper, page, {}));
}

// Thousands of arguments, which are looked at by several threads at once, with folders among
// them early, in the middle and last: each stands where it was named, as the collision rule
// and the order of the lines show.
TEST(Trd2HtmlFolder, FoldersAmongThousandsOfDocumentsKeepTheirPlaces) {
    TTempDir dir;
    const std::string document = MakeDocument(1);
    WriteTree(dir, {{"y/first.trd", document},
                    {"archive/letter.trd", document},
                    {"x/letter.trd", document},
                    {"late/first.trd", document}});
    fs::create_directory(dir.Path("empty"));
    std::vector<std::string> args = {"-q", "-j", "4", "-d", "out"};
    const std::map<std::size_t, std::string> placed = {{3, "y/first.trd"},
                                                       {100, "archive"},
                                                       {700, "x/letter.trd"},
                                                       {900, "empty"},
                                                       {1199, "late"}};
    for (std::size_t i = 0; i < 1200; ++i) {
        if (const auto named = placed.find(i); named != placed.end()) {
            args.push_back(named->second);
        } else {
            args.push_back("doc" + std::to_string(i) + ".trd");
            dir.Write(args.back(), document);
        }
    }

    const TProcessResult run = RunTrd2Html(args, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "trd2html: empty: no .trd documents in this folder\n"
                       "trd2html: x/letter.trd: " +
                           MadePath("out/letter.html") + " is already the output of " +
                           MadePath("archive/letter.trd") +
                           "\ntrd2html: " + MadePath("late/first.trd") + ": " +
                           MadePath("out/first.html") + " is already the output of y/first.trd\n");
    EXPECT_EQ(FilesBelow(dir.Path("out")).size(), 1197u);
}

// A folder that cannot be read is named and the rest of the tree is converted; named itself,
// it gives that line alone.
TEST(Trd2HtmlFolder, UnreadableFolderIsNamedAndTheRestConverted) {
    TTempDir dir;
    WriteTree(dir, {{"arc/ok/a.trd", MakeDocument(1)},
                    {"arc/locked/b.trd", MakeDocument(2)},
                    {"arc/z.trd", MakeDocument(3)}});
    fs::permissions(dir.Path(""), fs::perms::all);
    fs::permissions(dir.Path("arc/locked"), fs::perms::none);

    const TProcessResult tree = RunTrd2HtmlUnprivileged({"-d", "out", "arc"}, dir.Path(""));
    const TProcessResult alone = RunTrd2HtmlUnprivileged({"arc/locked"}, dir.Path(""));
    fs::permissions(dir.Path("arc/locked"), fs::perms::owner_all);

    const std::string line = "trd2html: arc/locked: cannot read the folder (Permission denied)\n";
    EXPECT_EQ(tree.ExitStatus, 1);
    EXPECT_EQ(tree.Err.rfind(line + "trd2html: 2 converted, 0 failed in ", 0), 0u) << tree.Err;
    EXPECT_EQ(FilesBelow(dir.Path("out")), (std::vector<std::string>{"ok/a.html", "z.html"}));
    EXPECT_EQ(alone.ExitStatus, 1);
    EXPECT_EQ(alone.Err.rfind(line + "trd2html: 0 converted, 0 failed in ", 0), 0u) << alone.Err;
}

// Not one document in the tree (a link to a folder of documents does not count): the folder is
// named, escaped, and the exit status says that something was missed.
TEST(Trd2HtmlFolder, FolderWithoutDocumentsIsNamed) {
    TTempDir dir;
    fs::create_directories(dir.Path("empty\nfolder/sub"));
    WriteTree(dir,
              {{"docs/a.trd", MakeDocument(1)}, {"empty\nfolder/notes.txt", "not a document"}});
    fs::create_directory_symlink("../docs", dir.Path("empty\nfolder/away"));

    const TProcessResult run = RunTrd2Html({"docs/a.trd", "empty\nfolder"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err.rfind("trd2html: empty\\nfolder: no .trd documents in this folder\n"
                            "trd2html: 1 converted, 0 failed in ",
                            0),
              0u)
        << run.Err;
    EXPECT_TRUE(fs::exists(dir.Path("docs/a.html")));
}

// A folder below -d that cannot be made (a file has its name): said once, and its documents
// fail while the others are converted.
TEST(Trd2HtmlFolder, MirroredFolderThatCannotBeMadeFailsItsDocuments) {
    TTempDir dir;
    WriteTree(dir, {{"arc/a.trd", MakeDocument(1)},
                    {"arc/sub/b.trd", MakeDocument(2)},
                    {"out/sub", "an earlier file"}});

    const TProcessResult run = RunTrd2Html({"-q", "-d", "out", "arc"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "trd2html: cannot create output folder " + MadePath("out/sub") +
                           ": it is not a folder\ntrd2html: " + MadePath("arc/sub/b.trd") +
                           ": Failed to open OUT-file! (cannot create " +
                           MadePath("out/sub/b.html") + ": no such folder)\n");
    EXPECT_EQ(ReadFileBytes(dir.Path("out/sub")), "an earlier file");
    EXPECT_TRUE(fs::exists(dir.Path("out/a.html")));
}

// The bar counts the documents found in the trees, not the arguments.
TEST(Trd2HtmlFolder, ProgressBarCountsTheDocumentsFound) {
    TTempDir dir;
    for (const char* name : {"tree/a.trd", "tree/sub/b.trd", "tree/sub/c.TRD"}) {
        WriteTree(dir, {{name, MakeDocument(1)}});
    }

    const TProcessResult run = RunTrd2HtmlOnTerminal({"tree"}, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out.rfind("\r[..............................] 0/3", 0), 0u) << run.Out;
}

} // namespace

namespace {

// Output folders are made as their first page is written: a folder whose documents all fail,
// and a run that converts nothing, leave none behind.
TEST(Trd2HtmlFolder, OutputFoldersAreMadeOnlyForPages) {
    TTempDir dir;
    WriteTree(dir, {{"arc/a.trd", MakeDocument(1)},
                    {"arc/broken/b.trd", "not a document"},
                    {"arc/deep/er/c.trd", MakeDocument(2)}});

    const TProcessResult run = RunTrd2Html({"-q", "-d", "out/html", "arc"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_TRUE(fs::exists(dir.Path("out/html/a.html")));
    EXPECT_TRUE(fs::exists(dir.Path("out/html/deep/er/c.html")));
    EXPECT_FALSE(fs::exists(dir.Path("out/html/broken")));

    const TProcessResult none = RunTrd2Html({"-q", "-d", "none", "arc/broken"}, dir.Path(""));
    EXPECT_EQ(none.ExitStatus, 1);
    EXPECT_FALSE(fs::exists(dir.Path("none")));
}

} // namespace
