// Byte-string helpers shared by the engine and its callers.
#pragma once

#include <string_view>

namespace parsetta {

// Removes every leading and trailing byte of value 32 or less; bytes 128 to 255 stay.
std::string_view TrimText(std::string_view text);

} // namespace parsetta
