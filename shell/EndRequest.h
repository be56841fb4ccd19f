// A termination request from the desktop (SIGTERM, SIGINT, SIGHUP: a
// logout, a shutdown; a closing session sends SIGHUP right after SIGTERM)
// ends the program as closing the main window does (which
// rewrites the settings and settles the editors), also while a modal
// dialog runs its own event loop, where no wait of the program sees it.
//
// It is carried out only where the program is at rest: in no question's
// event loop and in no save (SavesUnderWay). A request that comes while a
// question waits closes it, which answers it as its way out does (Cancel,
// No, or its one button: nothing is written over), and waits until the
// work that asked has gone back to a wait of the program, closing the
// questions that work asks meanwhile; so no window is closed and no file
// written from inside another file's save. A question the ending itself
// asks (an editor's unsaved changes) waits for the user; a second request
// while it waits counts as its Cancel, and the program goes on.
#pragma once

// Before the application object: SIGTERM, SIGINT and SIGHUP (unless
// ignored when the program was started) become end requests.
void CatchEndRequests();

// Once the application object exists: end requests are acted on.
void WatchEndRequests();
