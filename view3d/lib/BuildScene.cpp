/*
 * Rebuilds the scene in one pass steered by the controls record and the loaded pattern. The
 * builders append to shared batches, so clearing and storing the materials must come before the
 * first of them.
 */
#include "view3d/lib/BuildScene.h"

#include "model/Tables.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/FieldMesh.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/Struct.h"

namespace {

constexpr float kGroundHalf = 30;    // scene units
constexpr float kAxisLength = 1.0f;  // half of ViewSpan
constexpr float kAxisRadius = 0.008f;

}  // namespace

long SceneBuilds = 0;

bool BuildScene(double sceneScale, double patSize, double curHeight, const EndClassTab& ends) {
    ++SceneBuilds;
    FacetCnt = 8;
    ClearScene();
    StoreSceneMaterials();
    Ctl3D.ChkGndEnabled = GndType >= 0;
    if (GndType >= 0 && Ctl3D.ChkGnd) BuildGround(kGroundHalf);
    if (Ctl3D.ChkAxis) BuildAxis(kAxisLength, kAxisRadius);
    const int geo = Ctl3D.CmbGeo.Index, pat = Ctl3D.CmbPat.Index;
    if (geo > 0) BuildStruct(sceneScale, curHeight, ends);
    // "Magn-color" and "Phase-color" show the currents only as the
    // structure's colours.
    if (geo == 5 && Ctl3D.CmbCur.Index < 3) BuildCurrents(sceneScale, curHeight);
    // View 3 passes this test and the one for the far-field body below, so it gets slice and body
    // together; views 4 and 5 get the slice alone.
    if (PatKind >= 0 && PntCnt > 0 && pat >= 3) BuildSlice(sceneScale, patSize);
    if (PntCnt > 0 && pat > 0) {
        if (PatKind < 0) {
            if (pat <= 4) BuildNear(sceneScale, patSize);
        } else if (pat <= 3) {
            BuildFarPat(sceneScale, patSize);
        }
    }
    // The mesh builders return with their last vertices and indices still pending, so a closing
    // call follows the last one.
    SetMaterial(-1);
    return true;
}
