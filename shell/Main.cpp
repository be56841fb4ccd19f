#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/QtDialogs.h"
#include "shell/MainLoop.h"
#include "shell/lib/Cells.h"

namespace {

// The root folder is the parent of the folder that holds the program.
std::string ProgramRoot() {
    const QString root = QFileInfo(QCoreApplication::applicationDirPath()).absolutePath();
    return (root.endsWith('/') ? root : root + '/').toStdString();
}

}  // namespace

int Main(int argc, char** argv, bool has3DView) {
    // First of all, so that a termination request during start-up also ends
    // the program through the main loop's exit.
    platform::CatchTermination();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    platform::QtDialogs dialogs;
    platform::SetDialogLayer(&dialogs);
    Has3DView = has3DView;
    RootDir = ProgramRoot();
    if (!QDir::setCurrent(QString::fromStdString(RootDir)))
        platform::MsgBox("Cannot make the root folder the working folder:\n" + RootDir,
                         platform::MbExclamation, "ERROR");
    MainLoop();
    platform::SetDialogLayer(nullptr);
    return 0;
}
