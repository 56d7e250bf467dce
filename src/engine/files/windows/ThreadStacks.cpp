// A Windows thread's stack is address space reserved and committed only as it is used, so the
// default costs a batch nothing: there is no process-wide default to lower.
#include <parsetta/Batch.h>

namespace parsetta {

void UseSmallThreadStacks() {}

} // namespace parsetta
