// The grid editor window on a model in a temporary root folder, with the
// mailbox, placements and dialogs of a fresh program.
#pragma once
#include <QComboBox>
#include <QCoreApplication>

#include "GrdTestSupport.h"
#include "editors/deck/FrmGrd.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Grid.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"
#include "views/geometry/G.h"

namespace grdtest {

inline const char* const kYagi = "examples/yagi.nec";

class GrdWindow : public GrdTest {
protected:
    void SetUp() override {
        GrdTest::SetUp();
        ResetMailbox();
        ResetWinPos();
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
    }
    void TearDown() override {
        DeckDirty = 0;
        FrmGrd::Unload();
        G::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        ResetWinPos();
        GrdTest::TearDown();
    }
    // Opens the editor on a copy of a deck of the source tree (or on text).
    FrmGrd& Open(const std::string& source, const std::string& text = "") {
        const std::string deckText =
            text.empty() ? testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / source) : text;
        root.write("models/model.nec", deckText);
        ModelDir = RootDir + "models/";
        ModelName = "model";
        ModelExt = ".nec";
        FrmGrd& window = FrmGrd::Load();
        window.show();
        platform::PumpEvents();
        return window;
    }
    template <class T>
    static T* Child(FrmGrd& window, const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    static std::string Cell(FrmGrd& window, int grid, int row, int col) {
        return window.GridCtl(grid)->TextMatrix(row, col).toStdString();
    }
};

}  // namespace grdtest
