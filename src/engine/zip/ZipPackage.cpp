// The zip container: local headers, zlib's raw deflate and CRC-32, data descriptors and the
// central directory.
#include <parsetta/Zip.h>

#include <algorithm>
#include <limits>
#include <utility>

#include <zlib.h>

namespace parsetta {
namespace {

// Put32 writes the low byte first, so this goes out as 50 4B 03 04: "PK", then two bytes that tell
// the kind of record.
constexpr std::uint32_t LocalSignature = 0x04034B50;
constexpr std::uint32_t DescriptorSignature = 0x08074B50;
constexpr std::uint32_t CentralSignature = 0x02014B50;
constexpr std::uint32_t EndSignature = 0x06054B50;
// General purpose flag: sizes and CRC follow the data in a descriptor.
constexpr std::uint16_t DataDescriptorFlag = 0x0008;
constexpr std::uint16_t Deflated = 8;
constexpr std::uint16_t VersionNeeded = 20;
// 1980-01-01 00:00, the first time a zip entry can have: the same input gives the same bytes.
constexpr std::uint16_t FixedTime = 0;
// The DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day in the low
// bits. Year 0, month 1, day 1 gives 33; a plain 0 would be month 0, day 0.
constexpr std::uint16_t FixedDate = (1 << 5) | 1;
// Sizes and offsets are written as 32-bit fields, so both Put and Write stop at this limit.
constexpr std::uint64_t Max32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t OutPiece = std::size_t{1} << 16;

// Little-endian whatever the machine's own order: 0x0403 becomes 03 04. Higher bits are dropped
// without an error, so callers must keep values in range.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint64_t value) {
    Put16(out, static_cast<std::uint32_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint32_t>((value >> 16) & 0xFFFF));
}

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
    while (!bytes.empty()) {
        // zlib counts in uInt, which may be narrower than size_t, so long input goes in pieces of
        // at most 1 GiB. Passing the last result back in makes the CRC the same as for one call.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = static_cast<std::uint32_t>(
            crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece));
        bytes.remove_prefix(piece);
    }
    return crc;
}

} // namespace

// One deflater and its output buffer serve all compressed entries in turn. zlib's state points
// back at its z_stream, so this object must not move while a stream is open.
struct TZipWriter::TDeflater {
    z_stream Stream{};
    std::string Out = std::string(OutPiece, '\0');
    // True only between a successful deflateInit2 and its deflateEnd, so the destructor frees a
    // stream that a failure left open and never ends one twice.
    bool Started = false;

    ~TDeflater() {
        if (Started) {
            deflateEnd(&Stream);
        }
    }
};

TZipWriter::TZipWriter(TByteSink sink) : Sink(std::move(sink)) {}

// Defined here because TDeflater is complete only in this file, and destroying the pointer to it
// needs the full type.
TZipWriter::~TZipWriter() = default;

// Every byte of the archive passes through here, which keeps Offset equal to the position in the
// output. The first failure is final: Ok stays false and the sink is not called again.
bool TZipWriter::Put(std::string_view bytes) {
    Ok = Ok && Offset + bytes.size() <= Max32 && Sink(bytes);
    Offset += bytes.size();
    return Ok;
}

// Takes 30 bytes plus the name. A stored entry of 39 bytes with an 8-byte name at offset 0
// therefore puts the next entry at 77.
void TZipWriter::LocalHeader(const TEntry& entry, std::string& out) const {
    Put32(out, LocalSignature);
    Put16(out, VersionNeeded);
    Put16(out, entry.Compressed ? DataDescriptorFlag : 0);
    Put16(out, entry.Compressed ? Deflated : 0);
    Put16(out, FixedTime);
    Put16(out, FixedDate);
    // A compressed entry's CRC and sizes are in its descriptor: zero here.
    Put32(out, entry.Compressed ? 0 : entry.Crc);
    Put32(out, entry.Compressed ? 0 : entry.CompressedSize);
    Put32(out, entry.Compressed ? 0 : entry.Size);
    Put16(out, static_cast<std::uint32_t>(entry.Name.size()));
    Put16(out, 0); // no extra field
    out += entry.Name;
}

bool TZipWriter::Begin(std::string_view name, bool compress) {
    TEntry entry;
    entry.Name = name;
    entry.Compressed = compress;
    // The local header is the next thing written for either kind of entry, so this is where it
    // will start, provided the entry before was closed with End.
    entry.Offset = Offset;
    Entries.push_back(std::move(entry));
    // A stored entry has no descriptor, so its header needs the CRC and sizes first. Nothing is
    // written until End; the data waits in memory.
    if (!compress) {
        Stored.clear();
        return Ok;
    }
    std::string header;
    LocalHeader(Entries.back(), header);
    if (!Put(header)) {
        return false;
    }
    if (!Deflater) {
        Deflater = std::make_unique<TDeflater>();
    }
    TDeflater& d = *Deflater;
    // Clears what the entry before left behind; null allocator fields make zlib use its own.
    d.Stream = z_stream{};
    // Raw deflate (negative window bits): the zip entry has no zlib header. The fastest level:
    // on the 64 MiB document it takes a quarter of the time of the default, for files a third
    // larger (42 MB against 31 MB of ODT, from 120 MB of HTML).
    d.Started = deflateInit2(&d.Stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8,
                             Z_DEFAULT_STRATEGY) == Z_OK;
    Ok = Ok && d.Started;
    return Ok;
}

