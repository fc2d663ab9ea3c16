// The part of the interruption handling that is the same on every host: the
// noted signal, the holds and the safe point. The handlers and the blocking
// of signals are the host's own (interrupt_posix.cpp, interrupt_win32.cpp).
#include <csignal>

#include "interrupt_host.h"
#include "shell.h"

namespace {

// Set by the signal handler, read by the safe points.
volatile std::sig_atomic_t g_nPending = 0;
// The command was abandoned for the signal noted now.
bool g_fActedOn = false;
unsigned g_nHolds = 0;

}  // namespace

void NoteInterrupt(int nSignal) { g_nPending = nSignal; }

int PendingInterrupt() { return g_nPending; }

void ClearInterrupt() {
    g_nPending = 0;
    g_fActedOn = false;
}

bool WasCommandInterrupted() { return g_fActedOn; }

void CheckInterrupt() {
    if (g_nPending == 0 || g_fActedOn || g_nHolds > 0)
        return;
    g_fActedOn = true;
    Message('E', "command interrupted");
    AbortCommand();
}

InterruptHold::InterruptHold() {
    if (g_nHolds++ == 0)
        HoldSignals(true);
}

InterruptHold::~InterruptHold() {
    if (--g_nHolds == 0)
        HoldSignals(false);
}

bool IsInterruptHeld() { return g_nHolds > 0; }

void NoteInterruptForTesting(int nSignal) {
    g_nPending = nSignal;
    g_fActedOn = false;
}
