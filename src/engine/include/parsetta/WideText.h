// Text between the UTF-8 that every part of this system holds and the UTF-16 that the Windows
// API takes and gives (file names, the command line, controls). Windows only: the file layer's
// Windows part implements it.
#pragma once

#include <string>
#include <string_view>

namespace parsetta {

// `utf8` in UTF-16; empty when it is not valid UTF-8 (no file and no control holds such text).
std::wstring WideText(std::string_view utf8);

// `wide` in UTF-8. A name on the disk may hold a surrogate without its pair, which no UTF-8
// holds: it becomes U+FFFD, a name that leads to no file, never an exception.
std::string Utf8Text(std::wstring_view wide);

} // namespace parsetta
