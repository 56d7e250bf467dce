/*
 * Turns an outcome into text: a message that may span several lines, a fixed upper-case name, and
 * the message joined into one line. StatusLine builds on StatusText, so a changed message changes
 * both.
 */
#include <parsetta/Outcome.h>

#include <parsetta/Text.h>

namespace parsetta {

// The switch has no default, so a compiler can warn when a new outcome lacks a case. Unexpected,
// and a value outside the enumeration, reach the last return.
std::string_view StatusText(TOutcome outcome) {
    switch (outcome) {
    case TOutcome::Done:
        return "   DONE!";
    case TOutcome::TrdOpenFailed:
        return "Failed to open TRD-file!\r\n";
    case TOutcome::NotTovarel:
        return "Input file is not Tovarel file!";
    case TOutcome::TooLarge:
        return "TRD-file is too large!\r\n";
    case TOutcome::HtmOpenFailed:
        return "Failed to open HTM-file!\r\n";
    case TOutcome::OutOpenFailed:
        return "Failed to open OUT-file!\r\n";
    case TOutcome::HtmAndOutOpenFailed:
        return "Failed to open HTM-file!\r\nFailed to open OUT-file!\r\n";
    case TOutcome::NoMarker:
        return "HTM-file has no <!- farsi -> marker!\r\n";
    case TOutcome::ReplacesInput:
        return "OUT-file would replace an input file!\r\n";
    case TOutcome::OutWriteFailed:
        return "Failed to write OUT-file!\r\n";
    case TOutcome::Unexpected:
        break;
    }
    return "Unexpected error!";
}

std::string_view OutcomeName(TOutcome outcome) {
    switch (outcome) {
    case TOutcome::Done:
        return "DONE";
    case TOutcome::TrdOpenFailed:
        return "TRD_OPEN_FAILED";
    case TOutcome::NotTovarel:
        return "NOT_TOVAREL";
    case TOutcome::TooLarge:
        return "TOO_LARGE";
    case TOutcome::HtmOpenFailed:
        return "HTM_OPEN_FAILED";
    case TOutcome::OutOpenFailed:
        return "OUT_OPEN_FAILED";
    case TOutcome::HtmAndOutOpenFailed:
        return "HTM_AND_OUT_OPEN_FAILED";
    case TOutcome::NoMarker:
        return "NO_MARKER";
    case TOutcome::ReplacesInput:
        return "REPLACES_INPUT";
    case TOutcome::OutWriteFailed:
        return "OUT_WRITE_FAILED";
    case TOutcome::Unexpected:
        break;
    }
    return "UNEXPECTED";
}

// With "; " between, HtmAndOutOpenFailed gives "Failed to open HTM-file!; Failed to open
// OUT-file!".
std::string StatusLine(TOutcome outcome, std::string_view between) {
    std::string line;
    std::string_view rest = StatusText(outcome);
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find("\r\n");
        const std::string_view piece = TrimText(rest.substr(0, lineEnd));
        // Empty pieces are skipped, so no separator is written for them.
        if (!piece.empty()) {
            line += line.empty() ? "" : between;
            line += piece;
        }
        // The test for npos comes first because npos + 2 would wrap round to 1; an empty rest ends
        // the loop.
        rest = lineEnd == std::string_view::npos ? std::string_view{} : rest.substr(lineEnd + 2);
    }
    return line;
}

std::string_view DocumentDetail(TOutcome outcome, std::uint64_t documentSize) {
    return outcome == TOutcome::NotTovarel && documentSize == 0 ? "empty file" : "";
}

} // namespace parsetta
