// The pattern export of a full-sphere far field of 181 x 361 points (1
// degree steps, about 130,000 triangles and 14.6 MB of scene), beside
// povray's own reading of the scene it writes.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <cmath>
#include <filesystem>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "view3d/View3D.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTheta = 181, kPhi = 361;

// A root folder with the template and the pov folder, and a doughnut
// pattern (a dipole's) in FarPat.
fs::path MakeRoot() {
    const fs::path root = fs::temp_directory_path() / "zemio-povgen-bench";
    fs::create_directories(root / "data");
    fs::create_directories(root / "pov");
    fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "data/default.pov", root / "data/default.pov",
                  fs::copy_options::overwrite_existing);
    RootDir = root.string() + "/";
    ModelName = "sphere";
    ResetModelTables();
    PntCap = kTheta * kPhi;
    PatKind = 0;
    GridCnt = {kTheta, kPhi, 0};
    PntCnt = kTheta * kPhi;
    FarPat.assign(PntCnt);
    CurPat = 3;
    ScaleK = 0.89;
    for (int j = 1; j <= kPhi; ++j)
        for (int i = 1; i <= kTheta; ++i) {
            const int p = PatIndex(i, j);
            FarPat.Ang(p, 1) = i - 1;
            FarPat.Ang(p, 2) = j - 1;
            const double s = std::sin((i - 1) * DegToRad);
            FarPat.Val(p, 3) = 2.15 + 20 * std::log10(std::max(1e-3, s * s * s));
        }
    FarPat.Ext(3, 3) = 2.15;
    DeckView.txtStart = {"0", "0", ""};
    DeckView.txtStop = {"180", "360", ""};
    return root;
}

void Export() {
    KeyQueue[0] = 282;
    PovGen(-27.85, 80, 280, 0, 0, -100, 0.05, 0.84);
}

void BM_PovGen(benchmark::State& state) {
    MakeRoot();
    platform::ScriptedDialogs dialogs;
    for (auto _ : state) Export();
    state.counters["MB"] = static_cast<double>(fs::file_size(fs::path(RootDir) / "pov/sphere.pov")) / 1e6;
}
BENCHMARK(BM_PovGen)->Unit(benchmark::kMillisecond)->UseRealTime();

// povray reads the scene and renders 8 x 6 pixels; the counter is the
// parse time povray reports itself.
void BM_PovRayParse(benchmark::State& state) {
    const fs::path root = MakeRoot();
    platform::ScriptedDialogs dialogs;
    Export();
    double parse = 0;
    for (auto _ : state) {
        QProcess povray;
        povray.setWorkingDirectory(QString::fromStdString((root / "pov").string()));
        povray.setStandardInputFile(QProcess::nullDevice());
        povray.start(QStringLiteral("povray"),
                     {QStringLiteral("+Isphere.pov"), QStringLiteral("+Obench.png"), QStringLiteral("+FN"),
                      QStringLiteral("+W8"), QStringLiteral("+H6"), QStringLiteral("-D"),
                      QStringLiteral("-P"), QStringLiteral("+L/usr/share/povray-3.7/include")});
        povray.waitForFinished(-1);
        const QString log = QString::fromLocal8Bit(povray.readAllStandardError());
        const qsizetype at = log.indexOf(QStringLiteral("Parse Time:"));
        const qsizetype open = log.indexOf('(', at), close = log.indexOf(QStringLiteral(" seconds)"), open);
        if (at >= 0 && open > at) parse = log.mid(open + 1, close - open - 1).toDouble();
    }
    state.counters["parse_s"] = parse;
}
BENCHMARK(BM_PovRayParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
