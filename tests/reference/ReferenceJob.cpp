/*
 * Builds the expected output of a job from the raw bytes of a document. ReferenceConvert first
 * rejects what it cannot read, then fills a font table through RecordTags, splits the template
 * after its marker and walks the paragraphs. The walk keeps each paragraph's text, with the tags
 * owed from earlier ones, in a list, and only afterwards is the page or the plain text put
 * together. The current font, the Farsi switch and the owed tags carry over between paragraphs, so
 * these must be read in order. Plain bytes pass through iconv's answers and, for text output, also
 * through PlainText.
 */
#include "ReferenceJob.h"

#include <iconv.h>

#include <array>
#include <vector>

#include "ReferenceCharMap.h"
#include "Utf8.h"

namespace {

using parsetta::TOutcome;

// A document's byte at `i`, or -1 outside it.
struct TBytes {
    std::string_view Data;

    // The cast to unsigned char keeps byte 0xFF at 255; as a signed char it could be -1 and look
    // like the end of the data.
    int At(long i) const {
        return i >= 0 && i < static_cast<long>(Data.size()) ? static_cast<unsigned char>(Data[i])
                                                            : -1;
    }
    long Size() const { return static_cast<long>(Data.size()); }

    // The first position at or after `from` where all of `pattern` lies in the data, or -1.
    long Find(std::string_view pattern, long from) const {
        // The bound stops at the last position where the whole pattern still fits. A negative
        // `from` counts as 0, so the -1 of a failed search can go into the next one.
        for (long i = from < 0 ? 0 : from; i + static_cast<long>(pattern.size()) <= Size(); ++i) {
            if (Data.substr(static_cast<std::size_t>(i), pattern.size()) == pattern) {
                return i;
            }
        }
        return -1;
    }
};

const std::string_view MarkerC = "\x1B\x43";
// The length must be given: read as a C string, the text would end at its leading NUL and be
// empty.
const std::string_view EndPair("\0\x06", 2);
const std::string_view EndByte = "\x1F";
const std::string_view RecordMarker = "\x1B\x59";

struct TTags {
    std::string Open;
    std::string Close;
};

// What the style of a font definition record writes around its text.
TTags RecordTags(int sizeValue, int first, int second, bool sizes) {
    const struct {
        int First, Second;
        const char *Open, *Close;
    } styles[] = {{4, 8, "", ""},
                  {4, 10, "<u>", "</u>"},
                  {7, 8, "<b>", "</b>"},
                  {4, 9, "<i>", "</i>"},
                  {4, 12, "<s>", "</s>"}};
    int step = 0;
    // Sorted from the largest down, and the first threshold passed wins. The comparison is strict:
    // 900 gives step 5, 301 gives step 2, and 300 gives no size tag.
    const int thresholds[][2] = {{2500, 7}, {1000, 6}, {800, 5}, {600, 4}, {450, 3}, {300, 2}};
    for (const auto& threshold : thresholds) {
        if (step == 0 && sizeValue > threshold[0]) {
            step = threshold[1];
        }
    }
    for (const auto& style : styles) {
        if (style.First == first && style.Second == second) {
            if (!sizes || step == 0) {
                return {style.Open, style.Close};
            }
            std::string close = std::string(style.Close) + "</font>";
            if (first == 4 && second == 12) {
                close += " ";
            }
            // Tags nest, so they close in reverse: size 900 with the pair 7, 8 opens with "<font
            // size=+5><b>" and closes with "</b></font>".
            return {"<font size=+" + std::to_string(step) + ">" + style.Open, close};
        }
    }
    // A pair outside the table gets no tags at all, not even for its size.
    return {};
}

std::string Escape(unsigned char b) {
    switch (b) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return std::string(1, static_cast<char>(b));
    }
}

// The text of a Farsi digit (`digit` 0 to 9) in the digits chosen.
std::string DigitText(int digit, parsetta::TDigits digits) {
    switch (digits) {
    case parsetta::TDigits::Persian:
        return Utf8Encode(U'\u06F0' + static_cast<char32_t>(digit));
    case parsetta::TDigits::Ascii:
        return std::string(1, static_cast<char>('0' + digit));
    case parsetta::TDigits::Arabic:
        break;
    }
    return Utf8Encode(U'\u0660' + static_cast<char32_t>(digit));
}

