#include <parsetta/Outcome.h>

namespace parsetta {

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

} // namespace parsetta
