// The one link to gnuplot: starts the program with a pipe on its standard
// input and sends it command lines. Nothing is read back; every failure
// shows as a message box (which sets GplErr) and a false result.
#pragma once
#include <string>

class CGnuPlot {
public:
    CGnuPlot() = default;
    ~CGnuPlot();
    CGnuPlot(const CGnuPlot&) = delete;
    CGnuPlot& operator=(const CGnuPlot&) = delete;

    // The program started, shown after "File=" in the messages.
    std::string GnuPlotFileName = "gnuplot";
    // Working folder of gnuplot: the relative paths of the commands start there.
    std::string WorkDir;

    bool IsRunning();
    // Starts and greets gnuplot; false when it runs already (no second
    // one is started) or could not be started.
    bool StartGnuPlot();
    // Sends one line; false when gnuplot is not running (silently) or the
    // line was not taken within 5 s.
    bool Send(const std::string& line);
    // Ends gnuplot: an empty line and "exit", then the pipe closes.
    void StopGnuPlot();

private:
    void ShowErr(const std::string& message);
    void Forget();

    int m_pid = 0;
    int m_input = -1;
};

// Sends one composed line: nothing while GplErr is set; a failed send to a
// gnuplot that is not running starts it (the failed line is not repeated).
void GplSend(CGnuPlot& gnuplot, const std::string& line);
