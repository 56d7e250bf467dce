/*
 * Rewrites a name byte by byte so that it prints on one line and can still be told apart from any
 * other name.
 */
#include "ShownName.h"

namespace {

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
        return '\\';
    default:
        return 0;
    }
}

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Tried before the octal form, since a line break is a control byte too and would
        // otherwise come out as "\012".
        if (const char escape = ShortEscape(byte); escape != 0) {
            shown += '\\';
            shown += escape;
        } else if (IsControl(byte)) {
            shown += '\\';
            // Three octal digits, highest first: DEL, 0x7F or 127, gives 1, 7, 7 and so "\177".
            shown += static_cast<char>('0' + (byte >> 6));
            shown += static_cast<char>('0' + ((byte >> 3) & 7));
            shown += static_cast<char>('0' + (byte & 7));
        } else {
            shown += c;
        }
    }
    return shown;
}