// The name the system's iconv knows a code page by; none for bytes as they are.
const char* IconvName(parsetta::TPlainEncoding encoding) {
    switch (encoding) {
    case parsetta::TPlainEncoding::Windows1252:
        return "WINDOWS-1252";
    case parsetta::TPlainEncoding::Iso8859_1:
        return "ISO-8859-1";
    case parsetta::TPlainEncoding::Iso8859_15:
        return "ISO-8859-15";
    case parsetta::TPlainEncoding::Cp437:
        return "CP437";
    case parsetta::TPlainEncoding::Cp850:
        return "CP850";
    case parsetta::TPlainEncoding::AsIs:
        break;
    }
    return nullptr;
}

// A plain byte of `encoding` as UTF-8, asked of the system's iconv: U+FFFD where it refuses
// the byte. Bytes as they are for AsIs.
std::string AskIconv(unsigned char byte, parsetta::TPlainEncoding encoding) {
    const char* name = IconvName(encoding);
    // Bytes below 0x80 are never put to iconv, so they are the same in each code page.
    if (name == nullptr || byte < 0x80) {
        return std::string(1, static_cast<char>(byte));
    }
    iconv_t converter = iconv_open("UTF-8", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return "\xEF\xBF\xBD";
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // iconv moves `outPointer` past what it wrote, so the character is the bytes from `out` up to
    // it; eight bytes are ample for one UTF-8 character.
    const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                           static_cast<std::size_t>(-1);
    iconv_close(converter);
    return converted ? std::string(out, outPointer) : std::string("\xEF\xBF\xBD");
}

// `AskIconv` for every byte of every code page, asked once.
const std::string& PlainCharacter(unsigned char byte, parsetta::TPlainEncoding encoding) {
    using TCodePage = std::array<std::string, 256>;
    // The enum's value is the index here, so the array's size must keep up with the encodings: a
    // value of 6 or more would read outside it.
    static const std::array<TCodePage, 6> pages = [] {
        std::array<TCodePage, 6> all;
        for (std::size_t page = 0; page < all.size(); ++page) {
            for (int b = 0; b < 256; ++b) {
                all[page][b] = AskIconv(static_cast<unsigned char>(b),
                                        static_cast<parsetta::TPlainEncoding>(page));
            }
        }
        return all;
    }();
    return pages[static_cast<std::size_t>(encoding)][byte];
}

// The map's texts without HTML: its three references as the characters they stand for.
std::string Unescaped(const std::string& text) {
    if (text == "&quot;") {
        return "\"";
    }
    if (text == "&gt;") {
        return ">";
    }
    if (text == "&lt;") {
        return "<";
    }
    return text;
}

// A plain run's bytes in text: read as UTF-8, where each invalid sequence (the longest start of
// one that could still have been valid, else one byte) is one U+FFFD; then, so that a paragraph
// stays one line, LF, CR, VT and FF read as a space, TAB stays, the other controls below 32 and
// DEL are left out.
std::string PlainText(std::string_view bytes) {
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned lowest = 0x80; // the bounds of the second byte
        unsigned highest = 0xBF;
        if (first < 0x80) {
            length = 1;
        } else if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            // The narrowed second byte shuts out overlong forms (E0, F0), surrogates (ED) and code
            // points above U+10FFFF (F4). C0, C1, F5 and above, and lone continuation bytes keep
            // length 0.
            lowest = first == 0xE0 ? 0xA0 : 0x80;
            highest = first == 0xED ? 0x9F : 0xBF;
        } else if (first >= 0xF0 && first <= 0xF4) {
            length = 4;
            lowest = first == 0xF0 ? 0x90 : 0x80;
            highest = first == 0xF4 ? 0x8F : 0xBF;
        }
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        std::size_t valid = 1;
        while (valid < length && i + valid < bytes.size()) {
            const unsigned next = static_cast<unsigned char>(bytes[i + valid]);
            if (next < (valid == 1 ? lowest : 0x80) || next > (valid == 1 ? highest : 0xBF)) {
                break;
            }
            ++valid;
        }
        // Only the bytes that matched are consumed, and the one that broke the sequence is read
        // afresh. E2 82 20 gives one U+FFFD and a space; ED A0 80 gives three U+FFFD, since A0 may
        // not follow ED.
        if (valid < length) {
            text += "\xEF\xBF\xBD";
            i += valid;
            continue;
        }
        if (first == '\n' || first == '\r' || first == '\v' || first == '\f') {
            text += ' ';
        } else if ((first >= 32 && first != 127) || first == '\t') {
            text += bytes.substr(i, length);
        }
        i += length;
    }
    return text;
}

