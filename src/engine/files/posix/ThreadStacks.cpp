#include <parsetta/Batch.h>

#include <pthread.h>

namespace parsetta {

void UseSmallThreadStacks() {
    pthread_attr_t threads;
    if (pthread_attr_init(&threads) != 0) {
        return; // the threads keep the default stack
    }
    if (pthread_attr_setstacksize(&threads, ThreadStackSize) == 0) {
        pthread_setattr_default_np(&threads);
    }
    pthread_attr_destroy(&threads);
}

} // namespace parsetta
