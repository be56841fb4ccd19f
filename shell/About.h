// The About window "About Zemio": the program's name, version, processor,
// operating system and memory. At start-up without a model on the command
// line it is the splash; from the Help menu the About box. Any click on it
// or key writes 1 into slot 0 of KeyQueue, which ends the splash wait or
// the About wait. Keeps no placement: every load centres it on the screen.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QListWidget;

class About : public platform::Form {
    Q_OBJECT
public:
    // The loaded window; loads it (hidden) when it is not loaded.
    static About& Load();
    static About* IfLoaded();
    // Closes and frees the window, if loaded.
    static void Unload();

    QLabel* Label1 = nullptr;  // "Zemio"
    QLabel* Image1 = nullptr;  // the program icon
    QLabel* Image2 = nullptr;  // the splash picture
    QLabel* LabVer = nullptr;  // "Version: 1.2.3"
    QLabel* Label4 = nullptr;  // "Questions/Remarks"
    QLabel* Label7 = nullptr;  // "Jan 2008"
    QLabel* Label5 = nullptr;  // "See Help-file (F1)"
    QLabel* LabCredit = nullptr;
    QListWidget* LstInfo = nullptr;  // processor and system, physical memory, virtual memory

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    About();
    ~About() override;
    void Form_Load();
    void CentrePicture();
};

// The three lines of system information: processor and system, then
// physical and virtual memory in MB as total and allocated, each number
// right-justified in four characters.
struct SystemLines {
    std::string cpu, os;
    std::int64_t totalPhys = 0, availPhys = 0, totalVirt = 0, availVirt = 0;  // MB
};
std::array<std::string, 3> AboutInfoLines(const SystemLines& system);

// The version line: "Version:" and the program's version, e.g.
// "Version: 1.2.3".
std::string VersionLine();
