// Writing an editable document's parts to the caller's part sink, the long one in large pieces.
#pragma once

#include <string_view>

#include <parsetta/Core.h>

#include "ChunkedOutput.h"

namespace parsetta::core {

class TPackageParts {
public:
    explicit TPackageParts(TPartSink& parts) : Parts(parts) {}

    void Begin(std::string_view name, bool compress = true) {
        Ok = Ok && Parts.Begin(name, compress);
    }
    void Append(std::string_view bytes) { Out.Append(bytes); }
    void End() { Ok = Out.Flush() && Ok && Parts.End(); }
    // A whole part at once.
    void Part(std::string_view name, std::string_view bytes, bool compress = true) {
        Begin(name, compress);
        Append(bytes);
        End();
    }
    // Passes on what is collected; whether every part was stored.
    bool Flush() { return Out.Flush() && Ok; }
    // A part was refused: decoding further is work for nothing.
    bool Refused() const { return !Ok || Out.Refused(); }

private:
    TPartSink& Parts;
    bool Ok = true;
    // Refuses everything once a part failed, so that a job ends soon after.
    TByteSink Sink = [this](std::string_view bytes) { return Ok && Parts.Write(bytes); };
    TChunkedOutput Out{Sink};
};

} // namespace parsetta::core
