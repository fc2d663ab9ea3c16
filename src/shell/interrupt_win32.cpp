// The Windows host's part of the interruption handling: Ctrl-C and
// Ctrl-Break are noted by the C runtime's signal handler. Windows cannot
// block them, and needs not: the handler only notes the signal, and
// CheckInterrupt does nothing while a hold is in force.
#include <csignal>

#include "interrupt_host.h"
#include "shell.h"

namespace {

extern "C" void OnInterruptSignal(int nSignal) {
    // The C runtime resets the handler before it calls it.
    std::signal(nSignal, OnInterruptSignal);
    NoteInterrupt(nSignal);
}

}  // namespace

void InstallInterruptHandlers() {
    std::signal(SIGINT, OnInterruptSignal);
    std::signal(SIGTERM, OnInterruptSignal);
#ifdef SIGBREAK
    std::signal(SIGBREAK, OnInterruptSignal);
#endif
}

void HoldSignals(bool) {}
