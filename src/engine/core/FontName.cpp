// The font name of the editable documents: one that their XML can hold as it is.
#include <parsetta/Options.h>

#include "XmlText.h"

namespace parsetta {
namespace {

std::size_t Replacements(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\xEF\xBF\xBD"); at != std::string_view::npos;
         at = text.find("\xEF\xBF\xBD", at + 3)) {
        ++count;
    }
    return count;
}

// A tab, which XML keeps, or a C1 control (U+0080 to U+009F) in text known to be UTF-8.
bool HoldsOtherControl(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\t' || (byte == 0xC2 && i + 1 < utf8.size() &&
                             static_cast<unsigned char>(utf8[i + 1]) <= 0x9F)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string FontNameProblem(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    // What the cleaning of plain runs changes in the name is what XML could not hold.
    const std::string characters = core::XmlCharacters(name);
    if (Replacements(characters) > Replacements(name)) {
        return "the name is not valid UTF-8";
    }
    if (characters != name || HoldsOtherControl(name)) {
        return "the name holds a control character, U+FFFE or U+FFFF";
    }
    return {};
}

} // namespace parsetta
