// Pumping the event queue inside the program's own wait loops.
// Differs from the original platform: pumping also delivers deferred
// deletes, so windows closed inside a wait loop are freed; and a SIGTERM or
// SIGINT from the desktop becomes a request that the next pump reports.
#pragma once

namespace platform {

// Handles every pending event once, deferred deletes included.
void PumpEvents();

// Pumps when the last pump of this routine lies some 40 ms back: called on
// every line or step of a long piece of work (a deck of millions of lines
// prepared), it keeps the windows served at little cost per call.
void PumpWhileBusy();

// Pumps once, then sleeps up to ms milliseconds while other programs run.
// Returns false when the sleep failed (the caller reports it).
bool SleepPumping(int ms);

// Turns SIGTERM, SIGINT and SIGHUP (a closing session sends it right after
// SIGTERM; unless it was ignored when the program started) into a
// termination request instead of an abrupt end. TerminationRequested is true once one arrived; the caller decides
// what ending means (the main loop posts its exit code).
void CatchTermination();
bool TerminationRequested();
void ClearTerminationRequest();

}  // namespace platform
