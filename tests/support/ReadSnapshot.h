// What a read of a listing leaves in the model and result tables and in the
// main window's texts, taken whole so that two reads of one listing can be
// compared: a run read fresh and read after another run of the same
// listing must give the same. Without gtest, so the fuzz targets use it
// too. Numbers are compared by their bits (a NaN equals itself).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "run/MainFields.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"

namespace testsupport {

struct ReadSnapshot {
    std::vector<double> geometry;  // ends and radius of every segment, and what depends on them: loads
    std::vector<double> numbers;   // counts, connections, currents, sources, steps, field tables
    std::vector<std::string> texts;

    static bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    }
    bool operator==(const ReadSnapshot& o) const {
        return SameBits(geometry, o.geometry) && SameBits(numbers, o.numbers) && texts == o.texts;
    }
};

inline void AddNumbers(std::vector<double>& to, std::initializer_list<double> values) {
    to.insert(to.end(), values.begin(), values.end());
}

// The tables as the read left them, each row up to its count and within
// its table's size.
inline ReadSnapshot TakeReadSnapshot() {
    ReadSnapshot l;
    auto& n = l.numbers;
    // The third count is a near field's alone.
    const bool near = PatKind <= -1 && PatKind >= -3;
    AddNumbers(n, {double(WirCnt), double(PatCnt), double(SrcCnt), double(LdCnt), double(TlCnt), double(NrSteps),
                   double(PntCnt), Freq, PowScale, double(RunCount), double(RunShown), double(RunHasFar),
                   double(RunHasNear), double(PatKind), double(PatStep), double(PatShape), double(GridCnt[0]),
                   double(GridCnt[1]), near ? double(GridCnt[2]) : 0.0, double(GndType)});
    const WireTable& w = WireTab;
    for (int s = 1; s <= std::min(WirCnt, w.capacity()); ++s) {
        AddNumbers(l.geometry, {w.X1[s], w.Y1[s], w.Z1[s], w.X2[s], w.Y2[s], w.Z2[s], w.Rad[s]});
        AddNumbers(n, {double(w.Tag[s]), double(w.Con1[s]), double(w.Con2[s]), w.CurMag[s], w.CurPha[s]});
    }
    const int sources = std::min<int>(SrcCnt, static_cast<int>(SrcTab.Tag.size()) - 1);
    for (int s = 1; s <= sources; ++s)
        AddNumbers(n, {double(SrcTab.Tag[s]), double(SrcTab.Seg[s]), SrcTab.ZRe[s], SrcTab.ZIm[s], SrcTab.VRe[s],
                       SrcTab.VIm[s]});
    // A load given per metre shows for its segment's length.
    for (int k = 1; k <= std::min(LdCnt, LoadTab.capacity()); ++k) {
        AddNumbers(n, {double(LoadTab.Tag[k]), double(LoadTab.Seg1[k])});
        AddNumbers(l.geometry, {LoadTab.V1[k], LoadTab.V2[k]});
    }
    for (int t = 1; t <= std::min<int>(TlCnt, static_cast<int>(TlTab.Z0.size()) - 1); ++t)
        n.push_back(TlTab.Z0[t]);
    for (int k = 0; k <= std::min(NrSteps, FreqTab.steps()); ++k) {
        AddNumbers(n, {FreqTab.StepFreq[k], FreqTab.Fwd[k], FreqTab.Eff[k]});
        for (int s = 1; s <= std::min<int>(std::max(SrcCnt, 1), FreqTab.ZRe.cols()); ++s)
            AddNumbers(n, {FreqTab.ZRe(k, s), FreqTab.ZIm(k, s)});
    }
    if (!near) {
        for (int p = 1; p <= std::min(PntCnt, FarPat.points()); ++p) {
            AddNumbers(n, {FarPat.Ang(p, 1), FarPat.Ang(p, 2)});
            for (int c = 1; c <= 5; ++c) n.push_back(FarPat.Val(p, c));
        }
    } else {
        for (int p = 1; p <= std::min(PntCnt, NearFld.points()); ++p)
            for (int c = 1; c <= 3; ++c) AddNumbers(n, {NearFld.Pos(p, c), NearFld.Val(p, c)});
    }
    for (const std::string& text : DeckView.LstComm)
        if (text.rfind("*.Out loading-time", 0) != 0) l.texts.push_back(text);
    l.texts.insert(l.texts.end(), DeckView.LstEnvi.begin(), DeckView.LstEnvi.end());
    // The run time apart: two runs of one deck take their own times.
    for (const MainField* f : {&MainFields.TxtPoinp, &MainFields.TxtPorad, &MainFields.TxtPostlo,
                               &MainFields.TxtPonelo, &MainFields.TxtPoeffi})
        l.texts.push_back(f->Text);
    l.texts.push_back(DeckView.TxtFreq);
    return l;
}

}  // namespace testsupport
