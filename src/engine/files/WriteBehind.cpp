#include "WriteBehind.h"

#include <system_error>

namespace parsetta::files {
namespace {

// The bytes passed on at once before a writer thread starts.
constexpr std::size_t AtOnce = std::size_t{1} << 20;

} // namespace

TWriteBehind::~TWriteBehind() {
    Finish();
}

bool TWriteBehind::Write(std::string_view bytes) {
    if (!Ok) {
        return false;
    }
    if (PassedOnAtOnce < AtOnce || !StartWriter()) {
        PassedOnAtOnce += bytes.size();
        Ok = Target(bytes);
        return Ok;
    }
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [this] { return !Busy; });
        Ok = WriterOk;
        if (Ok) {
            // One copy of a piece costs far less than passing it on: a buffer of its own each
            // would gain nothing but memory.
            Piece.assign(bytes);
            Busy = true;
        }
    }
    Changed.notify_all();
    return Ok;
}

bool TWriteBehind::Finish() {
    if (Writer.joinable()) {
        {
            std::unique_lock lock(Mutex);
            Changed.wait(lock, [this] { return !Busy; });
            Stopping = true;
            Ok = Ok && WriterOk;
        }
        Changed.notify_all();
        Writer.join();
    }
    return Ok;
}

// True when the writer runs, started now or before.
bool TWriteBehind::StartWriter() {
    if (Writer.joinable()) {
        return true;
    }
    if (!WithoutWriter) {
        try {
            Writer = std::thread([this] { PassOn(); });
        } catch (const std::system_error&) {
            WithoutWriter = true;
        }
    }
    return !WithoutWriter;
}

void TWriteBehind::PassOn() {
    std::unique_lock lock(Mutex);
    for (;;) {
        Changed.wait(lock, [this] { return Busy || Stopping; });
        if (!Busy) {
            return;
        }
        lock.unlock();
        const bool stored = Target(Piece);
        lock.lock();
        WriterOk = WriterOk && stored;
        Busy = false;
        Changed.notify_all();
    }
}

} // namespace parsetta::files
