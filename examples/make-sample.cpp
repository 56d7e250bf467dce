// make-sample SOURCE OUTPUT: encodes the readable sample text (format in sample.txt's own
// header) as a TRD document, with the test builder so that the sample and the tests agree on
// what a document looks like.
#include "TrdBuilder.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TrdStyle ParseStyle(const std::string& name) {
    static const std::map<std::string, TrdStyle> styles = {
        {"plain", TrdStyle::Plain},          {"bold", TrdStyle::Bold},
        {"italic", TrdStyle::Italic},        {"underline", TrdStyle::Underline},
        {"strike", TrdStyle::StrikeThrough},
    };
    const auto style = styles.find(name);
    if (style == styles.end()) {
        throw std::invalid_argument("unknown style \"" + name + "\"");
    }
    return style->second;
}

// The text from `from` up to the next `close`, moving `from` past it.
std::string TakeUntil(const std::string& line, std::size_t& from, char close) {
    const std::size_t end = line.find(close, from);
    if (end == std::string::npos) {
        throw std::invalid_argument(std::string("missing \"") + close + "\"");
    }
    std::string text = line.substr(from, end - from);
    from = end + 1;
    return text;
}

class TSampleEncoder {
public:
    TSampleEncoder() { Fonts.Markers(); }

    void AddFont(const std::string& definition) {
        std::istringstream fields(definition);
        std::string keyword, name, style;
        int size = 0;
        if (!(fields >> keyword >> name >> size >> style) || keyword != "@font") {
            throw std::invalid_argument("expected \"@font NAME SIZE STYLE\"");
        }
        FontNumbers[name] = Fonts.NextFontNumber();
        Fonts.Font(size, ParseStyle(style));
    }

    void AddParagraph(const std::string& line) {
        if (HasParagraph) {
            Paragraphs.EndParagraph();
        }
        HasParagraph = true;
        std::string farsi;
        auto flushFarsi = [&] {
            Paragraphs.Farsi(farsi);
            farsi.clear();
        };
        for (std::size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (c == '{') {
                flushFarsi();
                Paragraphs.FontCode(FontNumber(TakeUntil(line, ++i, '}')));
            } else if (c == '[') {
                flushFarsi();
                Paragraphs.FarsiOff().Plain(TakeUntil(line, ++i, ']')).FarsiOn();
            } else if (c >= '0' && c <= '9') {
                flushFarsi();
                const std::size_t end = line.find_first_not_of("0123456789", i);
                std::string digits = line.substr(i, end - i);
                // Stored the other way round; the converter turns them back.
                std::reverse(digits.begin(), digits.end());
                Paragraphs.Digits(digits);
                i = end == std::string::npos ? line.size() : end;
            } else {
                farsi += c;
                ++i;
            }
        }
        flushFarsi();
    }

    // The header with the font records, then the paragraphs; the end byte closes the last one.
    std::string Document() {
        Fonts.HeaderEnd();
        Paragraphs.End();
        return Fonts.TakeBytes() + Paragraphs.TakeBytes();
    }

private:
    std::uint8_t FontNumber(const std::string& name) const {
        const auto font = FontNumbers.find(name);
        if (font == FontNumbers.end()) {
            throw std::invalid_argument("unknown font \"" + name + "\"");
        }
        return static_cast<std::uint8_t>(font->second);
    }

    // The header grows in `Fonts` while the body grows in `Paragraphs`, so that fonts and
    // paragraphs may come in any order in the source.
    TrdBuilder Fonts;
    TrdBuilder Paragraphs;
    std::map<std::string, int> FontNumbers;
    bool HasParagraph = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-sample SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream source(argv[1]);
    if (!source) {
        std::cerr << "make-sample: cannot read " << argv[1] << "\n";
        return 1;
    }
    TSampleEncoder encoder;
    std::string line;
    for (int lineNumber = 1; std::getline(source, line); ++lineNumber) {
        try {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            if (line[0] == '@') {
                encoder.AddFont(line);
            } else {
                encoder.AddParagraph(line);
            }
        } catch (const std::invalid_argument& error) {
            std::cerr << argv[1] << ":" << lineNumber << ": " << error.what() << "\n";
            return 1;
        }
    }
    std::ofstream output(argv[2], std::ios::binary);
    output << encoder.Document();
    if (!output.flush()) {
        std::cerr << "make-sample: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
