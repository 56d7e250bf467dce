// An upper bound of the size of an editable document's main part, known before it is written.
#pragma once

#include <cstdint>

#include "CharTables.h"
#include "OfficeWriter.h"
#include "Scanning.h"

namespace parsetta::core {

// The most bytes a part may hold: a zip entry without 64-bit sizes holds less than 4 GiB, and
// office suites do not open one with them.
inline constexpr std::uint64_t MaxPartSize = 0xFFFFFFFF;

// At least as many bytes as the main part of `doc` takes in the format of `costs`, with
// `farsiChars` for its Farsi runs. Each byte is counted at the most it can give in either run,
// each code at a run's break, each byte that can end a paragraph at a paragraph with its number:
// exact counts of the document's bytes, never a decoding. A small document is bounded from its
// size alone.
std::uint64_t MainPartBound(TDocumentBytes doc, const TCharTable& farsiChars,
                            const TPartCosts& costs);
// The bound from the counts of the document's bytes, which `MainPartBound` gives when the one
// from its size alone passes the limit.
std::uint64_t CountedPartBound(TDocumentBytes doc, const TCharTable& farsiChars,
                               const TPartCosts& costs);

} // namespace parsetta::core
