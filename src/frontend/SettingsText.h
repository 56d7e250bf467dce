// Looking up one value of convert.ini's text. Plain C++ with no Qt, so that the fuzzer and the
// tests can run it without a window.
#pragma once

#include <string>
#include <string_view>

// The trimmed value between the first "<tag>" and the first "</tag>" of `text`; empty when the
// closing marker is missing or comes first. Without the opening marker, the value starts at
// byte tag.size() + 1 of the text, as if the marker began one byte before the text.
std::string ReadSettingsTag(std::string_view text, std::string_view tag);
