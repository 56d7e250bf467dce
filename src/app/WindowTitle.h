// The window's caption, which names the program's version.
#pragma once

#include <string>
#include <string_view>

// "Parsetta  [vMAJOR.MINOR]" (two spaces before the bracket) for `version` "MAJOR.MINOR.0", and
// with ".PATCH" after MINOR for a patch other than 0: 0.95.0 gives "Parsetta  [v0.95]".
std::string WindowTitle(std::string_view version);