// Tags count as content, so a paragraph of spaces with a tag among them is not blank. An empty
// text is.
bool Blank(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 32) {
            return false;
        }
    }
    return true;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

} // namespace

TReferenceResult ReferenceConvert(std::string_view document, std::string_view templateText,
                                  const parsetta::TConvertOptions& options) {
    TReferenceResult result;
    const bool html = options.Format == parsetta::TOutputFormat::Html;
    if (static_cast<long long>(document.size()) >= (1LL << 31) - 2) {
        result.Outcome = TOutcome::TooLarge;
        return result;
    }
    const TBytes d{document};
    const long m1 = d.Find(MarkerC, 0);
    // A marker that is not found gives -1, and the next search then starts at 2. Only a missing
    // end pair rejects the document here.
    const long m2 = d.Find(MarkerC, m1 + 3);
    const long m3 = d.Find(MarkerC, m2 + 3);
    const long pair = d.Find(EndPair, m3 + 3);
    if (pair < 0) {
        result.Outcome = TOutcome::NotTovarel;
        return result;
    }

    // The font table: records from entry 3 on, as many as fit in 64 entries.
    std::array<TTags, 64> fonts{};
    int entry = 3;
    // The scan covers the whole document, not just its header, and goes on right after each
    // marker's two bytes. Entries 3 to 63 leave room for 61 records; the entries not filled stay
    // without tags.
    for (long h = d.Find(RecordMarker, 0); h >= 0 && entry < 64;
         h = d.Find(RecordMarker, h + 2), ++entry) {
        // A record cut off by the end of the data reads as zeros. The size is little-endian with
        // the upper four bits masked off: bytes 84 03 give 0x384, which is 900.
        auto byte = [&](int offset) { return d.At(h + offset) < 0 ? 0 : d.At(h + offset); };
        // Text has no tags, but it needs to know where the page without sizes has them.
        fonts[entry] = RecordTags(byte(2) + 256 * (byte(3) & 0x0F), byte(4), byte(5),
                                  html && options.FontSizes);
    }

    // The page around the paragraphs.
    std::string head;
    std::string tail;
    if (html) {
        const std::string page = Trimmed(templateText.substr(0, templateText.find('\0')));
        // Only ASCII letters are folded, byte for byte, so a position found in `folded` is also
        // right in `page`, whose own spelling is what gets written.
        std::string folded = page;
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        const std::size_t marker = folded.find("<!- farsi ->");
        if (marker == std::string::npos) {
            result.Outcome = TOutcome::NoMarker;
            return result;
        }
        // The marker is 12 characters long and stays in the page, as the end of the head.
        head = page.substr(0, marker + 12);
        tail = page.substr(marker + 12);
    }

    const std::array<std::string, 256>& map = ReferenceCharMap(options.FarsiYeh);
    // Each paragraph's own text, and the tags owed to it when that text is not blank.
    struct TParagraph {
        std::string Own;
        std::string Owed;
    };
    std::vector<TParagraph> paragraphs;
    std::string owed;
    long pos = pair + 2;
    bool farsi = true;
    std::string open;
    std::string close;
    bool textEnded = false;
    for (;;) {
        const long nextPair = d.Find(EndPair, pos);
        // A paragraph's text stops 3 bytes before its end pair, and the step of 5 then lands just
        // past the pair. The first pair lies at 2 or later, so `pos` is at least 4 and a found
        // pair never makes `end` negative. Two pairs in a row put `end` before `pos`, which reads
        // as an empty paragraph.
        long end = nextPair >= 0 ? nextPair - 3 : d.Find(EndByte, pos);
        long step = 5;
        if (end < 0) {
            // Bytes left after an end byte are no cut: once a paragraph has ended without a pair,
            // a stretch with no further end simply finishes the walk.
            if (pos >= d.Size() || textEnded) {
                break;
            }
            end = d.Size();
            step = 0;
            result.CutShort = true;
        } else if (end == d.Size() - 1) {
            step = 1;
        }
        textEnded = textEnded || nextPair < 0;

        std::string collected;
        // In text: the plain bytes since the page last had something else, still to be read.
        std::string plain;
        auto readPlain = [&collected, &plain] {
            collected += PlainText(plain);
            plain.clear();
        };
        std::string digits;
        bool character = false;
        bool metEndByte = false;
        long p = pos;
        while (p < end) {
            const int b = d.At(p++);
            if (b == 0x1F) {
                // An end byte ahead of the pair ends the whole text, and the paragraph being read
                // is not added. An 0x1F that is the argument of a code is consumed below and does
                // not count.
                metEndByte = true;
                break;
            }
            if (b == 0xFF || b == 0x0F) {
                // A code whose argument would lie beyond the paragraph is dropped; what was
                // collected before it still counts.
                if (p == end) {
                    break;
                }
                const int argument = d.At(p++);
                if (b == 0x0F) {
                    farsi = argument == 1;
                } else {
                    const TTags& tags = argument < 64 ? fonts[argument] : TTags{};
                    // Fonts are compared by their opening tags, so changing to another font with
                    // the same tags writes nothing.
                    if (open != tags.Open) {
                        if (html) {
                            collected += close + tags.Open;
                        } else if (!(close + tags.Open).empty()) {
                            // Where the page would have a tag, the plain run is cut, so bytes on
                            // either side of it are not joined into one UTF-8 character.
                            readPlain();
                        }
                        open = tags.Open;
                        close = tags.Close;
                    }
                }
                continue;
            }
            // Set even for a code whose mapped text is empty: such a paragraph still counts as
            // having characters.
            character = true;
            const std::string mapped = b >= '0' && b <= '9' ? DigitText(b - '0', options.Digits)
                                       : html               ? map[b]
                                                            : Unescaped(map[b]);
            if (farsi && b >= '0' && b <= '9') {
                // Digits of a Farsi run are stored last digit first, so each goes in front: codes
                // 3, 2, 1 give 123. They wait for the next Farsi character that is no digit, or
                // the paragraph's end; tags and plain bytes met meanwhile come out before them.
                digits = mapped + digits;
            } else if (farsi) {
                // A code that gives no text, with no digits waiting, does not cut the plain run
                // around it.
                if (!(digits + mapped).empty()) {
                    readPlain();
                }
                collected += digits + mapped;
                digits.clear();
            } else if (html && options.EscapePlainRuns && b < 0x80) {
                collected += Escape(static_cast<unsigned char>(b));
            } else if (!html) {
                plain += PlainCharacter(static_cast<unsigned char>(b), options.PlainEncoding);
            } else {
                collected += PlainCharacter(static_cast<unsigned char>(b), options.PlainEncoding);
            }
        }
        if (metEndByte) {
            break;
        }
        pos = end + step;
        long k = pos;
        while (d.At(k) == ' ') {
            ++k;
        }
        std::string suffix;
        // When the next paragraph opens with a font code, after spaces or one Farsi switch, the
        // current tags are closed here already. Past the end `At` gives -1, which matches neither
        // test.
        if (d.At(k) == 0xFF || (d.At(k) == 0x0F && d.At(k + 2) == 0xFF)) {
            suffix = html ? close : "";
            // Cleared so that the coming font code does not close the same tags twice. Text output
            // clears it too, to cut plain runs where the page would.
            close.clear();
        }
        readPlain();
        // A paragraph without characters is left out, and owes its tags to the next paragraph
        // that is not blank.
        paragraphs.push_back(character ? TParagraph{collected + digits + suffix, owed}
                                       : TParagraph{});
        if (!character) {
            owed += collected + suffix;
        } else if (!Blank(paragraphs.back().Own)) {
            // The owed tags were copied into this paragraph above and will be written there. A
            // blank paragraph holds a copy too, but it is never written, so the debt stays for a
            // later one.
            owed.clear();
        }
    }

    result.Outcome = TOutcome::Done;
    if (!html) {
        for (const TParagraph& paragraph : paragraphs) {
            result.Output += paragraph.Own + "\n";
        }
        return result;
    }
    result.Output = head + "\r\n";
    int number = 0;
    std::string separator;
    for (const TParagraph& paragraph : paragraphs) {
        result.Output += separator;
        // Blank paragraphs get no heading and no number but still take a line of their own.
        // Numbers start at 0.
        if (!Blank(paragraph.Own)) {
            result.Output += options.NumberParagraphs
                                 ? "<br>\r\n<tt>" + std::to_string(number) + "</tt>\r\n<br>\r\n"
                                 : "<p>\r\n";
            result.Output += paragraph.Owed;
            ++number;
        }
        result.Output += paragraph.Own;
        separator = "\r\n";
    }
    // Tags that no later paragraph took over are written here, then the closing tags of the font
    // still open.
    result.Output += owed + close + separator + "\r\n" + tail + "\r\n";
    return result;
}
