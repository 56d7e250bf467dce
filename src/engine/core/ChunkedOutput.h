// A job's output collected and handed to the caller's sink in large pieces.
#pragma once

#include <string_view>

#include <parsetta/Core.h>

#include "ByteRoom.h"

namespace parsetta::core {

class TChunkedOutput {
public:
    // Room for a letter's page is reserved up front: an archive of small documents paid a
    // dozen doublings and copies per page (a tenth of its instructions). A large output
    // reaches the piece size after a few more.
    explicit TChunkedOutput(const TByteSink& sink) : Sink(sink), Buffer(FirstRoom) {}

    // Once the sink has refused, nothing more is kept: the job is ending. A full piece is passed
    // on before the bytes are added, never after, so that what was just written stays here
    // until the next call (see `Room`).
    void Append(std::string_view bytes) {
        if (!Ok) {
            return;
        }
        PassOnFull();
        Buffer.Append(bytes);
    }
    // The collected bytes, to write into in place. Nothing written since the last `Append` or
    // `PassOnFull` has been passed on yet, so it can still be cut or moved.
    TByteRoom& Room() { return Buffer; }
    // Passes on what is collected once it fills a piece.
    void PassOnFull() {
        if (Buffer.Size() >= Piece) {
            Flush();
        }
    }
    // Passes on everything collected; false when the sink refused any of the output.
    bool Flush() {
        if (Ok && Buffer.Size() > 0) {
            Ok = Sink(Buffer.Written());
        }
        Buffer.Clear();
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
    TByteRoom Buffer;
    bool Ok = true;
};

} // namespace parsetta::core
