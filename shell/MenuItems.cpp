/*
 * Builds menus from Qt actions whose object names serve as control names, and turns a chosen entry
 * either into a call of its action or, through GiveCode, into a posted command code.
 */
#include "shell/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/CodeWindow.h"
#include "shell/lib/Mailbox.h"

QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

QMenu* TopMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    return menu;
}

QAction* MenuItem(QMenu* menu, const QString& name, const char* caption, std::function<void()> action,
                  bool checkable) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    item->setCheckable(checkable);
    // The menu is the connection's context, so the action can't run once the menu is gone.
    // Flipping the tick back emits toggled but not triggered, so this does not call itself again.
    QObject::connect(item, &QAction::triggered, menu, [item, action = std::move(action)] {
        if (item->isCheckable()) item->setChecked(!item->isChecked());
        action();
    });
    return item;
}

std::function<void()> GiveCode(int window, int code) {
    // The window is dropped here: a hand-over code is posted without it.
    if (IsHandOver(code)) return [code] { PostGiven(code); };
    return [window, code] { PostGivenIn(window, code); };
}

QAction* CodeItem(QMenu* menu, const char* name, const char* caption, int window, int code, bool checkable) {
    return MenuItem(menu, QString::fromUtf8(name), caption, GiveCode(window, code), checkable);
}
