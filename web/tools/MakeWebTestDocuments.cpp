// Writes the documents that the page's browser tests convert (bench/web-speed takes its large
// document from make_bench_documents):
//
//     make_web_test_documents batch COUNT DIR   COUNT documents in DIR and two levels of
//                                               subfolders (DIR/letters/1370/...), of every kind
//     make_web_test_documents script FILE       a document whose plain runs hold a <script>
//     make_web_test_documents office COUNT DIR  COUNT documents in DIR for the check of the
//                                               editable formats (tests/office)
//     make_web_test_documents past-docx-limit FILE  150 MiB whose DOCX part would pass 4 GiB
//
// The bytes depend on nothing but the arguments, so that a failing test fails the same way again.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "LimitDocuments.h"
#include "ProseDocument.h"
#include "TrdBuilder.h"

namespace {

constexpr std::size_t KiB = 1024;

constexpr std::string_view Words[] = {"سلام", "نامه", "کتاب", "ایران", "دوست", "خانه",
                                      "شهر",  "روز",  "گل",   "ما",    "یک",   "پیش"};

// Latin runs with every character that HTML gives a meaning, so that the escape option and the
// copy without it both show.
constexpr std::string_view PlainRuns[] = {
    "AT&T", "a < b > c", "\"quoted\"", "<b>bold</b>", "&amp; stays", "Tom's", "x&y<z",
};

// The standard fixes minstd_rand's numbers exactly (unlike its distributions), so every machine
// writes the same documents.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : Engine(static_cast<std::uint_fast32_t>(seed)) {}
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Engine() % bound); }

private:
    std::minstd_rand Engine;
};

