// Waiting for the keys that xdotool sent: the X server hands them to the
// program in its own time, so a test counts them as they come in rather
// than waiting a fixed time after xdotool has ended.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Counts the keys the window system delivered to the whole program as
// released (modifiers and key repeats left out; an event passed on to a
// parent widget counts once) for as long as it lives.
class KeyReleases : public QObject {
public:
    KeyReleases() { qApp->installEventFilter(this); }
    ~KeyReleases() override { qApp->removeEventFilter(this); }
    int Count() const { return static_cast<int>(m_seen.size()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyRelease || !event->spontaneous()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool modifier = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt ||
                              k == Qt::Key_Meta || k == Qt::Key_AltGr;
        if (!modifier && !key->isAutoRepeat()) m_seen.insert({key->timestamp(), k});
        return false;
    }

private:
    std::set<std::pair<quint64, int>> m_seen;
};

// The keys (other than modifiers) an xdotool command sends: a character of
// "type"'s text, or a key (its last part: "ctrl+a" is "a") of "key";
// options and their values are left out.
inline int KeysSent(const std::vector<std::string>& args) {
    if (args.empty() || (args[0] != "type" && args[0] != "key")) return 0;
    int n = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--delay") {
            ++i;
            continue;
        }
        if (args[i].starts_with("--")) continue;
        n += args[0] == "type" ? static_cast<int>(args[i].size()) : 1;
    }
    return n;
}

}  // namespace testsupport
