// The engine against the job written plainly (tests/reference): random documents heavy in codes,
// digits, paragraph ends and cut-off endings, every option combination, the same outcome,
// warning and bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include <parsetta/Core.h>

#include "EngineTestSupport.h"
#include "ReferenceJob.h"
#include "stretch/StretchPaths.h"

namespace {

// A header with a few font definition records, then a body of `leastPieces` random pieces and
// up to `morePieces` more: font and mode codes, digits, paragraph ends, end bytes (unless
// `endBytes` is false), spaces, records inside the text and any bytes.
std::string RandomDocument(std::mt19937& random, int leastPieces = 0, int morePieces = 60,
                           bool endBytes = true) {
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto anyByte = [&pick, endBytes] {
        const auto byte = static_cast<char>(pick(256));
        return byte == '\x1F' && !endBytes ? ' ' : byte;
    };
    std::string document = "\x1B"
                           "C.\x1B"
                           "C.\x1B"
                           "C.";
    const int sizes[] = {0, 300, 301, 451, 700, 900, 1500, 2600, 4095};
    const int styles[][2] = {{4, 8}, {4, 10}, {7, 8}, {4, 9}, {4, 12}, {7, 9}};
    for (int records = pick(8); records > 0; --records) {
        const int size = sizes[pick(9)];
        const auto* style = styles[pick(6)];
        document += {'\x1B',
                     'Y',
                     static_cast<char>(size & 0xFF),
                     static_cast<char>(size >> 8),
                     static_cast<char>(style[0]),
                     static_cast<char>(style[1])};
    }
    document += std::string("\0\x06", 2);
    for (int pieces = leastPieces + pick(morePieces); pieces > 0; --pieces) {
        const int kind = pick(100);
        if (kind < 15) {
            const char fonts[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 63, 64, '\xC8'};
            document += {'\xFF', fonts[pick(12)]};
        } else if (kind < 25) {
            document += {'\x0F', static_cast<char>(pick(3) == 0 ? pick(3) : 1)};
        } else if (kind < 40) {
            for (int digits = 1 + pick(5); digits > 0; --digits) {
                document += static_cast<char>('0' + pick(10));
            }
        } else if (kind < 50) {
            document += pick(2) == 0 ? std::string("xyz\0\x06", 5) : std::string("\0\x06", 2);
        } else if (kind < 52) {
            document += endBytes ? "\x1F" : "\0\x06";
        } else if (kind < 60) {
            document += "  ";
        } else if (kind < 63) {
            document += {'\x1B', 'Y', anyByte(), anyByte(), 4, 10};
        } else {
            for (int bytes = 1 + pick(12); bytes > 0; --bytes) {
                document += anyByte();
            }
        }
    }
    const int ending = pick(10);
    if (ending < 6) {
        document += '\x1F';
    } else if (ending < 8) {
        document += std::string("abc\0\x06", 5);
    }
    return document;
}

// The engine's output in one text, from the pieces its sink was given.
std::string EngineOutput(const std::string& document, std::string_view templateText,
                         const parsetta::TConvertOptions& options, parsetta::TJobResult& result) {
    const TExactBytes bytes(document);
    std::string output;
    result = parsetta::ConvertBytes(bytes.View(), templateText, options,
                                    [&output](std::string_view piece) {
                                        output.append(piece);
                                        return true;
                                    });
    return output;
}

// One of the 32 combinations of the options, by its bits; the digits and the plain runs' code
// page go round with it, so that the combinations cover every one of them.
parsetta::TConvertOptions OptionsOf(int combination) {
    parsetta::TConvertOptions options;
    options.Digits = static_cast<parsetta::TDigits>(combination % 3);
    options.PlainEncoding = static_cast<parsetta::TPlainEncoding>((combination / 3) % 6);
    options.NumberParagraphs = (combination & 1) != 0;
    options.FarsiYeh = (combination & 2) != 0;
    options.FontSizes = (combination & 4) != 0;
    options.EscapePlainRuns = (combination & 8) != 0;
    options.Format =
        (combination & 16) != 0 ? parsetta::TOutputFormat::Text : parsetta::TOutputFormat::Html;
    return options;
}

// PARSETTA_DECODER forces the decoder's path. A path this processor has is the one the engine
// runs, or the test fails: a forcing that is not obeyed would test the best path again and pass.
// A path this processor lacks is skipped, and the skip says so.
class ReferenceJob : public testing::Test {
protected:
    void SetUp() override {
        using namespace parsetta::core;
        const char* forced = std::getenv("PARSETTA_DECODER");
        if (forced == nullptr) {
            return;
        }
        const std::optional<TStretchPath> named = StretchPathNamed(forced);
        ASSERT_TRUE(named.has_value()) << "PARSETTA_DECODER=" << forced << " names no path";
        if (MapStretchOn(*named) == nullptr) {
            GTEST_SKIP() << "PARSETTA_DECODER=" << forced << ": this processor has no " << forced
                         << " path, so it is not tested here";
        }
        ASSERT_EQ(StretchPathName(ChosenStretchPath()), StretchPathName(*named))
            << "PARSETTA_DECODER=" << forced << " is not the path the engine runs";
    }
};

TEST_F(ReferenceJob, TheEngineGivesWhatThePlainJobGives) {
    std::mt19937 random(20261216);
    const std::string templates[] = {"<html><!- FARSI ->tail</html>", "no marker"};
    for (int documentNumber = 0; documentNumber < 400; ++documentNumber) {
        const std::string document = RandomDocument(random);
        for (int combination = 0; combination < 32; ++combination) {
            const parsetta::TConvertOptions options = OptionsOf(combination);
            const std::string& templateText = templates[documentNumber % 7 == 0 ? 1 : 0];

            parsetta::TJobResult engine;
            const std::string output = EngineOutput(document, templateText, options, engine);
            const TReferenceResult reference = ReferenceConvert(document, templateText, options);
            ASSERT_EQ(engine.Outcome, reference.Outcome)
                << "document " << documentNumber << ", options " << combination;
            ASSERT_EQ(engine.CutShort, reference.CutShort)
                << "document " << documentNumber << ", options " << combination;
            ASSERT_EQ(output, reference.Output)
                << "document " << documentNumber << ", options " << combination;
        }
    }
}

// The paragraphs go straight into the output's pieces, and a paragraph that turns out blank or
// empty is taken back out of them: documents whose pages run to several pieces, with blank and
// code-only paragraphs at many places of each piece.
TEST_F(ReferenceJob, LongPagesGiveWhatThePlainJobGives) {
    std::mt19937 random(1216);
    for (int documentNumber = 0; documentNumber < 4; ++documentNumber) {
        const std::string document = RandomDocument(random, 300000, 1000, false) + "\x1F";
        for (const int combination : {0, 1, 15, 16}) {
            const parsetta::TConvertOptions options = OptionsOf(combination);
            parsetta::TJobResult engine;
            const std::string output = EngineOutput(document, "<!- farsi ->", options, engine);
            const TReferenceResult reference = ReferenceConvert(document, "<!- farsi ->", options);
            ASSERT_EQ(engine.Outcome, reference.Outcome) << "document " << documentNumber;
            ASSERT_GT(output.size(), std::size_t{512} << 10) << "document " << documentNumber;
            ASSERT_EQ(output, reference.Output)
                << "document " << documentNumber << ", options " << combination;
        }
    }
}

// A paragraph's end is found as it is decoded up to a length, and searched for first past it:
// paragraphs of about that length (16 KiB), with a number, a font code, a mode code, the end
// byte or a font code with the end byte as its argument at the places where the one way hands
// over to the other, and the documents' text ending there too.
TEST_F(ReferenceJob, ParagraphsAsLongAsTheEndIsSoughtGiveWhatThePlainJobGives) {
    constexpr std::size_t Sought = std::size_t{16} << 10;
    const std::string header = std::string("\x1B"
                                           "C.\x1B"
                                           "C.\x1B"
                                           "C.") +
                               std::string("\0\x06", 2);
    const std::string atTheBound[] = {
        "",     "12345",    std::string("\xFF\x01", 2), std::string("\x0F\x00", 2),
        "\x1F", "\xFF\x1F", std::string("\0\x06", 2)};
    int documentNumber = 0;
    for (const std::size_t length : {Sought - 9, Sought - 5, Sought - 4, Sought - 3, Sought - 1,
                                     Sought, Sought + 1, Sought + 700}) {
        for (const std::string& code : atTheBound) {
            for (const bool moreParagraphs : {true, false}) {
                std::string paragraph;
                for (std::size_t i = 0; paragraph.size() < length; ++i) {
                    paragraph += i % 11 == 0  ? std::string("\xFF\x02", 2)
                                 : i % 7 == 0 ? "42 "
                                              : "ZbZ ";
                }
                paragraph.resize(length);
                paragraph.replace(length - std::min(length, code.size() + 3), code.size(), code);
                std::string document = header + paragraph;
                document += moreParagraphs ? std::string("abc\0\x06Zb", 7) + "\x1F" : "";
                ++documentNumber;
                for (const int combination : {0, 1, 16, 27}) {
                    const parsetta::TConvertOptions options = OptionsOf(combination);
                    parsetta::TJobResult engine;
                    const std::string output =
                        EngineOutput(document, "<!- farsi ->", options, engine);
                    const TReferenceResult reference =
                        ReferenceConvert(document, "<!- farsi ->", options);
                    ASSERT_EQ(engine.Outcome, reference.Outcome) << "document " << documentNumber;
                    ASSERT_EQ(engine.CutShort, reference.CutShort) << "document " << documentNumber;
                    ASSERT_EQ(output, reference.Output)
                        << "document " << documentNumber << ", options " << combination;
                }
            }
        }
    }
}

} // namespace
