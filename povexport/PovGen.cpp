// The geometry window's scene export (Shift+G the structure, Shift+R the
// far-field pattern): pov/<model name>.pov is the template data/default.pov
// followed by the ground, camera and light of the current view and the
// structure or the pattern (povexport/lib/PovScene.h).
#include <QApplication>
#include <QCursor>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "povexport/lib/PovScene.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "view3d/View3D.h"

namespace {

constexpr int kShiftG = 271;
constexpr const char* kTemplate = "data/default.pov";

// The hourglass while the scene is made; the normal pointer is back before
// any box shows.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Copies the open template into the open scene, then the view's lines and
// the body; false when a write failed.
bool WriteScene(int scene, int tmpl, const std::vector<std::string>& view,
                const std::vector<std::string>& body) {
    bool ok = true;
    for (std::string line; platform::LineInput(tmpl, line);) ok = platform::PrintLine(scene, line) && ok;
    for (const auto* part : {&view, &body})
        for (const std::string& line : *part) ok = platform::PrintLine(scene, line) && ok;
    return ok;
}

}  // namespace

void PovGen(double patMin, int viewThe, int viewPhi, double offX, double offY, double offZ, double invAxis,
            double patSize) {
    const PovView view{patMin, viewThe, viewPhi, offX, offY, offZ, invAxis, patSize};
    const bool structure = KeyQueue[0] == kShiftG;
    if (structure ? WirCnt < 1 : PntCnt < 1) return;
    std::vector<std::string> body;
    {
        Hourglass busy;
        body = structure ? PovStructure(100 * invAxis) : PovPattern(view);
    }
    // Nothing to draw (only zero-length wires, no far field, no triangle)
    // is handled like no wires or no points: nothing happens.
    if (body.empty()) return;

    // The template is opened first, so that its absence leaves no scene.
    const int tmpl = platform::FreeFile();
    if (!OpenF(tmpl, RootDir + kTemplate, 1)) {
        platform::MsgBox(std::string("Open failure on povray default scene file: ") + kTemplate);
        return;
    }
    const std::string name = "pov/" + ModelName + ".pov";
    const int scene = platform::FreeFile();
    if (!OpenF(scene, RootDir + name, kExportMode)) {
        platform::CloseFile(tmpl);
        return;
    }
    bool written = false;
    {
        Hourglass busy;
        written = WriteScene(scene, tmpl, PovViewLines(view), body);
        platform::CloseFile(tmpl);
    }
    if (!written) {
        platform::DiscardFile(scene);
        ErrorBox("Povray export file : '" + name + "' could not be written.");
        return;
    }
    if (!CloseF(scene)) return;
    platform::MsgBox("Povray export file : '" + name + "' generated.");
}
