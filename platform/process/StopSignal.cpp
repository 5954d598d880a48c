/*
 * Block masks the stop signals and Wait takes one with sigwait, both using the set from StopSet.
 */
#include "platform/process/StopSignal.h"

#include <pthread.h>
#include <signal.h>

namespace Platform {

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void StopSignal::Block() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

const char* StopSignal::Wait() {
    const sigset_t set = StopSet();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    // The set holds just two signals, so the other is SIGTERM.
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

} // namespace Platform
