// An output path that names one of the job's inputs, by any spelling or link: the job refuses
// before it writes anything, and the input survives.
#include "StatusTexts.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

struct TInputAsOutput {
    const char* Name;
    // The output path to use; may make links in `elsewhere`.
    std::function<std::string(const TFaultFolder&, const TTempDir&)> OutFile;
};

const TInputAsOutput InputsAsOutputs[] = {
    {"the_document", [](const TFaultFolder& folder, const TTempDir&) { return folder.DocPath; }},
    {"the_template",
     [](const TFaultFolder& folder, const TTempDir&) { return folder.TemplatePath; }},
    {"the_document_spelt_otherwise",
     [](const TFaultFolder& folder, const TTempDir&) { return folder.Folder() + "./doc.trd"; }},
    {"a_symbolic_link_to_the_document",
     [](const TFaultFolder& folder, const TTempDir& elsewhere) {
         fs::create_symlink(folder.DocPath, elsewhere.Path("link.html"));
         return elsewhere.Path("link.html");
     }},
    {"a_hard_link_to_the_template",
     [](const TFaultFolder& folder, const TTempDir& elsewhere) {
         fs::create_hard_link(folder.TemplatePath, elsewhere.Path("hard.html"));
         return elsewhere.Path("hard.html");
     }},
};

class output_replacing_an_input : public testing::TestWithParam<TInputAsOutput> {};

TEST_P(output_replacing_an_input, is_refused_before_anything_is_written) {
    const TFaultFolder folder;
    const TTempDir elsewhere;
    const std::string outFile = GetParam().OutFile(folder, elsewhere);
    const std::vector<std::string> linksBefore = elsewhere.Names();
    ExpectOutputRefused(folder, outFile, Status::ReplacesInput);
    EXPECT_EQ(elsewhere.Names(), linksBefore);
}

INSTANTIATE_TEST_SUITE_P(, output_replacing_an_input, testing::ValuesIn(InputsAsOutputs),
                         [](const auto& info) { return std::string(info.param.Name); });

// The refusal comes before anything else about the output: in a folder where its user may make
// no file (the fixture's folder is root's), the page could not be created, yet the output that
// is the document is refused for what it is.
TEST(output_replacing_the_document, is_refused_as_such_where_no_page_could_be_made) {
    const TFaultFolder folder;
    const TProgramResult cli = RunProgram({Trd2Html, "-q", "-o", folder.DocPath, folder.DocPath},
                                          TChildLimits::AsNobody());
    ExpectDocumentFailed(cli, folder.DocPath, Status::ReplacesInput);
    folder.ExpectUntouched();
}

// A document whose own name ends in ".html" would become its own output.
TEST(default_output_name, would_replace_the_document_itself) {
    const TFaultFolder folder;
    const TTempDir elsewhere;
    const std::string document = elsewhere.Write("letter.html", folder.Document());

    TConverter converter;
    converter.SetFiles(document, folder.TemplatePath);
    EXPECT_EQ(converter.Convert(true), Status::ReplacesInput);

    const TProgramResult cli = RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, document});
    ExpectDocumentFailed(cli, document, Status::ReplacesInput);
    EXPECT_EQ(ReadFileBytes(document), folder.Document());
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"letter.html"});
}

} // namespace
