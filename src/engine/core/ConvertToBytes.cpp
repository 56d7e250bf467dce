/*
 * Sends a streamed format's output to the sink and any other format's parts into the package,
 * which is finished here.
 */
#include <parsetta/ConvertToBytes.h>

#include <parsetta/Formats.h>

namespace parsetta {

TJobResult ConvertToBytes(std::string_view document, std::string_view templateText,
                          const TConvertOptions& options, const TByteSink& sink,
                          TPackage& package) {
    if (FormatInfo(options.Format).Delivery == TDelivery::Streamed) {
        return ConvertBytes(document, templateText, options, sink);
    }
    TJobResult result = ConvertParts(document, options, package);
    try {
        // Only a Done conversion is finished, so an earlier failure keeps its own outcome.
        if (result.Outcome == TOutcome::Done && !package.Finish()) {
            result.Outcome = TOutcome::OutWriteFailed;
        }
    } catch (...) {
        // ConvertParts catches its own exceptions, so this handles a throw from Finish.
        result = {TOutcome::Unexpected};
    }
    return result;
}

} // namespace parsetta
