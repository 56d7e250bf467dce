// A large output written by a thread of its own while the job decodes its next piece.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <parsetta/Core.h>

namespace parsetta::files {

// Passes each piece on to `target` in order. The first MiB is passed on at once, on the
// caller's thread: most outputs are smaller, and a thread would cost them more than it gains.
// From there on, each piece is copied and passed on by a writer thread while the caller goes on
// (decoding the next piece); the caller waits only while the piece before is still being passed
// on. Where no thread can be started, every piece is passed on at once.
class TWriteBehind {
public:
    explicit TWriteBehind(const TByteSink& target) : Target(target) {}
    ~TWriteBehind();
    TWriteBehind(const TWriteBehind&) = delete;
    TWriteBehind& operator=(const TWriteBehind&) = delete;

    // False once `target` has refused a piece (perhaps an earlier one).
    bool Write(std::string_view bytes);
    // Waits until every piece is passed on; false when `target` refused any of them.
    bool Finish();

private:
    bool StartWriter();
    void PassOn();

    const TByteSink& Target;
    std::size_t PassedOnAtOnce = 0;
    // No thread could be started: none is tried again.
    bool WithoutWriter = false;
    bool Ok = true;
    std::mutex Mutex;
    std::condition_variable Changed;
    // The piece the writer passes on while `Busy`.
    std::string Piece;
    bool Busy = false;
    bool Stopping = false;
    bool WriterOk = true;
    std::thread Writer;
};

} // namespace parsetta::files
