// The name a document's output gets: the same rule for trd2html, the window, the browser page
// and every other caller of the core.
#pragma once

#include <string>
#include <string_view>

#include "Options.h"

namespace parsetta {

// The output path of a document: its path up to the last "." of its file name, then the format's
// extension ("html", "txt", "odt", "docx"). "a/letter.trd" gives "a/letter.html"; "a.b/letter"
// gives "a.b/letter.html".
std::string OutputPathFor(std::string_view documentPath,
                          TOutputFormat format = TOutputFormat::Html);

} // namespace parsetta
