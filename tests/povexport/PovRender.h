// povray reading a scene the export wrote, as a user starts it in the
// scene's folder: its exit code, its log and the picture it rendered.
#pragma once
#include <QImage>
#include <QProcess>
#include <filesystem>
#include <string>

#include "support/TestRoot.h"

namespace povtest {

struct Render {
    int exitCode = -1;
    std::string log;
    QImage image;
};

// Renders <folder>/<name>.pov at 160 x 120 into render.png beside it.
inline Render PovRay(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::remove(folder / "render.png");
    QProcess povray;
    povray.setWorkingDirectory(QString::fromStdString(folder.string()));
    povray.setStandardInputFile(QProcess::nullDevice());
    povray.start(QStringLiteral("povray"),
                 {QString::fromStdString("+I\"" + name + ".pov\""), QStringLiteral("+Orender.png"),
                  QStringLiteral("+FN"), QStringLiteral("+W160"), QStringLiteral("+H120"),
                  QStringLiteral("-D"), QStringLiteral("-P"),
                  QStringLiteral("+L/usr/share/povray-3.7/include"), QStringLiteral("+GArender.log")});
    Render r;
    if (!povray.waitForFinished(120000)) return r;
    r.exitCode = povray.exitStatus() == QProcess::NormalExit ? povray.exitCode() : -1;
    r.log = testsupport::ReadFile(folder / "render.log");
    r.image.load(QString::fromStdString((folder / "render.png").string()));
    return r;
}

// Whether povray read the scene without an error or a warning.
inline bool ReadClean(const Render& r) {
    return r.exitCode == 0 && r.log.find("Parse Error") == std::string::npos &&
           r.log.find("Parse Warning") == std::string::npos;
}

}  // namespace povtest
