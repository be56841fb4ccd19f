// "Plotting-options": the tool window beside gnuplot's graph. Every change
// of an option redraws the whole plot; plots can be opened, added, removed
// and saved. It owns the one gnuplot link while it is loaded.
#pragma once
#include <memory>

#include "export/CGnuPlot.h"
#include "export/GplCompose.h"
#include "platform/ui/Form.h"

class FrmGpl : public platform::Form {
public:
    // The loaded window, loaded (hidden) when it is not.
    static FrmGpl& Load();
    static FrmGpl* IfLoaded();

    // Composes the plot from the request cells and the options and sends it.
    void gplot();
    // Brings gnuplot's graph to the front.
    void SetAbove();

    // Installs this window behind GnuPlot (shell/lib/Services.h).
    static void Install();

    void OpenPlot();
    void AddPlot();
    void RemPlot();
    void SavePlot();

    const GplOptions& Options() const { return m_options; }
    const GplPlotState& State() const { return m_state; }
    CGnuPlot& Link() { return m_gnuplot; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FrmGpl();
    void Connect();
    // Options from the controls, and the controls from the options, with
    // the change handlers held off.
    void ReadControls();
    void ShowOptions();
    void FillSmooth();
    void FitHeight();

    CGnuPlot m_gnuplot;
    GplOptions m_options;
    GplPlotState m_state;
    bool m_ready = false;
};