bool TZipWriter::Deflate(std::string_view bytes, bool finish) {
    TDeflater& d = *Deflater;
    TEntry& entry = Entries.back();
    // Runs once even for empty input, which is how End gets the compressor's remaining output.
    do {
        const auto piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        d.Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        d.Stream.avail_in = static_cast<uInt>(piece);
        // Z_FINISH may go only with the final piece, since zlib accepts no new input after it.
        const bool last = finish && piece == bytes.size();
        int status;
        do {
            d.Stream.next_out = reinterpret_cast<Bytef*>(d.Out.data());
            d.Stream.avail_out = static_cast<uInt>(d.Out.size());
            status = deflate(&d.Stream, last ? Z_FINISH : Z_NO_FLUSH);
            // Z_BUF_ERROR is no failure: it means only that this call had nothing to do, as when
            // the output ended exactly at the buffer's end.
            if (status == Z_STREAM_ERROR) {
                return Ok = false;
            }
            const std::size_t produced = d.Out.size() - d.Stream.avail_out;
            entry.CompressedSize += produced;
            if (!Put({d.Out.data(), produced})) {
                return false;
            }
        } while (d.Stream.avail_out == 0 || (last && status != Z_STREAM_END));
        bytes.remove_prefix(piece);
    } while (!bytes.empty());
    return Ok;
}

bool TZipWriter::Write(std::string_view bytes) {
    if (!Ok || Entries.empty()) {
        return false;
    }
    TEntry& entry = Entries.back();
    // CRC and size are of the uncompressed bytes; Deflate counts the compressed ones.
    entry.Crc = Crc32(entry.Crc, bytes);
    entry.Size += bytes.size();
    if (entry.Size > Max32) {
        return Ok = false;
    }
    if (!entry.Compressed) {
        Stored.append(bytes);
        return true;
    }
    return Deflate(bytes, false);
}

// Must follow the last Write of each entry: it writes a stored entry whole, or ends a compressed
// one and adds its descriptor.
bool TZipWriter::End() {
    if (!Ok || Entries.empty()) {
        return false;
    }
    TEntry& entry = Entries.back();
    if (!entry.Compressed) {
        entry.CompressedSize = entry.Size;
        std::string header;
        LocalHeader(entry, header);
        return Put(header) && Put(Stored);
    }
    if (!Deflate({}, true)) {
        return false;
    }
    // Ends the stream now, as the next Begin wipes the z_stream and would lose its memory.
    deflateEnd(&Deflater->Stream);
    Deflater->Started = false;
    std::string descriptor;
    Put32(descriptor, DescriptorSignature);
    Put32(descriptor, entry.Crc);
    Put32(descriptor, entry.CompressedSize);
    Put32(descriptor, entry.Size);
    return Put(descriptor);
}

// Call once, after the last entry's End: the directory repeats each entry's final CRC, sizes and
// offset. It is built in memory first, because the end record needs its length.
bool TZipWriter::Finish() {
    if (!Ok) {
        return false;
    }
    // Taken before Put(directory) moves Offset on.
    const std::uint64_t directoryOffset = Offset;
    std::string directory;
    for (const TEntry& entry : Entries) {
        Put32(directory, CentralSignature);
        Put16(directory, VersionNeeded); // made by: MS-DOS attributes, version 2.0
        Put16(directory, VersionNeeded);
        Put16(directory, entry.Compressed ? DataDescriptorFlag : 0);
        Put16(directory, entry.Compressed ? Deflated : 0);
        Put16(directory, FixedTime);
        Put16(directory, FixedDate);
        // Real values for compressed entries too, unlike the zeros in their local headers.
        Put32(directory, entry.Crc);
        Put32(directory, entry.CompressedSize);
        Put32(directory, entry.Size);
        Put16(directory, static_cast<std::uint32_t>(entry.Name.size()));
        Put16(directory, 0); // extra field
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, entry.Offset);
        directory += entry.Name;
    }
    std::string end;
    Put32(end, EndSignature);
    Put16(end, 0);
    Put16(end, 0);
    // Entries on this disk, then entries in all: equal, as there is one disk.
    Put16(end, static_cast<std::uint32_t>(Entries.size()));
    Put16(end, static_cast<std::uint32_t>(Entries.size()));
    Put32(end, directory.size());
    Put32(end, directoryOffset);
    Put16(end, 0); // comment
    return Put(directory) && Put(end);
}

// Gives the conversion a zip writer on the same sink, and turns any exception, one thrown by the
// sink included, into an Unexpected result.
TJobResult ConvertToBytes(std::string_view document, std::string_view templateText,
                          const TConvertOptions& options, const TByteSink& sink) {
    try {
        TZipWriter zip(sink);
        return ConvertToBytes(document, templateText, options, sink, zip);
    } catch (...) {
        return {TOutcome::Unexpected};
    }
}

} // namespace parsetta
