// Writes the documents that bench/compare converts:
//
//     make_bench_documents document MIB FILE   one document of MIB mebibytes
//     make_bench_documents sparse MIB FILE     the same prose with font codes and numbers rare
//     make_bench_documents batch COUNT DIR     COUNT documents of 8 to 256 KiB, DIR/doc-NNN.trd
//     make_bench_documents archive COUNT DIR   COUNT documents of 1 to 48 KiB, DIR/doc-NNNN.trd
//     make_bench_documents quotes MIB FILE     one paragraph of MIB mebibytes of quotation marks
//     make_bench_documents digits MIB FILE     one paragraph that is one number of MIB mebibytes
//
// The last two are the shapes that cost a converter the most memory per byte: each quotation
// mark becomes six bytes ("&quot;"), and a number is written in reverse, so all of it is read
// before any of it is written. The bytes depend on nothing but the arguments.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "ProseDocument.h"

namespace {

constexpr std::uint64_t DocumentSeed = 20240611;
constexpr std::uint64_t BatchSeed = 19210101;
constexpr std::uint64_t ArchiveSeed = 13000101;
constexpr std::size_t KiB = 1024;

// A set of documents whose sizes spread evenly over a range.
struct TDocumentSet {
    std::uint64_t Seed;
    std::size_t Smallest;
    std::size_t Largest;
    const char* NameFormat;
};
// Large pages, where a batch's time is conversion and writing.
constexpr TDocumentSet Batch{BatchSeed, 8 * KiB, 256 * KiB, "/doc-%03zu.trd"};
// An archive of letters and notes, where a batch's time is mostly per-file overhead.
constexpr TDocumentSet Archive{ArchiveSeed, 1 * KiB, 48 * KiB, "/doc-%04zu.trd"};

bool ParseCount(std::string_view text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_bench_documents: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Sizes spread evenly over the range, in a fixed order that is not sorted by size (7919 is a
// prime, so for any count below it the steps visit every slot once).
std::size_t DocumentSize(const TDocumentSet& set, std::size_t index, std::size_t count) {
    const std::size_t slot = index * 7919 % count;
    return set.Smallest + slot * (set.Largest - set.Smallest) / count;
}

bool WriteSet(const TDocumentSet& set, std::size_t count, const std::string& dir) {
    for (std::size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, set.NameFormat, i);
        const std::string bytes = MakeProseDocument(DocumentSize(set, i, count), set.Seed + i);
        if (!WriteFile(dir + name, bytes)) {
            return false;
        }
    }
    return true;
}

// A header, then one paragraph of `size` bytes of `fill` in a Farsi run, then the end byte.
std::string OneParagraph(std::size_t size, char fill) {
    std::string bytes = "\x1B"
                        "C\x1B"
                        "C\x1B"
                        "C";
    bytes += std::string_view("\0\x06", 2);
    bytes.append(size, fill);
    bytes += '\x1F';
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    if (argc != 4 || !ParseCount(argv[2], count)) {
        std::fprintf(stderr, "usage: make_bench_documents document|sparse MIB FILE\n"
                             "       make_bench_documents batch COUNT DIR\n"
                             "       make_bench_documents archive COUNT DIR\n"
                             "       make_bench_documents quotes|digits MIB FILE\n");
        return 2;
    }
    const std::string_view kind = argv[1];
    if (kind == "document") {
        return WriteFile(argv[3], MakeProseDocument(count * KiB * KiB, DocumentSeed)) ? 0 : 1;
    }
    if (kind == "sparse") {
        return WriteFile(argv[3], MakeProseDocument(count * KiB * KiB, DocumentSeed, SparseCodes))
                   ? 0
                   : 1;
    }
    if (kind == "quotes" || kind == "digits") {
        return WriteFile(argv[3], OneParagraph(count * KiB * KiB, kind == "quotes" ? '"' : '7'))
                   ? 0
                   : 1;
    }
    if (kind == "batch") {
        return WriteSet(Batch, count, argv[3]) ? 0 : 1;
    }
    if (kind == "archive") {
        return WriteSet(Archive, count, argv[3]) ? 0 : 1;
    }
    std::fprintf(stderr, "make_bench_documents: unknown kind %s\n", argv[1]);
    return 2;
}
