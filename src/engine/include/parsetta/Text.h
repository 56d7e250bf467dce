// Byte-string helpers shared by the engine and its callers.
#pragma once

#include <string_view>

namespace parsetta {

// Removes every leading and trailing byte of value 32 or less; bytes 128 to 255 stay.
std::string_view TrimText(std::string_view text);

// Whether `text` ends with `lowerSuffix` (written in lower case), its ASCII letters in either
// case: file names from DOS keep their extensions in capitals ("NOWRUZ.TRD").
bool EndsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix);

} // namespace parsetta
