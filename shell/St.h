// The status window "Status": progress lines, the progress bar, the memory
// use and the Abort button while a calculation runs. It is loaded (hidden)
// at its first use, shown by the run that wants it seen, and unloaded at
// the end of the run; its lines go with it. It stands in the bottom-right
// corner of the screen and keeps no placement.
#pragma once
#include "platform/ui/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class PicBox;
}

class St : public platform::Form {
    Q_OBJECT
public:
    // The loaded window; loads it hidden when it is not loaded.
    static St& Load();
    static bool Loaded();
    // Closes and frees the window, if loaded.
    static void Unload();

    // Appends a line and selects it, which scrolls it into view.
    void AddLine(const QString& text);

    QLabel* Label2 = nullptr;       // "Memory usage:"
    QLabel* LabMem = nullptr;       // memory use in percent
    QLabel* Label1 = nullptr;       // "%"
    QPushButton* CmdAbo = nullptr;  // "Abort": sets AbortRun
    QListWidget* lstStat = nullptr;
    // The progress bar, user scale (-1, -20) top left to (101, 125) bottom
    // right: a box from x 0 to p covers p percent.
    platform::PicBox* Pbar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    St();
    ~St() override;
    void Place();
    bool m_framed = false;  // placed once more after the window manager framed it
};

// Makes the status window the one that StatAdd and the engine runs use
// (shell/lib/Messages.h). The program calls it once at start.
void InstallStatusWindow();
