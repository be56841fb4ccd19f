// The list question: a small modal window that asks the user to pick up to
// a given number of items from a list and hands back the picks as item
// numbers. Ask does the whole exchange; the window lives for one question
// and keeps no placement (it centres itself).
#pragma once
#include <QString>
#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

class FrmInp : public platform::Form {
    Q_OBJECT
public:
    // Shows the prompt over the items of list (split at every ","; an empty
    // part gives an empty item) and waits until the window closes. Returns
    // the 1-based numbers of the picked items in list order joined by ","
    // ("2,5"), or "" when the user cancelled, closed the window or picked
    // nothing. More than maxPicks picks are refused with a message and the
    // window stays open.
    static std::string Ask(const std::string& prompt, const std::string& list, int maxPicks);

    // The window of the question in progress, else null (for tests that
    // answer it).
    static FrmInp* Current();

    QListWidget* LstInp = nullptr;  // simple multi-select: a click toggles an item
    QLabel* LabTxt = nullptr;       // the prompt
    QPushButton* CmdOK = nullptr;   // default button (Enter)
    QPushButton* CmdCan = nullptr;  // cancel button (Esc)

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FrmInp();
    ~FrmInp() override;
    void CmdOK_Click();
    void Finish();
    void CentreOnScreen();

    std::string m_result;
    int m_maxPicks = 0;
    bool m_done = false;
};
