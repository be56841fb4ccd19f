// Building the menus of the display windows: items under their control
// names (control arrays as "grd(1)"), whose ticks the window's loop sets.
// An entry that stands for a key gives the key's code in its window, as
// the key typed there would, also while the loop is busy.
#pragma once
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// "name(i)", the name of entry i of a control array.
QString Indexed(const char* name, int i);

// A menu of the bar, its title action named name.
QMenu* TopMenu(QMenuBar* bar, const char* name, const char* caption);

// An item that runs action when chosen. The platform's menus tick a
// checkable item by themselves; that is undone before action runs, so the
// window's loop alone decides the ticks.
QAction* MenuItem(QMenu* menu, const QString& name, const char* caption, std::function<void()> action,
                  bool checkable = false);

// What an entry of window's menus that stands for a key does: a code that
// hands control to a window (a window code, Esc, Ctrl+O ...) lines up as
// the key would; any other is given in window (PostGivenIn), whichever
// window's loop runs as it is chosen.
std::function<void()> GiveCode(int window, int code);

// An item that gives code in window (GiveCode).
QAction* CodeItem(QMenu* menu, const char* name, const char* caption, int window, int code,
                  bool checkable = false);
