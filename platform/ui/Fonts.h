// The fonts the windows ask for by name. Differs from the original platform:
// "MS Sans Serif", "Small Fonts" and every other proportional font become
// DejaVu Sans, fixed-pitch fonts ("Courier New", "Fixedsys", ...) DejaVu
// Sans Mono, at the same point size; sizes are set in pixels (20 twips per
// point, 15 twips per pixel: 4/3 pixel per point) so text measures the same
// on every screen.
#pragma once
#include <QFont>
#include <QString>

class QLabel;

namespace platform {

bool IsFixedPitch(const QString& designName);
QFont DesignFont(const QString& designName, double points, bool bold = false);
// A caption wider than its label is drawn in a narrower face of its font
// (semi-condensed, then condensed): the label widths were laid out for a
// narrower font than the one that stands in for it here.
void FitCaption(QLabel* label);

}  // namespace platform
