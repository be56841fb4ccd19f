// "Capture and Save/Print" (placement slot 112): collects pictures of the
// program's windows, the screen, the active window or the clipboard, shows
// one at a time, and saves them as bitmaps, prints or copies them.
#pragma once
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "shell/CodeWindow.h"

class QLabel;
class QScrollBar;

class FrmCap : public SingleWindow<FrmCap> {
public:
    // The picture of the program window whose code is given, drawn once
    // first; a null image when that window is not there. Installed by the
    // program, which knows its windows.
    static void SetFormSource(std::function<QImage(int actWin)> source);

    void AddImage(const QImage& picture, bool clearFirst, const std::string& caption);
    // The button handler by the buttons' indices: 1 Screen, 2 Window,
    // 4 Form, 5 Clear, 7 Print, 8 Save (as), 9 Copy, 10 Past.
    void CmdCap(int index);

    int ImgCount() const { return static_cast<int>(m_images.size()); }
    int ImgCur() const { return m_current; }
    const QImage& Image(int i) const { return m_images[i]; }
    const std::string& SaveDir() const { return m_saveDir; }

protected:
    void Form_Load() override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<FrmCap>;
    FrmCap();
    void FormCapture();
    void ShowCurrent();
    void Save();
    void Print();
    void Enable();

    std::vector<QImage> m_images;
    std::vector<std::string> m_captions;
    int m_current = 0;
    bool m_captured = false;
    std::string m_saveDir;
    QLabel* m_view = nullptr;
    QScrollBar* m_scroll = nullptr;
};
