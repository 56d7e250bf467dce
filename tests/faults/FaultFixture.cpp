/*
 * Builds a temporary folder with a document, a template and an earlier output, and checks what
 * conversions do to it. The fixture keeps the bytes it wrote, which serve both as input for the
 * expected output and as the reference for unchanged files. The helpers at the end run the engine
 * in this process and the command-line program as a child, against the same folder.
 */
#include "FaultFixture.h"
#include "StatusTexts.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "TrdBuilder.h"
#include <parsetta/Text.h>

std::string NumberedDocument(int paragraphs) {
    TrdBuilder builder;
    builder.Markers().Font(700, TrdStyle::Bold).HeaderEnd();
    // Numbers start at 0, so 3 paragraphs carry 0, 1 and 2. The differing numbers make a lost or
    // repeated paragraph visible in the output.
    for (int i = 0; i < paragraphs; ++i) {
        builder.FontCode(TrdBuilder::FirstFontNumber)
            .Farsi("سند شماره ")
            .Digits(std::to_string(i))
            .Farsi(" از بایگانی قدیمی")
            .EndParagraph();
    }
    return builder.End().TakeBytes();
}

namespace {

void OpenToReaders(const std::string& path, std::filesystem::perms perms) {
    // Replacing sets exactly these bits, whatever the umask left when the file was created.
    std::filesystem::permissions(path, perms, std::filesystem::perm_options::replace);
}

constexpr auto ReadableFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;
// Files get 0644 and the folder 0755: without the execute bits another user could not reach the
// files inside by path.
constexpr auto ReadableFolder = ReadableFile | std::filesystem::perms::owner_exec |
                                std::filesystem::perms::group_exec |
                                std::filesystem::perms::others_exec;

} // namespace

const std::string TFaultFolder::PreviousOutput =
    "<html>the output of an earlier conversion</html>\n";

TFaultFolder::TFaultFolder(int paragraphs)
    : DocPath(Dir.Path("doc.trd")), TemplatePath(Dir.Path("page.htm")),
      OutPath(Dir.Path("doc.html")), DocumentBytes(NumberedDocument(paragraphs)),
      TemplateBytes("<html><body>\r\n<!- farsi ->\r\n</body></html>\r\n") {
    Dir.Write("doc.trd", DocumentBytes);
    Dir.Write("page.htm", TemplateBytes);
    Dir.Write("doc.html", PreviousOutput);
    OpenToReaders(Folder(), ReadableFolder);
    for (const std::string& path : {DocPath, TemplatePath, OutPath}) {
        OpenToReaders(path, ReadableFile);
    }
}

std::string TFaultFolder::ExpectedOutput(bool numberParagraphs) const {
    TConverter converter;
    // Works from the bytes in memory, not from the folder's files.
    const TJobResult result =
        ConvertInMemory(converter, DocumentBytes, TemplateBytes, numberParagraphs);
    EXPECT_EQ(result.Status, Status::Done);
    return result.Output;
}

void TFaultFolder::ExpectUntouched() const {
    // The whole list is compared, in this order, so a leftover temporary file fails the check too.
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.html", "doc.trd", "page.htm"}));
    EXPECT_EQ(ReadFileBytes(OutPath), PreviousOutput);
    EXPECT_EQ(ReadFileBytes(DocPath), DocumentBytes);
    EXPECT_EQ(ReadFileBytes(TemplatePath), TemplateBytes);
}

TConverter FolderConverter(const TFaultFolder& folder) {
    TConverter converter;
    converter.SetFiles(folder.DocPath, folder.TemplatePath);
    return converter;
}

void ExpectDocumentFailed(const TProgramResult& result, const std::string& document,
                          std::string_view status) {
    // Status 1 comes from the program itself; a child that could not be set up or started exits
    // with 125.
    EXPECT_EQ(result.ExitCode, 1) << result.StandardError;
    EXPECT_NE(result.StandardError.find(document), std::string::npos) << result.StandardError;
    // The status may stand anywhere in the text, and its outer white space is ignored.
    EXPECT_NE(result.StandardError.find(parsetta::TrimText(status)), std::string::npos)
        << result.StandardError;
}

void ExpectOutputRefused(const TFaultFolder& folder, const std::string& outFile,
                         std::string_view status) {
    TConverter converter = FolderConverter(folder);
    converter.OutFile = outFile;
    EXPECT_EQ(converter.Convert(true), status);
    // Checked after each of the two runs, so that a damaged folder points to the run that caused
    // it.
    folder.ExpectUntouched();

    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, "-o", outFile, folder.DocPath});
    ExpectDocumentFailed(cli, folder.DocPath, status);
    folder.ExpectUntouched();
}
