// `parsetta FILE`: the document the window chooses at start-up, exactly as if it had been
// picked in the document dialog (so that a file manager can open a .trd file with the window).
#pragma once

#include <string>
#include <vector>

class TForm1;

// The program's name, as its messages begin.
inline constexpr char ProgramName[] = "parsetta";

// Chooses the first of `documents` in `window` as a confirmed document dialog would; a relative
// path is taken from the working directory. A first document that is not an existing file, or
// whose name the document box cannot hold as it is (not valid UTF-8, or with leading or
// trailing bytes that the box's trimming would take away), is not chosen, and the documents
// after the first are ignored. Returns one line (bytes, names escaped) for standard error for
// each document not taken; empty when all went well.
std::vector<std::string> OpenStartDocument(TForm1& window,
                                           const std::vector<std::string>& documents);
