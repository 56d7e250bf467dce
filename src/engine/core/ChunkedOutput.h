// A job's output collected and handed to the caller's sink in large pieces.
#pragma once

#include <string>
#include <string_view>

#include <parsetta/Core.h>

namespace parsetta::core {

class TChunkedOutput {
public:
    // Room for a letter's page is reserved up front: an archive of small documents paid a
    // dozen doublings and copies per page (a tenth of its instructions). A large output
    // reaches the piece size after a few more.
    explicit TChunkedOutput(const TByteSink& sink) : Sink(sink) { Buffer.reserve(FirstRoom); }

    // Once the sink has refused, nothing more is kept: the job is ending.
    void Append(std::string_view bytes) {
        if (!Ok) {
            return;
        }
        Buffer.append(bytes);
        if (Buffer.size() >= Piece) {
            Flush();
        }
    }
    // Passes on everything collected; false when the sink refused any of the output.
    bool Flush() {
        if (Ok && !Buffer.empty()) {
            Ok = Sink(Buffer);
        }
        Buffer.clear();
        return Ok;
    }
    // The sink refused a piece: the output is lost, and decoding further is work for nothing.
    bool Refused() const { return !Ok; }

private:
    // Handed on once this much is collected. A file job copies each piece of a large output
    // for its writer thread: at 256 KiB this buffer and that copy together hold less than one
    // piece of 1 MiB did, and the larger requests gained nothing.
    static constexpr std::size_t Piece = std::size_t{256} << 10;
    static constexpr std::size_t FirstRoom = std::size_t{128} << 10;

    const TByteSink& Sink;
    std::string Buffer;
    bool Ok = true;
};

} // namespace parsetta::core
