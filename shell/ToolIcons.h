// The pictures of the main window's toolbar buttons, drawn in code.
#pragma once
#include <QIcon>

// The picture of toolbar button Cmd(n), n = 1..15; a blank one otherwise.
QIcon ToolIcon(int n);
