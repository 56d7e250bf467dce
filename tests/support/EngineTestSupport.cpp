/*
 * Implements the tools the engine's tests use to prepare input and collect results. Documents are
 * held in exact-size blocks and handed to a converter, either loaded for single steps or run as a
 * whole job in memory. Tests that need real files get a folder of their own that lives as long as
 * its TTempDir. Helpers report a wrong argument or a failed file operation by throwing, so a test
 * stops at the cause.
 */
#include "EngineTestSupport.h"

#include <parsetta/Utf8Path.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

// Empty input is fine: a block of zero bytes is allocated and the view has length 0.
TExactBytes::TExactBytes(std::string_view bytes)
    : Block(new char[bytes.size()]), Size(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), Block.get());
}

std::string HexBytes(std::string_view hex) {
    std::string bytes;
    std::string digits;
    for (const char c : hex) {
        if (c == ' ' || c == '|') {
            continue;
        }
        // Digits are paired in the order they come, so a separator may even stand inside a pair:
        // "1 B" gives the byte 1B.
        digits += c;
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    if (!digits.empty()) {
        throw std::invalid_argument("odd number of hex digits");
    }
    return bytes;
}

// Members are built in the order they are declared, so the bytes and the converter both exist when
// LoadDocument runs, and the bytes outlive the converter.
TLoadedConverter::TLoadedConverter(std::string_view document)
    : Document(document), LoadStatus(Converter.LoadDocument(Document.View())) {}

void SetFontTag(TConverter& converter, int number, std::string_view open, std::string_view close) {
    TFontTag& tag = converter.FontTags.at(number);
    // An equal length is refused too, which keeps room for a final NUL. The check comes before the
    // entry is reset, so refused tags leave it as it was.
    if (open.size() >= sizeof tag.Open || close.size() >= sizeof tag.Close) {
        throw std::invalid_argument("tag text too long");
    }
    tag = TFontTag{};
    std::copy(open.begin(), open.end(), tag.Open);
    std::copy(close.begin(), close.end(), tag.Close);
}

std::vector<std::string> ReadAllParagraphs(TConverter& converter) {
    std::vector<std::string> paragraphs;
    std::string text;
    while (converter.ReadParagraph(text)) {
        paragraphs.push_back(text);
        // Each paragraph moves the position on, so there are at most as many as bytes.
        if (paragraphs.size() > static_cast<std::size_t>(converter.DataSize)) {
            throw std::logic_error("ReadParagraph does not reach the end of the document");
        }
    }
    return paragraphs;
}

TJobResult ConvertInMemory(TConverter& converter, std::string_view document,
                           std::string_view templateText, bool numberParagraphs) {
    const TExactBytes bytes(document);
    TJobResult result;
    // The sink accepts each piece, and Output keeps what was delivered even when the status
    // reports a failure.
    result.Status = converter.ConvertBytes(bytes.View(), templateText, numberParagraphs,
                                           [&](std::string_view piece) {
                                               result.Output.append(piece);
                                               return true;
                                           });
    return result;
}

TTempDir::TTempDir() {
    // A fresh name, created exclusively: create_directory fails on a name that exists.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("parsetta-test-" + std::to_string(random()));
        // A folder that already exists gives false and another name is tried; other errors throw
        // at once.
        if (std::filesystem::create_directory(candidate)) {
            Root = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    // The error_code overload is used because an exception leaving a destructor would end the test
    // program.
    std::filesystem::remove_all(Root, ignored);
}

std::string TTempDir::Path(std::string_view name) const {
    // An empty name gives the folder itself.
    return parsetta::Utf8String(Root / parsetta::Utf8Path(name));
}

std::string TTempDir::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = Path(name);
    std::ofstream file(parsetta::Utf8Path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open, write or flush, since the stream keeps its error state.
    // Flushing also hands the bytes to the system before a program under test opens the file.
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

std::vector<std::string> TTempDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Root)) {
        names.push_back(parsetta::Utf8String(entry.path().filename()));
    }
    // Directory iteration has no fixed order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(parsetta::Utf8Path(path), std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
