// The zip container of the editable documents (ODT, DOCX), written through zlib, and the one
// call that converts a document to any format's bytes with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertToBytes.h"

namespace parsetta {

// Packs parts into a zip file as they come, to a byte sink: each compressed part is streamed
// with its sizes in a data descriptor after it, so nothing is held whole. Entries have a fixed
// time, so the same parts give the same bytes. An archive past 4 GiB is refused (a part's
// write fails) rather than written with 64-bit sizes. The writer keeps its own copy of the sink.
class TZipWriter final : public TPackage {
public:
    explicit TZipWriter(TByteSink sink);
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    bool Begin(std::string_view name, bool compress) override;
    bool Write(std::string_view bytes) override;
    bool End() override;
    // Writes the central directory; false when any of the archive could not be stored.
    bool Finish() override;

private:
    struct TEntry {
        std::string Name;
        bool Compressed = true;
        std::uint32_t Crc = 0;
        std::uint64_t CompressedSize = 0;
        std::uint64_t Size = 0;
        std::uint64_t Offset = 0;
    };
    struct TDeflater;

    bool Put(std::string_view bytes);
    bool Deflate(std::string_view bytes, bool finish);
    void LocalHeader(const TEntry& entry, std::string& out) const;

    TByteSink Sink;
    std::vector<TEntry> Entries;
    // Made for the first compressed part.
    std::unique_ptr<TDeflater> Deflater;
    // A stored part is small (ODT's "mimetype"): it is kept until its end, so that its local
    // header can hold its sizes.
    std::string Stored;
    std::uint64_t Offset = 0;
    bool Ok = true;
};

// Converts one document held in memory to `options.Format`: HTML and text as `ConvertBytes`
// writes them, ODT and DOCX as zip files (`ConvertToBytes` with a `TZipWriter` on `sink`).
// Never throws: every outcome is in the result.
TJobResult ConvertToBytes(std::string_view document, std::string_view templateText,
                          const TConvertOptions& options, const TByteSink& sink);

} // namespace parsetta
