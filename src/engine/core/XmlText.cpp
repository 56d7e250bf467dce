/*
 * Turns raw bytes into characters fit for a line of text or XML, and escapes markup characters.
 * `TUtf8Cleaner` keeps an unfinished sequence between calls of `Clean`, so a character split over
 * two calls is put together. `Interrupt` must follow the last bytes, or an unfinished sequence
 * vanishes without its U+FFFD. Escaping is a separate step, and `EscapedSize` shares its table so
 * that sizes agree with what is written.
 */
#include "XmlText.h"

#include "CharTables.h"

namespace parsetta::core {

namespace {
constexpr std::string_view Replacement = "\xEF\xBF\xBD";
} // namespace

// The UTF-8 decoder of the WHATWG Encoding Standard, one byte at a time.
void TUtf8Cleaner::Clean(std::string_view bytes, std::string& out) {
    // With a code page each byte is a character by itself; `Needed` stays 0, so `Interrupt` adds
    // nothing.
    if (CodePage != nullptr) {
        for (const char byte : bytes) {
            Emit(CodePagePoint(*CodePage, static_cast<unsigned char>(byte)), out);
        }
        return;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (Needed == 0) {
            if (byte < 0x80) {
                Emit(byte, out);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                Needed = 1;
                CodePoint = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                Lower = byte == 0xE0 ? 0xA0 : 0x80;
                Upper = byte == 0xED ? 0x9F : 0xBF;
                Needed = 2;
                CodePoint = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                Lower = byte == 0xF0 ? 0x90 : 0x80;
                Upper = byte == 0xF4 ? 0x8F : 0xBF;
                Needed = 3;
                CodePoint = byte & 0x07;
            } else {
                out += Replacement;
            }
            continue;
        }
        if (byte < Lower || byte > Upper) {
            // The byte ends the sequence and starts afresh.
            Interrupt(out);
            // Undoes the loop's step so the byte is read again, now as a lead. At index 0 the
            // unsigned value wraps and the step brings it back to 0.
            --i;
            continue;
        }
        // The narrowed range holds for the second byte only; later ones may be any continuation
        // byte.
        Lower = 0x80;
        Upper = 0xBF;
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        CodePoint = (CodePoint << 6) | (byte & 0x3F);
        if (++Seen == Needed) {
            Emit(CodePoint, out);
            CodePoint = 0;
            Needed = Seen = 0;
        }
    }
}

void TUtf8Cleaner::Interrupt(std::string& out) {
    if (Needed != 0) {
        out += Replacement;
        CodePoint = 0;
        Needed = Seen = 0;
        Lower = 0x80;
        Upper = 0xBF;
    }
}

void TUtf8Cleaner::Emit(std::uint32_t codePoint, std::string& out) {
    // A paragraph is one line, as in the page and the text output: the controls that break a
    // line are a space each; tab stays.
    if (codePoint >= '\n' && codePoint <= '\r') {
        out += ' ';
        return;
    }
    // Characters not allowed are dropped without a replacement; U+FFFE and U+FFFF only when `Xml`
    // is set.
    const bool allowed =
        codePoint >= 0x20
            ? codePoint != 0x7F && (!Xml || (codePoint != 0xFFFE && codePoint != 0xFFFF))
            : codePoint == '\t';
    if (allowed) {
        char bytes[4];
        out.append(bytes, static_cast<std::size_t>(
                              EncodeUtf8(static_cast<std::int32_t>(codePoint), bytes)));
    }
}

// For text that is complete in itself: the cleaner is new, and a sequence cut off at the end
// becomes U+FFFD.
std::string XmlCharacters(std::string_view bytes) {
    std::string characters;
    TUtf8Cleaner cleaner;
    cleaner.Clean(bytes, characters);
    cleaner.Interrupt(characters);
    return characters;
}

namespace {
// The reference that stands for `c`, or nothing when it is written as it is.
std::string_view ReferenceOf(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return {};
    }
}
} // namespace

// Copies the stretches between escaped characters whole: a<b is appended as "a", "&lt;" and "b".
void AppendEscaped(std::string_view text, std::string& out) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view reference = ReferenceOf(text[i]);
        if (reference.empty()) {
            continue;
        }
        out.append(text.substr(from, i - from));
        out.append(reference);
        from = i + 1;
    }
    out.append(text.substr(from));
}

// Counts the bytes `AppendEscaped` writes for `c`: 5 for '&', 1 for a letter.
std::size_t EscapedSize(char c) {
    const std::string_view reference = ReferenceOf(c);
    return reference.empty() ? 1 : reference.size();
}

} // namespace parsetta::core
