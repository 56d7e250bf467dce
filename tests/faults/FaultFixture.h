// A folder with a document, a template and the output of an earlier conversion, for tests
// that make a job fail and then check that nothing of the earlier output was lost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "EngineTestSupport.h"

// A document of `paragraphs` numbered paragraphs of Farsi text, about 100 bytes of output each.
std::string NumberedDocument(int paragraphs);

class TFaultFolder {
    // First, so that it exists before the paths into it are formed.
    TTempDir Dir;

public:
    // The document holds `paragraphs` numbered paragraphs of Farsi text (about 100 bytes of
    // output each). The folder and its files are open to every user for reading, so that an
    // unprivileged child can read them, but only their owner may write.
    explicit TFaultFolder(int paragraphs = 3);

    std::string Folder() const { return Dir.Path(""); }
    std::string Path(const std::string& name) const { return Dir.Path(name); }
    std::vector<std::string> Names() const { return Dir.Names(); }
    void Write(const std::string& name, std::string_view bytes) const { Dir.Write(name, bytes); }

    const std::string DocPath;
    const std::string TemplatePath;
    // Where the engine puts the document's HTML; it holds `PreviousOutput` at the start.
    const std::string OutPath;
    static const std::string PreviousOutput;

    const std::string& Document() const { return DocumentBytes; }
    // The bytes that a successful conversion of the document writes.
    std::string ExpectedOutput(bool numberParagraphs) const;

    // The folder holds exactly the document, the template and the earlier output, unchanged.
    void ExpectUntouched() const;

private:
    std::string DocumentBytes;
    std::string TemplateBytes;
};

// The command-line converter built with these tests.
inline const std::string Trd2Html = TRD2HTML_PATH;

// A converter set up for the folder's document and template; `Convert` runs the file job.
TConverter FolderConverter(const TFaultFolder& folder);

// trd2html reported that `document` failed with the engine's `status`: exit status 1, and
// standard error names both.
void ExpectDocumentFailed(const TProgramResult& result, const std::string& document,
                          std::string_view status);

// Converting the folder's document into `outFile`, with the engine and with trd2html, fails
// with `status` and leaves the folder untouched.
void ExpectOutputRefused(const TFaultFolder& folder, const std::string& outFile,
                         std::string_view status);
