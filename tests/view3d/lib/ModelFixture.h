// Small models typed straight into the model tables for the builder tests.
#pragma once
#include "SceneFixture.h"
#include "model/CurRange.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ends.h"
#include "view3d/lib/Struct.h"

// Turns short lists of wires into entries of the global model tables, runs the scene builders on
// them and reads the outcome back from the batch and vertex tables. The order is SetRows, Build,
// then Batches to pick by material and Centroid to measure.
struct Row {
    double x1, y1, z1, x2, y2, z2;
    double rad = 0.01;
    int tag = 1;
    int segs = 1;
    int con1 = 0, con2 = 0;
    int orig = 0;  // 0: the row's own number
};

class ModelTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ResetModelTables();
        OutLoaded = 0;
        PowScale = 1;
        MatTab[3] = {0.5f, 0.5f, 0.5f, 0.3f, 0.7f, 0.2f, 10};
        StoreSceneMaterials();
    }
    void SetRows(const std::vector<Row>& rows) {
        // Filling restarts at index 1, so a second call replaces the model; entries past the new
        // count keep their old values.
        WirCnt = 0;
        for (const Row& r : rows) {
            const int i = ++WirCnt;
            WireTab.X1[i] = r.x1, WireTab.Y1[i] = r.y1, WireTab.Z1[i] = r.z1;
            WireTab.X2[i] = r.x2, WireTab.Y2[i] = r.y2, WireTab.Z2[i] = r.z2;
            WireTab.Rad[i] = r.rad;
            WireTab.Tag[i] = r.tag;
            WireTab.Segs[i] = r.segs;
            WireTab.Con1[i] = r.con1;
            WireTab.Con2[i] = r.con2;
            // With orig left at 0, the third row gets Orig 3.
            WireTab.Orig[i] = r.orig ? r.orig : i;
            WireTab.Flags[i] = 0;
        }
    }
    // A whole build of the structure (and currents when asked) at scale 1.
    void Build(bool currents = false) {
        ClearScene();
        FacetCnt = 8;
        // Must precede BuildStruct, which takes the EndClass passed here.
        WireEnds(EndClass);
        BuildStruct(1.0, 0.2, EndClass);
        if (currents) BuildCurrents(1.0, 0.2);
        SetMaterial(-1);
    }
    // Drawn batches of material m.
    std::vector<BatchRec> Batches(int m) const {
        std::vector<BatchRec> out;
        for (int i = 1; i < BatchCnt; ++i)
            if (BatchTab[i].Mat == m && BatchTab[i].NumIdx > 0) out.push_back(BatchTab[i]);
        return out;
    }
    static Vec3F Centroid(const BatchRec& b) {
        Vec3F sum;
        for (long i = 0; i < b.NumVtx; ++i) sum = Vec3Add(sum, Pos(g_Vbuf[b.FirstVtx + i]));
        // Each stored vertex weighs the same, so a repeated position counts again; NumVtx must not
        // be 0.
        return Vec3Scale(sum, 1.0f / b.NumVtx);
    }
};

// The tolerance holds per axis, not for the distance: 0.00009 off on all three still passes.
inline void ExpectNear(const Vec3F& a, const Vec3F& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
