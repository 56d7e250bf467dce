// The Win32 binding's texts: the controls show UTF-16, the window's rules hold UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

// `utf8` as the system's wide text; a byte that begins no UTF-8 sequence shows as U+FFFD.
std::wstring WideText(std::string_view utf8);
// `wide` in UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Text(std::wstring_view wide);
