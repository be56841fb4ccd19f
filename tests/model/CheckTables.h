// Hand-built model tables for the segment check, the geometry validation
// and the wire information window: a wavelength of exactly 1 m, free space, lengths in metres,
// the model file in a temporary folder, a text viewer that records what it
// was asked to show, and every dialog answered by a script.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "support/TestRoot.h"

namespace checks {

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        ResetGeoFields();
        ResetDeckView();
        ResetCells();
        Freq = 299.8;  // a wavelength of 1 m
        GndType = -1;
        EkFlag = 0;
        EngineNo = 1;
        LengthUnit = 0;
        ModelDir = m_root.path().string() + "/";
        ModelName = "model";
        ModelExt = ".nec";
        m_savedViewer = NotepadExe;
        NotepadExe = (m_root / "viewer").string();
        m_root.write("viewer", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/shown.txt\"\n");
        std::filesystem::permissions(NotepadExe, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        NotepadExe = m_savedViewer;
        ResetCells();
        ResetModelTables();
    }

    // A straight wire row of the deck from a to b.
    int DeckWire(int tag, int segs, VecXYZ a, VecXYZ b, double rad) {
        const int row = ++WirCnt;
        Place(row, a, b);
        WireTab.Tag[row] = tag;
        WireTab.Segs[row] = segs;
        WireTab.Orig[row] = row;
        WireTab.Rad[row] = rad;
        WireTab.Con1[row] = WireTab.Con2[row] = -11001;
        return row;
    }

    // A structure wire of the listing from a to b as n segment rows, each
    // joined to the next, both wire ends free. Returns the first row.
    int SegWire(int orig, int tag, int n, VecXYZ a, VecXYZ b, double rad) {
        const int first = WirCnt + 1;
        for (int k = 0; k < n; ++k) {
            const int row = ++WirCnt;
            Place(row, Vector::VecAdd(a, Vector::VecScl(double(k) / n, Vector::VecSub(b, a))),
                  Vector::VecAdd(a, Vector::VecScl(double(k + 1) / n, Vector::VecSub(b, a))));
            WireTab.Tag[row] = tag;
            WireTab.Segs[row] = 1;
            WireTab.Orig[row] = orig;
            WireTab.Rad[row] = rad;
            WireTab.Con1[row] = k == 0 ? 0 : row - 1;
            WireTab.Con2[row] = k == n - 1 ? 0 : row + 1;
        }
        return first;
    }

    // Joins end 2 of row a to end 1 of row b across a junction.
    static void Join(int a, int b) {
        WireTab.Con2[a] = b;
        WireTab.Con1[b] = a;
    }

    static void Source(int type, int tag, int seg) {
        ++SrcCnt;
        SrcTab.Type[SrcCnt] = type;
        SrcTab.Tag[SrcCnt] = tag;
        SrcTab.Seg[SrcCnt] = seg;
        SrcTab.VRe[SrcCnt] = 1;
    }

    static void Load(int type, int tag, int seg1, int seg2) {
        ++LdCnt;
        LoadTab.Type[LdCnt] = type;
        LoadTab.Tag[LdCnt] = tag;
        LoadTab.Seg1[LdCnt] = seg1;
        LoadTab.Seg2[LdCnt] = seg2;
    }

    static std::vector<int> Flags() {
        std::vector<int> flags;
        for (int row = 1; row <= WirCnt; ++row) flags.push_back(WireTab.Flags[row]);
        return flags;
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(m_root / name); }
    std::string Read(const std::string& name) const { return m_root.read(name); }
    // The files the text viewer was asked to show.
    std::vector<std::string> Shown() const {
        std::vector<std::string> files;
        if (!Exists("shown.txt")) return files;
        std::istringstream in(Read("shown.txt"));
        for (std::string line; std::getline(in, line);) files.push_back(line);
        return files;
    }
    // A golden file of tests/data/checks.
    static std::string Golden(const std::string& name) {
        return testsupport::ReadFile(testsupport::DataPath("checks/" + name));
    }

    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;

private:
    static void Place(int row, VecXYZ a, VecXYZ b) {
        WireTab.X1[row] = a.x;
        WireTab.Y1[row] = a.y;
        WireTab.Z1[row] = a.z;
        WireTab.X2[row] = b.x;
        WireTab.Y2[row] = b.y;
        WireTab.Z2[row] = b.z;
    }
    std::string m_savedViewer;
};

}  // namespace checks
