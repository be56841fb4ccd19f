#include "shell/Main.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/QtDialogs.h"
#include "shell/EndRequest.h"
#include "shell/MainLoop.h"
#include "shell/lib/Cells.h"

namespace {

constexpr const char* kVersion = "1.0.0";

// The root folder is the parent of the folder that holds the program.
std::string ProgramRoot() {
    const QString root = QFileInfo(QCoreApplication::applicationDirPath()).absolutePath();
    return (root.endsWith('/') ? root : root + '/').toStdString();
}

// The model path of the command line, by the bytes it was given (a name
// that is not UTF-8 stays the file's name). A relative path is taken from
// the folder the program was started in, as every program on this desktop
// does (the program then makes the root folder its working folder).
std::string ModelPathArgument(int argc, char** argv, const std::string& startFolder) {
    std::string line;
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    const std::string path = CommandLinePath(line);
    if (path.empty() || path.front() == '/') return path;
    return startFolder + (startFolder.ends_with('/') ? "" : "/") + path;
}

// The folder the program was started in, by its bytes.
std::string StartFolder() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

int Main(int argc, char** argv, bool has3DView) {
    // First of all, so that a termination request during start-up also ends
    // the program through the main loop's exit.
    CatchEndRequests();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);  // takes its own arguments out of argv
    const std::string modelPath = ModelPathArgument(argc, argv, StartFolder());
    QCoreApplication::setApplicationName(QStringLiteral("Zemio"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    WatchEndRequests();
    platform::QtDialogs dialogs;
    platform::SetDialogLayer(&dialogs);
    Has3DView = has3DView;
    RootDir = ProgramRoot();
    if (!QDir::setCurrent(QString::fromStdString(RootDir)))
        platform::MsgBox("Cannot make the root folder the working folder:\n" + RootDir,
                         platform::MbExclamation, "ERROR");
    MainLoop(modelPath);
    platform::SetDialogLayer(nullptr);
    return 0;
}
