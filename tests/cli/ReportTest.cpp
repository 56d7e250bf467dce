// --report FILE: the record of a run, one line per document in the order of the documents.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "TrdBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every kind of record: converted, cut short, not a document, empty, missing, an output that an
// earlier document writes, and a name that is not UTF-8.
class Trd2HtmlReport : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"arc/b", "x"}) {
            fs::create_directories(Dir.Path(folder));
        }
        Dir.Write("arc/a.trd", Whole);
        Dir.Write("arc/b/cut.trd", CutShort);
        Dir.Write("arc/b/bad.trd", "not a document");
        Dir.Write("arc/b/empty.trd", "");
        Dir.Write("arc/caf\xE9.trd", Whole);
        Dir.Write("x/a.trd", Whole);
    }

    std::vector<std::string> Args(const std::string& report) const {
        return {"-q", "-j", "8", "-d", "out", "--report", report, "arc", "missing.trd", "x/a.trd"};
    }

    std::string Size(const std::string& path) const {
        return std::to_string(fs::file_size(Dir.Path(path)));
    }

    TTempDir Dir;
    const std::string Whole = MakeDocument(1);
    const std::string CutShort = TrdBuilder().Header().Farsi("سلام").TakeBytes();
};

TEST_F(Trd2HtmlReport, JsonLinesHoldEveryDocumentInOrder) {
    const TProcessResult run = RunTrd2Html(Args("run.jsonl"), Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    const std::string whole = std::to_string(Whole.size());
    const std::string cut = std::to_string(CutShort.size());
    EXPECT_EQ(
        ReadFileBytes(Dir.Path("run.jsonl")),
        "{\"document\": \"arc/a.trd\", \"output\": \"out/a.html\", \"outcome\": \"DONE\", "
        "\"status\": \"   DONE!\", \"cut_short\": false, \"detail\": \"\", \"input_bytes\": " +
            whole + ", \"output_bytes\": " + Size("out/a.html") +
            "}\n"
            "{\"document\": \"arc/b/bad.trd\", \"output\": null, \"outcome\": \"NOT_TOVAREL\", "
            "\"status\": \"Input file is not Tovarel file!\", \"cut_short\": false, \"detail\": "
            "\"\", \"input_bytes\": 14, \"output_bytes\": null}\n"
            "{\"document\": \"arc/b/cut.trd\", \"output\": \"out/b/cut.html\", \"outcome\": "
            "\"DONE\", \"status\": \"   DONE!\", \"cut_short\": true, \"detail\": \"\", "
            "\"input_bytes\": " +
            cut + ", \"output_bytes\": " + Size("out/b/cut.html") +
            "}\n"
            "{\"document\": \"arc/b/empty.trd\", \"output\": null, \"outcome\": \"NOT_TOVAREL\", "
            "\"status\": \"Input file is not Tovarel file!\", \"cut_short\": false, \"detail\": "
            "\"empty file\", \"input_bytes\": 0, \"output_bytes\": null}\n"
            // Each byte that is not UTF-8 as Python's surrogateescape reads it.
            "{\"document\": \"arc/caf\\udce9.trd\", \"output\": \"out/caf\\udce9.html\", "
            "\"outcome\": \"DONE\", \"status\": \"   DONE!\", \"cut_short\": false, \"detail\": "
            "\"\", \"input_bytes\": " +
            whole + ", \"output_bytes\": " + Size("out/caf\xE9.html") +
            "}\n"
            "{\"document\": \"missing.trd\", \"output\": null, \"outcome\": \"TRD_OPEN_FAILED\", "
            "\"status\": \"Failed to open TRD-file!\\r\\n\", \"cut_short\": false, \"detail\": "
            "\"no such file\", \"input_bytes\": null, \"output_bytes\": null}\n"
            "{\"document\": \"x/a.trd\", \"output\": null, \"outcome\": \"REPLACES_INPUT\", "
            "\"status\": \"OUT-file would replace an input file!\\r\\n\", \"cut_short\": false, "
            "\"detail\": \"out/a.html is already the output of arc/a.trd\", \"input_bytes\": "
            "null, \"output_bytes\": null}\n");
    // The same outcomes as standard error, which names the failures.
    EXPECT_EQ(run.Err,
              "trd2html: arc/b/bad.trd: Input file is not Tovarel file!\n"
              "trd2html: warning: arc/b/cut.trd: the document was cut short; its last paragraph "
              "ends where the file ends\n"
              "trd2html: arc/b/empty.trd: Input file is not Tovarel file! (empty file)\n"
              "trd2html: missing.trd: Failed to open TRD-file! (no such file)\n"
              "trd2html: x/a.trd: out/a.html is already the output of arc/a.trd\n");
}

// RFC 4180 for a spreadsheet: a header, CR LF, quoted fields where they hold a comma, a quote
// or a line end, and valid UTF-8 (a byte that is not UTF-8 as U+FFFD).
TEST_F(Trd2HtmlReport, CsvOpensInASpreadsheet) {
    const TProcessResult run = RunTrd2Html(Args("RUN.CSV"), Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    const std::string whole = std::to_string(Whole.size());
    EXPECT_EQ(ReadFileBytes(Dir.Path("RUN.CSV")),
              "document,output,outcome,status,cut_short,detail,input_bytes,output_bytes\r\n"
              "arc/a.trd,out/a.html,DONE,   DONE!,false,," +
                  whole + "," + Size("out/a.html") +
                  "\r\n"
                  "arc/b/bad.trd,,NOT_TOVAREL,Input file is not Tovarel file!,false,,14,\r\n"
                  "arc/b/cut.trd,out/b/cut.html,DONE,   DONE!,true,," +
                  std::to_string(CutShort.size()) + "," + Size("out/b/cut.html") +
                  "\r\n"
                  "arc/b/empty.trd,,NOT_TOVAREL,Input file is not Tovarel file!,false,empty "
                  "file,0,\r\n"
                  "arc/caf\xEF\xBF\xBD.trd,out/caf\xEF\xBF\xBD.html,DONE,   DONE!,false,," +
                  whole + "," + Size("out/caf\xE9.html") +
                  "\r\n"
                  "missing.trd,,TRD_OPEN_FAILED,\"Failed to open TRD-file!\r\n\",false,no such "
                  "file,,\r\n"
                  "x/a.trd,,REPLACES_INPUT,\"OUT-file would replace an input file!\r\n\",false,"
                  "out/a.html is already the output of arc/a.trd,,\r\n");
}

// A run without failures ends as it does without a report; the report replaces an earlier one
// whole.
TEST_F(Trd2HtmlReport, RunWithoutFailuresEndsAsToday) {
    Dir.Write("run.json", "an earlier report that is longer than the new one will be, by far");
    const TProcessResult plain = RunTrd2Html({"-q", "arc/a.trd"}, Dir.Path(""));
    const TProcessResult reported =
        RunTrd2Html({"-q", "--report", "run.json", "arc/a.trd"}, Dir.Path(""));

    EXPECT_EQ(reported.ExitStatus, 0);
    EXPECT_EQ(reported.Err, plain.Err);
    EXPECT_EQ(ReadFileBytes(Dir.Path("run.json")),
              "{\"document\": \"arc/a.trd\", \"output\": \"arc/a.html\", \"outcome\": \"DONE\", "
              "\"status\": \"   DONE!\", \"cut_short\": false, \"detail\": \"\", "
              "\"input_bytes\": " +
                  std::to_string(Whole.size()) + ", \"output_bytes\": " + Size("arc/a.html") +
                  "}\n");

    // A report that cannot be written is said, and the run fails.
    const TProcessResult unwritten =
        RunTrd2Html({"-q", "--report", "nowhere/run.csv", "arc/a.trd"}, Dir.Path(""));
    EXPECT_EQ(unwritten.ExitStatus, 1);
    EXPECT_EQ(unwritten.Err, "trd2html: nowhere/run.csv: cannot write the report\n");
}

} // namespace
