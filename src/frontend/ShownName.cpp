/*
 * Makes a name printable in one pass from left to right. At each position a whole UTF-8 sequence
 * is tried first and copied unless it encodes a C1 control; a byte that starts none gets a short
 * escape, an octal one, or is kept. The helpers hold no state.
 */
#include "ShownName.h"

#include <parsetta/Text.h>

namespace {

// On Windows "\" separates folders and is in no name: a path shows as it is typed there.
#ifdef _WIN32
constexpr bool BackslashSeparates = true;
#else
constexpr bool BackslashSeparates = false;
#endif

// The C escape of the byte, or 0 when it has none.
char ShortEscape(unsigned char byte) {
    switch (byte) {
    case '\a':
        return 'a';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\v':
        return 'v';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    case '\\':
        return BackslashSeparates ? 0 : '\\';
    default:
        return 0;
    }
}

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool IsC1(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

// Gives 0 past the end, so callers may look ahead without a check.
unsigned char ByteAt(std::string_view text, std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// Always three digits, so a digit that follows in the name cannot be read as part of the escape:
// 0x1B gives \033, 0x9B gives \233.
void AppendOctal(std::string& shown, unsigned char byte) {
    shown += '\\';
    shown += static_cast<char>('0' + (byte >> 6));
    shown += static_cast<char>('0' + ((byte >> 3) & 7));
    shown += static_cast<char>('0' + (byte & 7));
}

} // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (const std::size_t length = parsetta::Utf8SequenceAt(name, at); length > 0) {
            // U+0080 to U+009F are the two bytes C2 80 to C2 9F.
            if (length == 2 && byte == 0xC2 && IsC1(ByteAt(name, at + 1))) {
                AppendOctal(shown, byte);
                AppendOctal(shown, ByteAt(name, at + 1));
            } else {
                shown += name.substr(at, length);
            }
            at += length;
            continue;
        }
        // Comes before the octal test because a line break is a control too and would otherwise
        // show as \012.
        if (const char escape = ShortEscape(byte); escape != 0) {
            shown += '\\';
            shown += escape;
        } else if (IsControl(byte) || IsC1(byte)) {
            AppendOctal(shown, byte);
        } else {
            // A stray byte from 0xA0 up also ends here and is kept, though it is not valid UTF-8.
            shown += static_cast<char>(byte);
        }
        ++at;
    }
    return shown;
}
