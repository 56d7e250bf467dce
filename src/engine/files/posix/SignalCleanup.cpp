// Temporary pages that have a name are removed when SIGINT, SIGTERM or SIGHUP ends the program.
#include <parsetta/Files.h>

#include "TemporaryMarks.h"

#include <csignal>

namespace parsetta {
namespace {

extern "C" void RemoveTemporariesAndDie(int signalNumber) {
    files::RemoveNamedTemporaries();
    // Die of the same signal, so that the parent sees how the program ended.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

} // namespace

void RemoveTemporariesOnSignals() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // A signal the caller ignores (nohup's SIGHUP) stays ignored.
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndDie;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace parsetta
