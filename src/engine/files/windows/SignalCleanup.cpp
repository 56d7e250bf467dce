// Ctrl+C and closing the console end the process, and the system then closes its handles:
// every temporary page, deleted on close, goes with them. Nothing is left to install.
#include <parsetta/Files.h>

namespace parsetta {

void RemoveTemporariesOnSignals() {}

} // namespace parsetta