// A short document with font sizes and styles, digits, markup in plain runs, blank paragraphs,
// and now and then a last paragraph without its end (a document cut short).
std::string MakeStyledDocument(std::uint64_t seed) {
    TRandom random(seed);
    TrdBuilder doc;
    doc.Markers()
        .Font(400, TrdStyle::Plain)
        .Font(700, TrdStyle::Bold)
        .Font(1200, TrdStyle::Italic)
        .Font(500, TrdStyle::Underline)
        .Font(300, TrdStyle::StrikeThrough)
        .HeaderEnd();
    const std::size_t paragraphs = 1 + random.Below(12);
    for (std::size_t p = 0; p < paragraphs; ++p) {
        const std::size_t pieces = random.Below(10);
        for (std::size_t i = 0; i < pieces; ++i) {
            switch (random.Below(5)) {
            case 0:
                doc.FontCode(
                    static_cast<std::uint8_t>(TrdBuilder::FirstFontNumber + random.Below(5)));
                break;
            case 1:
                doc.Digits(std::to_string(random.Below(2000)));
                break;
            case 2:
                doc.FarsiOff().Plain(PlainRuns[random.Below(std::size(PlainRuns))]).FarsiOn();
                break;
            default:
                doc.Farsi(Words[random.Below(std::size(Words))]).Farsi(" ");
            }
        }
        doc.EndParagraph();
    }
    if (random.Below(6) == 0) {
        doc.Farsi(
            Words[random.Below(std::size(Words))]); // cut short: no paragraph end, no end byte
    } else {
        doc.End();
    }
    return doc.TakeBytes();
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_web_test_documents: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Every third document is prose of 1 to 16 KiB, the others are styled; they are spread over the
// folder and two levels of subfolders.
bool WriteBatch(std::size_t count, const std::filesystem::path& dir) {
    constexpr std::string_view Folders[] = {"", "letters", "letters/1370"};
    for (std::size_t i = 0; i < count; ++i) {
        const std::filesystem::path folder = dir / Folders[i % std::size(Folders)];
        std::filesystem::create_directories(folder);
        char name[32];
        std::snprintf(name, sizeof name, "doc-%03zu.trd", i);
        const std::string bytes = i % 3 == 0 ? MakeProseDocument((1 + i % 16) * KiB, 1000 + i)
                                             : MakeStyledDocument(2000 + i);
        if (!WriteFile(folder / name, bytes)) {
            return false;
        }
    }
    return true;
}

std::string MakeScriptDocument() {
    return TrdBuilder()
        .Header()
        .Farsi("سلام")
        .FarsiOff()
        .Plain("<script>alert('script ran'); console.log('script ran')</script>")
        .Plain("<img src=x onerror=\"alert('handler ran')\">")
        .FarsiOn()
        .EndParagraph()
        .End()
        .TakeBytes();
}

constexpr std::string_view OfficeWords[] = {"سلام", "نامه", "کتاب", "ایران", "دوست", "خانه", "شهر",
                                            "روز",  "گل",   "ما",   "یکی",   "پیش",  "«ما»"};

// For the editable documents' check (tests/office): every kind of style and its switches (also
// over paragraphs of codes alone, whose tags open the next paragraph that shows), sizes, digits,
// blank and empty paragraphs, spaces, and plain runs with markup characters, tabs, controls and
// bytes that are not UTF-8. Plain runs: markup characters, spaces where a reader would fold them, a
// tab, controls XML does not allow, valid UTF-8, and bytes that are not UTF-8 (cut sequences, lone
// continuations).
constexpr std::string_view OfficePlainRuns[] = {"AT&T",
                                                "a < b > c",
                                                "\"quoted\"",
                                                "<b>x</b>",
                                                "  two  spaces ",
                                                "tab\there",
                                                "ctl\x01\x02x\x7F",
                                                "caf\xC3\xA9",
                                                "cut\xC3",
                                                "\xE2\x82 half",
                                                "lone\x80\xBF",
                                                "x",
                                                " ",
                                                "\xF0\x9F\x98",
                                                "\xEF\xBF\xBE!",
                                                "Word"};

std::string MakeOfficeDocument(std::uint64_t seed) {
    TRandom random(seed);
    TrdBuilder doc;
    doc.Markers();
    constexpr int sizes[] = {200, 350, 500, 700, 900, 1200, 3000};
    constexpr TrdStyle styles[] = {TrdStyle::Plain, TrdStyle::Bold, TrdStyle::Italic,
                                   TrdStyle::Underline, TrdStyle::StrikeThrough};
    const std::size_t fonts = 2 + random.Below(6);
    for (std::size_t f = 0; f < fonts; ++f) {
        doc.Font(sizes[random.Below(std::size(sizes))], styles[random.Below(std::size(styles))]);
    }
    doc.HeaderEnd();
    const std::size_t paragraphs = 1 + random.Below(14);
    for (std::size_t p = 0; p < paragraphs; ++p) {
        const std::size_t pieces = random.Below(9);
        // A plain run that ends its paragraph, after a Farsi number still pending there.
        bool plainEnds = false;
        for (std::size_t i = 0; i < pieces; ++i) {
            switch (random.Below(9)) {
            case 0:
            case 1: {
                // Mostly fonts of the table, now and then one past it or below it.
                const std::size_t pick = random.Below(fonts + 2);
                doc.FontCode(static_cast<std::uint8_t>(
                    pick < fonts ? TrdBuilder::FirstFontNumber + pick : (pick == fonts ? 1 : 70)));
                break;
            }
            case 2:
                doc.Digits(std::to_string(random.Below(20000)));
                break;
            case 3:
                doc.FarsiOff().Plain(OfficePlainRuns[random.Below(std::size(OfficePlainRuns))]);
                plainEnds = i + 1 == pieces && random.Below(2) == 0;
                if (!plainEnds) {
                    doc.FarsiOn();
                }
                break;
            case 4:
                doc.Farsi(" ");
                break;
            default:
                doc.Farsi(OfficeWords[random.Below(std::size(OfficeWords))]).Farsi(" ");
            }
        }
        doc.EndParagraph();
        if (plainEnds) {
            doc.FarsiOn();
        }
    }
    if (random.Below(8) == 0) {
        doc.Farsi(OfficeWords[random.Below(std::size(OfficeWords))]); // cut short: no end at all
    } else {
        doc.End();
    }
    return doc.TakeBytes();
}

bool WriteOfficeDocuments(std::size_t count, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (std::size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "doc-%03zu.trd", i);
        if (!WriteFile(dir / name, MakeOfficeDocument(7000 + i))) {
            return false;
        }
    }
    return true;
}

bool ParseCount(std::string_view text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

int Usage() {
    std::fprintf(stderr, "usage: make_web_test_documents batch COUNT DIR\n"
                         "       make_web_test_documents script FILE\n"
                         "       make_web_test_documents office COUNT DIR\n"
                         "       make_web_test_documents past-docx-limit FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc > 1 ? argv[1] : "";
    std::size_t count = 0;
    if (kind == "batch" && argc == 4 && ParseCount(argv[2], count)) {
        return WriteBatch(count, argv[3]) ? 0 : 1;
    }
    if (kind == "office" && argc == 4 && ParseCount(argv[2], count)) {
        return WriteOfficeDocuments(count, argv[3]) ? 0 : 1;
    }
    if (kind == "script" && argc == 3) {
        return WriteFile(argv[2], MakeScriptDocument()) ? 0 : 1;
    }
    if (kind == "past-docx-limit" && argc == 3) {
        return WriteFile(argv[2], DocumentPastTheDocxLimit()) ? 0 : 1;
    }
    return Usage();
}
