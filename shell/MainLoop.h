// The main command loop: runs the whole program between start and exit and
// returns when the program is to end.
#pragma once

void MainLoop();
