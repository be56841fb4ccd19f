// libFuzzer target: mutated engine listings through the output reader, read
// as the load step reads a listing opened as the model: the structure and
// card echo, the frequency steps with their input parameters, currents and
// power budget, and the pattern, near-field and forward/back readers the
// reader hands its blocks to, then the same listing read again as a
// compared pattern (one column into a further FarPat column). What was read
// then goes on to the 3D view's field builders (far-field mesh in each
// look, slice fan, near-field plane on each plane), without a device: no
// vertex may be NaN and nothing may be written past the scene arrays. The
// first two runs are read again after each other (as R reads them, passing
// over the tables the reader noted) and must give the same tables as read
// fresh, else the target aborts. Any crash, hang or sanitizer report is a
// fault; what the tables hold is the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "tests/support/ReadSnapshot.h"
#include "model/ReadInp.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/FieldMesh.h"
#include "view3d/lib/Scene.h"

namespace {

// Once: the settings of a fresh start, and every engine size class present
// in exe/, so that the reader sizes the tables for the listing's segments
// as after a real run.
void SetUpOnce() {
    static const bool done = [] {
        RootDir = fuzzsupport::Folder();
        ResetSettings();
        std::filesystem::create_directories(RootDir + "exe");
        BuildEngTab();
        for (int family = 1; family < static_cast<int>(EngTab.size()); ++family)
            for (const EngClass& size : EngTab[family])
                if (!size.Suffix.empty())
                    std::ofstream(RootDir + "exe/" + EngName[family] + size.Suffix + ".exe");
        BuildEngTab();
        return true;
    }();
    (void)done;
}

// Builds one field scene and checks what it left in the scene buffers.
void BuildFields(int look, int fil, int plane) {
    ClearScene();
    Ctl3D.CmbPat.Index = look;
    Ctl3D.CmbFil.Index = fil;
    Ctl3D.CmbPlane.Index = plane;
    if (PatKind < 0) {
        BuildNear(0.5, 1.4);
    } else {
        if (look >= 3) BuildSlice(0.5, 1.4);
        if (look <= 3) BuildFarPat(0.5, 1.4);
    }
    if (VtxCnt > kVtxRoom || IdxCnt > kIdxRoom) __builtin_trap();
    SetMaterial(-1);
    for (long i = 0; i < VtxOff; ++i) {
        const SceneVertex& v = g_Vbuf[static_cast<std::size_t>(i)];
        if (v.x != v.x || v.y != v.y || v.z != v.z) __builtin_trap();
    }
}

// Run run of the listing, field kind far or near, after what the load step
// clears before it reads.
testsupport::ReadSnapshot Read(int run, FieldKind field) {
    WirCnt = PntCnt = NrSteps = 0;
    FwdGiven = false;
    FwdThe = FwdPhi = 0;
    OutLoaded = OptMode = GenMode = 0;
    CurPat = 3;
    WirCap = 11001;
    DimArrays(WirCap, 0);
    ReadOut(0, run, field);
    return testsupport::TakeReadSnapshot();
}

// Runs 1 and 2 (far and near) read after one another give what each gives
// read fresh.
void CompareReads(const testsupport::ReadSnapshot& first) {
    if (RunCount < 2 && !(RunHasFar && RunHasNear)) return;
    ForgetListing();
    const testsupport::ReadSnapshot second = Read(2, FieldKind::Near);
    if (!(Read(1, FieldKind::Far) == first)) __builtin_trap();
    if (!(Read(2, FieldKind::Near) == second)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpOnce();
    fuzzsupport::ModelFromInput(data, size, ".out");
    ForgetListing();  // nothing kept of the input before
    const testsupport::ReadSnapshot first = Read(1, FieldKind::Far);
    CompareReads(first);
    Read(1, FieldKind::Far);
    static const bool buffers = (InitSceneBuffers(60000, false), true);
    (void)buffers;
    for (int look = 1; look <= 5; ++look) BuildFields(look, look % 4, look % 3);
    // The same listing added as a compared pattern: only one column of its
    // pattern table goes into a further FarPat column.
    CmpCount = 2 + static_cast<int>(size % 4);
    PntCnt = 0;
    ReadOut(1 + static_cast<int>(size % 5));
    CmpCount = 0;
    return 0;
}
