// Documents at the engine's limits, for the tests of every front end.
#pragma once

#include <string>

// A document of 150 MiB that switches between a bold and an italic look for every character, a
// quotation mark of a plain run: its DOCX's main part would take more than 4 GiB (the engine's
// tests measure it), so that the editable formats refuse it, at the cost of counting its bytes.
std::string DocumentPastTheDocxLimit();
