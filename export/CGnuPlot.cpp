/*
 * Keeps one gnuplot child process and feeds it lines, with m_pid and m_input describing the child
 * and its pipe together. StartGnuPlot sets both, Send checks the process before each write, and
 * StopGnuPlot or a restart clears them through Forget. A failure that shows a message also sets
 * the global GplErr, and GplSend then drops its lines until that is 0 again.
 */
#include "export/CGnuPlot.h"

#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/lib/Services.h"

namespace {
constexpr int kSendTimeoutMs = 5000;
constexpr int kStopWaitMs = 2000;
}  // namespace

CGnuPlot::~CGnuPlot() { StopGnuPlot(); }

bool CGnuPlot::IsRunning() { return m_pid > 0 && !platform::ProcessEnded(m_pid); }

void CGnuPlot::Forget() {
    platform::CloseInput(m_input);
    m_input = -1;
    if (m_pid > 0) platform::ForgetProcess(m_pid);
    m_pid = 0;
}

bool CGnuPlot::StartGnuPlot() {
    if (IsRunning()) return false;
    // A gnuplot that ended by itself leaves its pid and pipe here; they are released before
    // StartPiped overwrites them.
    if (m_pid > 0) Forget();
    platform::StartRequest request;
    request.args = {GnuPlotFileName};
    request.workDir = WorkDir;
    std::string error;
    m_pid = platform::StartPiped(request, m_input, error);
    if (m_pid == 0) {
        ShowErr("gnuplot executable not found");
        return false;
    }
    // Titles, labels and legends hold model and file names: plain text, so
    // that "80m_zepp" is not read as "80m" and a subscript.
    return Send("# DO NOT CLOSE THIS WINDOW") && Send("# IT'S BEING USED BY ANOTHER PROGRAM") &&
           Send("set term qt title 'gnuplot graph'") && Send("set termoption noenhanced");
}

bool CGnuPlot::Send(const std::string& line) {
    if (!IsRunning()) return false;
    switch (platform::WriteInput(m_input, line + "\n", kSendTimeoutMs)) {
        case platform::InputResult::Written:
            return true;
        case platform::InputResult::TimedOut:
            ShowErr("sending gnuplot command timeout");
            return false;
        case platform::InputResult::Closed:
            break;
    }
    return false;
}

void CGnuPlot::StopGnuPlot() {
    if (m_pid == 0) return;
    if (IsRunning()) {
        // Both results are ignored, since the pipe is closed and the process forgotten either way.
        Send("");
        Send("exit");
        platform::CloseInput(m_input);
        m_input = -1;
        platform::WaitProcessFor(m_pid, kStopWaitMs);
    }
    Forget();
}

void CGnuPlot::ShowErr(const std::string& message) {
    GplErr = -1;
    platform::MsgBox("PLOT: " + message + "\nFile=" + GnuPlotFileName, platform::MbExclamation, "Error");
}

void GplSend(CGnuPlot& gnuplot, const std::string& line) {
    if (GplErr != 0) return;
    // A timeout has set GplErr by now, so a gnuplot that is running but stuck is not started
    // again.
    if (!gnuplot.Send(line) && GplErr == 0) gnuplot.StartGnuPlot();
}
