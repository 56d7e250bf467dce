// The page a document goes into when no template is given: the same for trd2html, the browser
// page and every other caller of the core.
#pragma once

#include <string_view>

namespace parsetta {

// A complete UTF-8, right-to-left Persian HTML5 page holding the marker "<!- farsi ->".
std::string_view BuiltInPage();

} // namespace parsetta
