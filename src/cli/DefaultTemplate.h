// The page a document goes into when no template is given.
#pragma once

#include <string_view>

// A complete UTF-8, right-to-left Persian HTML5 page holding the marker "<!- farsi ->".
std::string_view DefaultTemplateText();
