/*
 * Checks how pending triangles become batches. AddFace collects vertices and indices in the open
 * batch; SetMaterial commits them to g_Vbuf and BatchTab and opens the next record. Counters,
 * offsets and tables are globals that the fixture resets, and some tests set them by hand to reach
 * a limit without building a large scene.
 */
#include "SceneFixture.h"
#include "shell/lib/Settings.h"

namespace {

using Batches = SceneTest;

TEST_F(Batches, AQuadNeedsSixVertexSlots) {
    SetMaterial(3);
    for (bool quad : {true, false}) {
        SCOPED_TRACE(quad ? "quad" : "triangle");
        ClearScene();
        SetMaterial(3);
        VtxCnt = kVtxRoom - 5;
        IdxCnt = 3;
        // Five slots are free here. A triangle takes three and leaves two, but a quad, though it
        // stores four vertices, goes to a new batch.
        AddFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, quad ? 1 : 0, 0, 1.0);
        EXPECT_EQ(BatchCnt, quad ? 2 : 1);
        EXPECT_EQ(VtxCnt, quad ? 4 : kVtxRoom - 2);
    }
}

TEST_F(Batches, OpeningContinuingAndCommitting) {
    EXPECT_TRUE(SetMaterial(7));
    EXPECT_EQ(BatchCnt, 1);
    EXPECT_TRUE(SetMaterial(5));  // nothing pending: only the open record's material
    EXPECT_EQ(BatchCnt, 1);
    EXPECT_EQ(BatchTab[1].Mat, 5);
    OpenBatch().ColVtx = -1;
    AddFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, 0, 0, 1.0);
    // Material 0 commits the triangle and carries material 5 and ColVtx over to the next record.
    EXPECT_TRUE(SetMaterial(0));
    EXPECT_EQ(BatchCnt, 2);
    EXPECT_EQ(BatchTab[2].Mat, 5);
    EXPECT_EQ(BatchTab[2].ColVtx, -1);
    AddFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 0, 2.0);
    EXPECT_TRUE(SetMaterial(-1));
    EXPECT_EQ(BatchCnt, 3);
    EXPECT_EQ(BatchTab[2].FirstVtx, 3);
    EXPECT_EQ(BatchTab[2].NumIdx, 6);
    EXPECT_EQ(g_Vbuf[4].x, 2.0f);  // scaled
    EXPECT_EQ(SceneTriangles(), 3);
}

TEST_F(Batches, AFullTableRefusesOnceAndTheBuildersStop) {
    SetMaterial(1);
    for (int i = 0; i < 80; ++i) {
        AddFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, 0, 0, 1.0);
        SetMaterial(1 + i % 7);
    }
    BuildTube({0, 0, 0}, {1, 0, 0}, 0.1f, 0.1f, 0, 0, 0, 0, 1.0);
    EXPECT_EQ(BatchCnt, kBatchRoom);
    EXPECT_TRUE(SceneFull);
    const auto msgs = dialogs.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "SetMaterial: MatIdx full");
    // The pending face and the tube after it were not added.
    EXPECT_LE(VtxCnt, 3);
    for (int i = 1; i < BatchCnt; ++i) EXPECT_EQ(BatchTab[i].NumIdx, 3);
}

TEST_F(Batches, TheBudgetWarningNamesVerticesOrIndicesWithTheVertexBudget) {
    struct Case {
        long vtx, idx;
        const char* word;
    };
    for (const Case c : {Case{10001, 3, "Vertices"}, Case{3, 30001, "Indices"}}) {
        SCOPED_TRACE(c.word);
        platform::ScriptedDialogs script;
        InitSceneBuffers(10000, true);
        ClearScene();
        SetMaterial(3);
        // Three more vertices on 9998 make 10001, one over the budget; the index case reaches
        // 30001 from 29998.
        VtxOff = c.vtx - 3;
        IdxOff = c.idx - 3;
        AddFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, 0, 0, 1.0);
        EXPECT_FALSE(SetMaterial(4));
        // A refused commit still drops the pending vertices; the second refusal below adds no
        // message.
        EXPECT_EQ(VtxCnt, 0);
        AddFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, 0, 0, 1.0);
        EXPECT_FALSE(SetMaterial(-1));
        const auto msgs = script.messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_NE(msgs[0].find("Max-number of 10000 " + std::string(c.word) + " exceeded,"),
                  std::string::npos)
            << msgs[0];
    }
}

TEST_F(Batches, MaterialsAndBackgroundComeFromTheSettings) {
    MatTab[0] = {0.5f, 1.0f, 0.2f, 0, 0, 0, 0};
    MatTab[3] = {1.0f, 0.5f, 0.0f, 0.2f, 0.8f, 0.3f, 20};
    StoreSceneMaterials();
    EXPECT_EQ(ClearCol, 0x007FFF33u);
    // Ambient and diffuse scale the colour, 0.5 * 0.8 = 0.4 for green, while specular stays 0.3
    // although blue is 0.
    EXPECT_FLOAT_EQ(MatArr[3].Ambient.r, 0.2f);
    EXPECT_FLOAT_EQ(MatArr[3].Diffuse.g, 0.4f);
    EXPECT_FLOAT_EQ(MatArr[3].Specular.b, 0.3f);
    EXPECT_FLOAT_EQ(MatArr[3].Power, 20);
}

}  // namespace
