// Writes the documents that the editable formats' check converts:
//
//     make_office_documents COUNT DIR   COUNT documents, DIR/doc-000.trd ...
//
// Every kind of style and its switches (also over paragraphs of codes alone, whose tags the
// page drops), sizes, digits, blank and empty paragraphs, spaces, and plain runs with markup
// characters, tabs, controls and bytes that are not UTF-8. The bytes depend on nothing but the
// arguments, so that a failing check fails the same way again.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "TrdBuilder.h"

namespace {

constexpr std::string_view Words[] = {"سلام", "نامه", "کتاب", "ایران", "دوست", "خانه", "شهر",
                                      "روز",  "گل",   "ما",   "یکی",   "پیش",  "«ما»"};

// Plain runs: markup characters, spaces where a reader would fold them, a tab, controls XML does
// not allow, valid UTF-8, and bytes that are not UTF-8 (cut sequences, lone continuations).
constexpr std::string_view PlainRuns[] = {"AT&T",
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

// The standard fixes minstd_rand's numbers exactly (unlike its distributions).
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : Engine(static_cast<std::uint_fast32_t>(seed)) {}
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Engine() % bound); }

private:
    std::minstd_rand Engine;
};

std::string MakeDocument(std::uint64_t seed) {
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
                doc.FarsiOff().Plain(PlainRuns[random.Below(std::size(PlainRuns))]).FarsiOn();
                break;
            case 4:
                doc.Farsi(" ");
                break;
            default:
                doc.Farsi(Words[random.Below(std::size(Words))]).Farsi(" ");
            }
        }
        doc.EndParagraph();
    }
    if (random.Below(8) == 0) {
        doc.Farsi(Words[random.Below(std::size(Words))]); // cut short: no end at all
    } else {
        doc.End();
    }
    return doc.TakeBytes();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_office_documents COUNT DIR\n");
        return 2;
    }
    const std::size_t count = std::stoul(argv[1]);
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    for (std::size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "doc-%03zu.trd", i);
        const std::string bytes = MakeDocument(7000 + i);
        std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "make_office_documents: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    return 0;
}
