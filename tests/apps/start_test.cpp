// Both programs start headless without arguments, make the root folder
// their working folder, and end cleanly (status 0) when the desktop asks
// them to terminate: the request reaches the main loop as the exit code 27.
// They run in a copy of the laid-out root folder: what they write there
// (the settings at the end, a deck's run files) never reaches the build's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <filesystem>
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

// A root folder of the test's own: a copy of the laid-out one, programs
// included (they take the folder above their own for the root), removed
// again when the object goes.
class OwnRoot {
public:
    OwnRoot() {
        if (!m_dir.isValid()) return;
        std::filesystem::copy(
            ZEMIO_ROOT_DIR, m_dir.path().toStdString(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    }
    bool Ready() const { return m_dir.isValid(); }
    QString Program(const char* name) const { return m_dir.filePath(QString("exe/") + name); }
    QString Path() const { return QDir(m_dir.path()).canonicalPath(); }

private:
    QTemporaryDir m_dir;
};

// The process's working folder.
QString WorkingFolder(qint64 pid) { return QFileInfo(QString("/proc/%1/cwd").arg(pid)).symLinkTarget(); }

TEST(Start, ProgramsEndCleanlyOnTermination) {
    const OwnRoot root;
    ASSERT_TRUE(root.Ready());
    for (const char* name : {"Zemio", "ZemioX"}) {
        SCOPED_TRACE(name);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(root.Program(name), {});
        ASSERT_TRUE(program.waitForStarted(60000));

        const qint64 pid = program.processId();
        ASSERT_TRUE(
            testsupport::PollUntil([&] { return CatchesTerm(pid) || program.state() == QProcess::NotRunning; }));
        ASSERT_EQ(program.state(), QProcess::Running) << "ended before it was asked to";
        EXPECT_TRUE(testsupport::PollUntil([&] { return WorkingFolder(pid) == root.Path(); }))
            << WorkingFolder(pid).toStdString();

        program.terminate();  // SIGTERM
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished(10000);
            FAIL() << "did not end within 60 s of SIGTERM";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

// The CPU time the process has used so far, in clock ticks.
long long CpuTicks(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// A termination request also ends the program while a message box waits
// for an answer: a deck with a card short of its fields gives one as the
// program opens it at start, and the program then sits idle in the box.
TEST(Start, TerminationEndsTheProgramWhileAMessageBoxWaits) {
    const OwnRoot root;
    QTemporaryDir folder;
    ASSERT_TRUE(root.Ready() && folder.isValid());
    const QString deck = folder.filePath("short.nec");
    QFile file(deck);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CM a card short of its fields\r\nCE\r\nGW 1 5\r\nGE 0\r\nEN\r\n");
    file.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(root.Program("Zemio"), {deck});
    ASSERT_TRUE(program.waitForStarted(60000));
    const qint64 pid = program.processId();
    ASSERT_TRUE(testsupport::PollUntil([&] { return CatchesTerm(pid); }));
    // Idle for half a second: the box waits.
    long long last = -2;
    ASSERT_TRUE(testsupport::PollUntil(
        [&] {
            QThread::msleep(500);
            const long long now = CpuTicks(pid);
            const bool idle = now == last;
            last = now;
            return idle;
        },
        60000));
    ASSERT_EQ(program.state(), QProcess::Running);
    program.terminate();
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(10000);
        FAIL() << "did not end within 60 s of SIGTERM with a message box open";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
