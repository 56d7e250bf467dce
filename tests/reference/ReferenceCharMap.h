// What each code of a Farsi run gives, written down from the character tables of the format
// as code points and texts, independently of the engine's map. Tests check the engine's map
// and the builder's codes against it.
#pragma once

#include <array>
#include <string>

// The 256 expected output texts, indexed by code; `farsiYeh` selects the form of the seven
// YEH entries (U+06CC instead of U+064A, and of U+0649 for code 125).
const std::array<std::string, 256>& ReferenceCharMap(bool farsiYeh);

// The seven codes whose output `farsiYeh` switches.
inline constexpr std::array<int, 7> YehCodes = {123, 125, 158, 160, 195, 197, 229};
