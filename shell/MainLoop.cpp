#include "shell/MainLoop.h"

#include "shell/lib/Mailbox.h"

// Until the windows exist, the loop only keeps the program responsive and
// waits for the exit code (Esc, or a termination request from the desktop).
void MainLoop() {
    do {
        WaitKey(100);
    } while (KeyQueue[0] != 27);
}
