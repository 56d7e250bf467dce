// Helpers shared by the engine's tests: documents held so that the sanitizer build sees any
// read past their end, in-memory jobs, and temporary folders with real files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <parsetta/Converter.h>

// A copy of `bytes` in a heap block of exactly their size: unlike a std::string, nothing
// follows the last byte, so a read past the end is a sanitizer report, not a quiet 0.
class TExactBytes {
public:
    explicit TExactBytes(std::string_view bytes);
    std::string_view View() const { return {Block.get(), Size}; }

private:
    std::unique_ptr<char[]> Block;
    std::size_t Size;
};

// The bytes written as hexadecimal pairs, spaces and "|" between them ignored: "1B 43 | 00 06".
std::string HexBytes(std::string_view hex);

// A converter with a document loaded by `LoadDocument`, for calling one operation at a time.
struct TLoadedConverter {
    explicit TLoadedConverter(std::string_view document);

    TExactBytes Document;
    TConverter Converter;
    std::string LoadStatus;
};

// Sets entry `number` of the converter's style-tag table.
void SetFontTag(TConverter& converter, int number, std::string_view open, std::string_view close);

// Reads paragraphs from `Pos` on until `ReadParagraph` says the document has ended.
std::vector<std::string> ReadAllParagraphs(TConverter& converter);

// The status and the output bytes of a job run in memory.
struct TJobResult {
    std::string Status;
    std::string Output;
};
TJobResult ConvertInMemory(TConverter& converter, std::string_view document,
                           std::string_view templateText, bool numberParagraphs);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string Path(std::string_view name) const;
    // Writes `bytes` to the file `name` in this folder and gives its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // The names of the entries of this folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path Root;
};

// The whole content of a file; throws when it cannot be read.
std::string ReadFileBytes(const std::string& path);
