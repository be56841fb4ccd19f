// Both programs start headless without arguments, make the root folder
// their working folder, and end cleanly (status 0) when the desktop asks
// them to terminate. A deck named on the command line opens by the bytes
// of its name.
// They run in a copy of the laid-out root folder: what they write there
// (the settings at the end, a deck's run files) never reaches the build's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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

// Waits until the process has used no CPU time for half a second.
bool IdleFor(qint64 pid) {
    long long last = -2;
    return testsupport::PollUntil(
        [&] {
            QThread::msleep(500);
            const long long now = CpuTicks(pid);
            const bool idle = now == last;
            last = now;
            return idle;
        },
        60000);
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
    ASSERT_TRUE(IdleFor(pid));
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

// A deck whose name is not UTF-8, given on the command line, opens by the
// bytes of its name: the program reads it, and the settings it rewrites as
// it ends hold it as the most recent file, byte for byte.
TEST(Start, ADeckWhoseNameIsNotUtf8Opens) {
    const OwnRoot root;
    QTemporaryDir folder;
    ASSERT_TRUE(root.Ready() && folder.isValid());
    const std::string deck = folder.path().toStdString() + "/bad\xff\xfename.nec";
    {
        std::ofstream file(deck, std::ios::binary);
        file << "CM a deck\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
                "FR 0 1 0 0 14.2 0\r\nEN\r\n";
    }
    const std::string program = root.Program("Zemio").toStdString();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program.c_str(), program.c_str(), deck.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testsupport::PollUntil([&] { return CatchesTerm(pid); }));
    ASSERT_TRUE(IdleFor(pid));
    kill(pid, SIGTERM);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream settings(root.Path().toStdString() + "/exe/Zemio.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("MNU1=" + deck + "\r\n"), std::string::npos) << text;
}

}  // namespace
