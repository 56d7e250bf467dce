// One call for every output format: a document held in memory converted to `options.Format`,
// its container packed by the caller's own packer (the zip library's `TZipWriter`, the page's
// worker), so that the call needs no zip library of its own.
#pragma once

#include <string_view>

#include "Core.h"

namespace parsetta {

// Packs the parts of an editable document into its container as they come.
class TPackage : public TPartSink {
public:
    // The last part has ended: completes the container. False when any of it could not be
    // stored, which ends the job with `TOutcome::OutWriteFailed`.
    virtual bool Finish() = 0;

protected:
    ~TPackage() = default;
};

// Converts `document` to `options.Format`: a streamed format (HTML, text) as `ConvertBytes`
// writes it to `sink`; an editable one (ODT, DOCX) as `ConvertParts` gives its parts to
// `package`, which is then finished. Never throws: every outcome is in the result.
TJobResult ConvertToBytes(std::string_view document, std::string_view templateText,
                          const TConvertOptions& options, const TByteSink& sink, TPackage& package);

} // namespace parsetta
