// The picture viewer "View": lists the pictures in the root folder's plot/,
// pov/ and out/ folders (every picture format the toolkit reads) and shows
// the chosen one scaled to the window. Each load lists the folders afresh;
// one window, brought to the front when it is already open.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

class PicView : public QWidget {
    Q_OBJECT
public:
    static PicView& Load();
    static PicView* IfLoaded();
    static void Unload();

    // The pictures below root ("plot/a.png", ...), folder by folder, each
    // folder's files in name order.
    static std::vector<std::string> Pictures(const std::string& root);

    // Lists the pictures again and shows the window at the front.
    void Refresh();

    QListWidget* LstPic = nullptr;
    QLabel* ImgPic = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PicView();
    ~PicView() override;
    void ShowPicture();
};
