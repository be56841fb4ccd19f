// Both programs start headless without arguments, make the root folder
// their working folder, and end cleanly (status 0) when the desktop asks
// them to terminate: the request reaches the main loop as the exit code 27.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <csignal>
#include <functional>

#include "support/Poll.h"

namespace {

// True once the process catches SIGTERM (its handler is installed), read
// from the caught-signals mask in /proc.
bool CatchesTerm(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        return mask & (1ULL << (SIGTERM - 1));
    }
    return false;
}

// The process's working folder.
QString WorkingFolder(qint64 pid) { return QFileInfo(QString("/proc/%1/cwd").arg(pid)).symLinkTarget(); }

TEST(Start, ProgramsEndCleanlyOnTermination) {
    for (const char* name : {"Zemio", "ZemioX"}) {
        SCOPED_TRACE(name);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QString(ZEMIO_ROOT_DIR "/exe/") + name, {});
        ASSERT_TRUE(program.waitForStarted(5000));

        const qint64 pid = program.processId();
        ASSERT_TRUE(
            testsupport::PollUntil([&] { return CatchesTerm(pid) || program.state() == QProcess::NotRunning; }));
        ASSERT_EQ(program.state(), QProcess::Running) << "ended before it was asked to";
        const QString root = QDir(ZEMIO_ROOT_DIR).canonicalPath();
        EXPECT_TRUE(testsupport::PollUntil([&] { return WorkingFolder(pid) == root; }))
            << WorkingFolder(pid).toStdString();

        program.terminate();  // SIGTERM
        if (!program.waitForFinished(5000)) {
            program.kill();
            program.waitForFinished(1000);
            FAIL() << "did not end within 5 s of SIGTERM";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

}  // namespace
