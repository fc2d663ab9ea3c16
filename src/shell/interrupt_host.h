// Between the common interruption handling (interrupt.cpp) and the host's
// own part of it (interrupt_posix.cpp or interrupt_win32.cpp).
#pragma once

// Called by the host's signal handler: notes the signal. Safe in a handler.
void NoteInterrupt(int nSignal);
// Blocks (true) or lets through again (false) the signals a hold keeps back.
void HoldSignals(bool fHold);
