// "Capture and Save/Print" (placement slot 112): collects pictures of the
// program's windows, the screen, the active window or the clipboard, shows
// one at a time, cuts parts out of them, and saves them as bitmaps, prints
// or copies them. ItsHF map runs add their maps with captions and get a
// colour legend.
#pragma once
#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/CodeWindow.h"

class QLabel;
class QScrollBar;
class CapPic;

class FrmCap : public SingleWindow<FrmCap> {
public:
    // The picture of the program window whose code is given, drawn once
    // first; a null image when that window is not there. Installed by the
    // program, which knows its windows.
    static void SetFormSource(std::function<QImage(int actWin)> source);

    // Adds a picture (after a Clear when clearFirst is set). Captures take
    // the current box size; a captioned picture added to an empty list
    // (an ItsHF map) keeps its own size.
    void AddImage(const QImage& picture, bool clearFirst, const std::string& caption);
    // Fits the window to the first picture at its own size, centred on the
    // screen (normal state only).
    void FullSize();
    // The button handler by the buttons' indices: 1 Screen, 2 Window,
    // 4 Form, 5 Clear, 6 Sel./Res., 7 Print, 8 Save (as), 9 Copy, 10 Past.
    void CmdCap(int index);
    // The keys the window handles itself, after KeyCmd wrote them into
    // slot 0: digits 1..9, Delete, PgUp/PgDn, Ctrl+C, Ctrl+V and the
    // arrows; slot 0 is emptied after any of them. True when the key is
    // consumed (the arrows), so that no control sees it.
    bool KeyDown(int keyCode, int shift);

    // The selection view's left mouse button, in pixels of the view.
    void PicMouseDown(int x, int y);
    void PicMouseMove(int x, int y);
    void PicMouseUp(int x, int y);

    int ImgCount() const { return static_cast<int>(m_images.size()); }
    int ImgCur() const { return m_current; }
    const QImage& Image(int i) const { return m_images[i]; }
    const std::string& SaveDir() const { return m_saveDir; }
    // Selection mode: the view shows the current picture, or what was cut
    // out of it, at its own size, and the Sel. button reads "Res.".
    bool Selecting() const { return m_selecting; }
    const QImage& PicImage() const;
    bool LegendShown() const;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SingleWindow<FrmCap>;
    FrmCap();
    void BuildLegend();
    void LoadLegendColours();
    void ShowLegend();
    void FormCapture();
    void ResetView();
    void Clear();
    void Selection();
    void EndSelection();
    void SetPic(const QImage& picture);
    void SizeTo(int width, int height);
    void ScrollTo(int value);
    void ShowCurrent();
    const QImage* Shown() const;
    void Save();
    void Print();
    void Enable();
    void PlaceFrames();

    std::vector<QImage> m_images;
    std::vector<std::string> m_captions;
    int m_current = 0;
    bool m_captured = false;
    bool m_selecting = false;
    bool m_loaded = false;
    int m_marginW = 0, m_marginH = 0;  // twips kept right of and below the picture
    int m_listW = 0, m_listH = 0;      // twips: the window's size in list mode
    int m_selX0 = 0, m_selY0 = 0;
    std::string m_saveDir;
    QLabel* m_view = nullptr;
    CapPic* m_pic = nullptr;
    QScrollBar* m_scroll = nullptr;
    std::array<QLabel*, 7> m_swatches{};
    std::array<QLabel*, 7> m_legendLabels{};
};
