// The text of a ray-tracer scene of the model, without widgets: the lines
// that follow the scene template (ground, camera and light from the
// geometry window's view), then the structure as cylinders and balls or the
// far-field pattern as a triangle mesh. The scene's y axis points up, so a
// model point (x, y, z) is written as < x, z, y >. The lines hold numbers
// only (no model name), so no model can break the scene's syntax.
#pragma once
#include <string>
#include <vector>

// The geometry window's view as the export takes it.
struct PovView {
    double PatMin = 0;  // pattern value drawn at radius 0
    int GeoTheta = 0;   // polar angle of the view, degrees (0 looks straight down)
    int GeoPhi = 0;     // azimuth of the view, degrees
    // Centre offsets along the model's x, y and z in scene units; the
    // camera aims at (-OffX, -OffY, -OffZ).
    double OffX = 0, OffY = 0, OffZ = 0;
    double PovScale = 0;  // model metres to scene units, divided by 100
    double PatRad = 0;    // pattern radius in scene units, divided by 100
};

// The ground plane (none in free space), the camera and the light, each
// followed by a line of one blank. GndType picks the ground texture.
std::vector<std::string> PovViewLines(const PovView& view);

// The structure from WireTab rows 1..WirCnt, metres times multFact: one
// cylinder per straight run of consecutive rows of one tag that follow on
// each other end to start in one direction, a ball at a connected far end
// (Con2 not 0), both with the run's last radius (at least 0.5). A run of
// zero length as written gives no cylinder. Empty when nothing would be
// drawn; a lone object is grouped with "object" (a union wants two). Arcs
// and helices of a deck not yet run (Orig below 0, no end points) are left
// out.
std::vector<std::string> PovStructure(double multFact);

// The number of phi columns the pattern mesh uses: the first half when
// the shown ranges cover the sphere twice (PatCoveredTwice), else all.
int PovPhiColumns();

// The far-field pattern of column CurPat as two triangles per grid cell,
// radius ScalePos(PatMin, column maximum, value, ScaleK) x PatRad x 100
// around the model's origin. Empty when there is no far field (PatKind
// below 0, no points) or no triangle that is not degenerate as written.
std::vector<std::string> PovPattern(const PovView& view);
