// The POSIX host's part of the interruption handling: sigaction handlers
// that only note the signal, and sigprocmask for the holds.
#include <signal.h>

#include "interrupt_host.h"
#include "shell.h"

namespace {

sigset_t g_heldSignals;
sigset_t g_previousMask;

extern "C" void OnInterruptSignal(int nSignal) { NoteInterrupt(nSignal); }

sigset_t HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&set, nSignal);
    return set;
}

}  // namespace

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read that waits for a line returns, so that the
    // signal is acted on at once rather than after the next line arrives.
    action.sa_flags = 0;
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(nSignal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void HoldSignals(bool fHold) {
    if (fHold) {
        g_heldSignals = HeldSignals();
        sigprocmask(SIG_BLOCK, &g_heldSignals, &g_previousMask);
    } else {
        sigprocmask(SIG_SETMASK, &g_previousMask, nullptr);
    }
}
