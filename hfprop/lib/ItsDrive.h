// Driving the package's plot windows as a user would, by window titles
// and key lists, and taking finished maps into the capture window. The
// windows are reached through the installed desktop (ItsLinks.h).
#pragma once
#include <string>

// Key items separated by ","; each is typed into the window in front
// ("%" Alt alone, "%(V)" Alt+V, "{Tab}", "{up}", "{down}", other
// characters as themselves), with the events pumped after each. An empty
// text types nothing.
void SendKeyList(const std::string& keys);

// The script for the point-to-point plot program (process pid) of the
// prediction program `program` and the plot letter "T", "D" or "G": opens
// the plot, picks the parameter of ITS field 1, closes the program's
// windows, then waits for the plot program to end (outside the optimizer)
// or captures the plot (in an optimizer run). A window that still shows
// after 20 tries to close it is left to the user, and a message says so.
// Without the plot program's process (pid 0: its start failed) a message
// says that no keys were sent, and nothing is typed.
void DrivePointWin(int pid, int step, const std::string& label, const std::string& program,
                   const std::string& letter);

// Takes one plot window's picture into the capture window: map number 1..n
// of an area run, 0 from a point-to-point plot; pid is the plot program's
// process. False when the plot window never showed (nothing is added), or
// without the plot program's process (pid 0, a message says so).
bool CaptureItsMap(int pid, int step, const std::string& label, int map);
