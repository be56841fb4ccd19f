#include "shell/Main.h"

#include <QApplication>

int Main(int argc, char** argv, bool /*has3DView*/) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    return 0;
}
