// libFuzzer target: mutated decks through the geometry editor's keep-and-save
// (CadDeck), as the editor opens a deck, draws every source, load and line
// as current item, and saves. The first byte picks an edit (none, a wire
// end, a load, a source or a line value, the frequency, the comment, an
// added wire, a deleted wire, a re-segmented wire) and the item it applies
// to; the rest is the deck.
//
// A first byte of 200 and more opens the deck in the grid editor instead
// (GrdDeck) and applies one of its row operations to the geometry grid
// (delete, cut and paste after the last row, a copy pasted before the
// first, an inserted row typed in, a lowered segment count, a new tag, a
// unit switch) to the row the byte picks; the deck it saves must read, and
// every source the deck had stands on the same segment of the same wire
// (by its ends; after a new count on the same wire) unless its wire went.
//
// Before it is read the deck is dressed as the sum of its bytes picks:
// as written, its first wire's tag and count given by SY symbols, its
// sources' and loads' segments as percent positions, or its GM tag
// selections written with an exponent (as decks of other programs write
// them).
//
// Faults, besides crashes, hangs and sanitizer reports: a save without an
// edit that asks a question (the editor's own or the save check's) or
// writes other lines than it read; a save with an edit, no question and a
// deck the writer takes, whose deck (of plain text) reads back as
// another model than the one edited (wires, sources, loads, lines, ground,
// frequency, network and coupling ends), unless a wire was added or
// deleted beside a wire coating (LD 7, whose load takes a wire's radius),
// or added, deleted or re-segmented beside a card whose tag 0 number lies
// outside the structure (it names no segment, the loader shows it on the
// last wire);
// a comment edit that leaves comment cards behind the structure. A file
// of no card (which the loader reads as an empty model) the geometry
// editor does not keep: no edit or save of its lines is judged.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "editors/deck/grd/GrdDeck.h"
#include "editors/geometry/CadCore.h"
#include "editors/geometry/CadDeck.h"
#include "editors/geometry/CadOps.h"
#include "model/CardFields.h"
#include "model/DeckCheck.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "model/WritNec.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"

namespace {

// The model the editor compares: its rows (each wire's with its arc mark;
// an added wire may stand before the wires of a later run), the ground
// cells and the frequency.
struct Model {
    std::vector<std::vector<double>> rows;
    int counts[CadDeck::kKinds] = {};
};

Model Take() {
    Model m;
    for (int k = 0; k < CadDeck::kKinds; ++k) {
        CadDeck::Rows r = CadRows(static_cast<CadDeck::Kind>(k));
        m.counts[k] = static_cast<int>(r.Val.size());
        for (std::size_t i = 0; i < r.Val.size(); ++i) r.Val[i].push_back(r.Arc[i] ? 1 : 0);
        if (k == CadDeck::kWires) std::sort(r.Val.begin(), r.Val.end());
        m.rows.insert(m.rows.end(), r.Val.begin(), r.Val.end());
    }
    m.rows.push_back(CadGround());
    m.rows.push_back({Freq});
    return m;
}

// Numbers written anew pass through the deck's GS scale and back, and the
// loader reads the deck as its pre-processor writes it (8 digits, 5 in
// exponent form).
bool Same(const Model& a, const Model& b) {
    if (a.rows.size() != b.rows.size()) return false;
    for (int k = 0; k < CadDeck::kKinds; ++k)
        if (a.counts[k] != b.counts[k]) return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].size() != b.rows[i].size()) return false;
        for (std::size_t j = 0; j < a.rows[i].size(); ++j) {
            const double x = a.rows[i][j], y = b.rows[i][j];
            if (x != y && !(std::abs(x - y) <= 1e-4 * std::max(std::abs(x), std::abs(y)))) return false;
        }
    }
    return true;
}

bool Read(const std::string& name) {
    ModelDir = fuzzsupport::Folder();
    ModelName = name;
    ModelExt = ".nec";
    EditorOpen = 0;
    return ReadInp(0) && ModelCut().empty();
}

CadCore& Core() {
    static CadCore core;
    return core;
}

// What the editor's loop draws (every source, load and line, each redraw):
// in source, load and line mode with the first and the last item current,
// with and without the wire loads shown.
void DrawAll() {
    CadCore& core = Core();
    core.ResizeSel();
    core.ViewPlane = 0;
    CadList list;
    for (const bool loads : {false, true}) {
        core.Ld5 = loads;
        for (int type = 2; type <= 4; ++type) {
            core.ObjType = type;
            const int count = type == 2 ? SrcCnt : type == 3 ? LdCnt : TlCnt;
            for (const int i : {1, count}) {
                core.CurSrc = core.CurLoad = core.CurLine = i;
                core.LineEnd = 1 + i % 2;
                core.Redraw(list);
            }
        }
    }
}

// Sets a value as a box of the editor would: a number of at most 1e30 in size.
bool Typed(double& cell, double value) {
    if (!(std::abs(value) <= 1e30)) return false;
    cell = value;
    return true;
}

// Applies edit (1..9) to item n of its kind; false when there is none.
bool Edit(int edit, int n, std::string& comment) {
    const auto pick = [n](int count) { return count > 0 ? 1 + n % count : 0; };
    switch (edit) {
        case 1: {
            const int w = pick(WirCnt);
            return w > 0 && WireTab.Tag[w] < kFirstReservedTag && Typed(WireTab.Z2[w], WireTab.Z2[w] + 0.5);
        }
        case 2: {
            const int i = pick(LdCnt);
            return i > 0 && Typed(LoadTab.V1[i], LoadTab.V1[i] * 2 + 1);
        }
        case 3: {
            const int i = pick(SrcCnt);
            return i > 0 && Typed(SrcTab.VRe[i], SrcTab.VRe[i] + 1);
        }
        case 4:
            if (const int i = pick(TlCnt))
                return TlTab.Z0[i] = TlTab.Z0[i] < 32000 ? TlTab.Z0[i] + 1 : 1, true;
            return false;
        case 5:
            return Typed(Freq, Freq * 1.5);
        case 6:
            comment += "x";
            return true;
        case 8: {
            // The wire deleted as the editor's Cut/Delete does.
            const int w = pick(WirCnt);
            if (w == 0 || WireTab.Tag[w] >= kFirstReservedTag || WirCnt + 1 >= WirCap) return false;
            CadCore& c = Core();
            c.ResizeSel();
            c.SetCon(0, 0);
            c.CurWire = w;
            c.WireSel[w] = 3;
            return CutWires(c);
        }
        case 9: {
            // A new segment count, as typed (the references keep their
            // number on the wire) or as a stretch gives it (their place).
            const int w = pick(WirCnt);
            if (w == 0 || WireTab.Tag[w] >= kFirstReservedTag) return false;
            ReSegment(w, WireTab.Segs[w] > 3 ? WireTab.Segs[w] / 2 : WireTab.Segs[w] + 4, n % 2 == 1);
            return true;
        }
        default: {
            // (Without wires the loader passes over sources and loads, so a
            // first wire would bring those of the deck to life.)
            if (WirCnt == 0 || WirCnt + 1 >= WirCap) return false;
            const int w = ++WirCnt;
            WireTab.Tag[w] = 1 + n;
            WireTab.Segs[w] = 3;
            WireTab.X1[w] = WireTab.Y1[w] = WireTab.Y2[w] = WireTab.Z2[w] = 0;
            WireTab.Z1[w] = 10 + n;
            WireTab.X2[w] = 1;
            WireTab.Rad[w] = 0.001;
            WireTab.Orig[w] = w;
            return true;
        }
    }
}

// The sources and loads standing before the deck's first wire card, which
// the loader passes over.
int PassedOver(const std::vector<std::string>& lines) {
    int before = 0;
    for (const std::string& line : lines) {
        const std::string card = CardName(line);
        if (card == "GW" || card == "CW" || card == "GA" || card == "GH") break;
        before += card == "EX" || card == "LD";
    }
    return before;
}

// Whether a source, load, line, network, coupling or pattern card stands
// between wire cards of the first structure (also wire cards after its GE
// card or its first run), where the loader counts its segment numbers over
// the wires read so far: nec2c refuses such a deck, and a wire rewritten or
// deleted before the card moves its references.
bool AmongWires(const std::vector<std::string>& lines) {
    bool wire = false, control = false;
    for (const std::string& line : lines) {
        const std::string card = CardName(line);
        if (card == "NX") break;
        if (card == "GW" || card == "CW" || card == "GA" || card == "GH") {
            if (control) return true;
            wire = true;
        }
        control = control || (wire && (card == "EX" || card == "LD" || card == "TL" || card == "NT" ||
                                       card == "CP" || IsPatCard(card)));
    }
    return false;
}

// Whether a source names a segment past the end of its tag's wires (or of
// the structure, tag 0), which nec2c refuses: such a number names no
// segment, and the editor follows it by tag but keeps it by structure
// number. Only straight wires with plain numbers are counted.
bool PastTheEnd(const std::vector<std::string>& lines) {
    // (In doubles: a plain number may lie beyond any integer type.)
    std::map<double, double> segs;
    double all = 0;
    for (const std::string& line : lines) {
        const std::string card = CardName(line);
        const std::vector<std::string> f = EngineFields(line, 3);
        if (card == "GW" && f.size() >= 2 && IsNum(f[0]) && IsNum(f[1])) {
            segs[std::trunc(Val(f[0]))] += std::trunc(Val(f[1]));
            all += std::trunc(Val(f[1]));
        } else if (card == "EX" && f.size() >= 3 && IsNum(f[1]) && IsNum(f[2])) {
            const double tag = std::trunc(Val(f[1]));
            if (Val(f[2]) > (tag == 0 ? all : segs[tag])) return true;
        }
    }
    return false;
}

// The segments of the wires the loader counts a structure number over.
double WireSegs() {
    double segs = 0;
    for (int w = 1; w <= WirCnt; ++w) segs += WireTab.Segs[w];
    return segs;
}

// Whether a source, line, network or coupling card names by tag 0 (its
// fields read as the loader reads them) a number outside the structure's
// segs segments. Such a card names no segment (nec2c refuses it), and the
// save keeps it as written, but the loader puts its number on the last
// wire (below 1: the first): a wire added, deleted or re-segmented moves
// it there in the model read back.
bool OffTheStructure(const std::vector<std::string>& lines, double segs) {
    return std::any_of(lines.begin(), lines.end(), [segs](const std::string& line) {
        const std::string card = CardName(line);
        std::vector<int> ends;  // the field of each end's tag
        if (card == "EX") ends = {3};
        if (card == "TL" || card == "NT" || card == "CP") ends = {2, 4};
        return std::any_of(ends.begin(), ends.end(), [&](int at) {
            const int seg = CardInt(line, at + 1);
            return CardInt(line, at) == 0 && (seg < 1 || seg > segs);
        });
    });
}

// Whether the deck has a wire coating (LD 7, or a type that is no plain
// number): the run preparation turns it into a load by the radius of a wire
// of its tag (over the structure, tag 0, the first straight wire's; on a
// tag no wire bears, the last one's) and leaves it out where that wire has
// none, so an added or deleted wire may bring the load about, take it away
// or change it.
bool Coated(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        const std::vector<std::string> f = EngineFields(line, 1);
        return CardName(line) == "LD" && !f.empty() && (!IsNum(f[0]) || std::trunc(Val(f[0])) == 7);
    });
}

// The comment cards standing after the deck's first other card.
int LateComments(const std::vector<std::string>& lines) {
    int late = 0;
    bool structure = false;
    for (const std::string& line : lines) {
        const std::string card = CardName(line);
        const bool comment = card == "CM" || card == "CE";
        if (structure && comment) ++late;
        if (!comment && card != "SY" && std::isupper(static_cast<unsigned char>(card[0])) &&
            std::isupper(static_cast<unsigned char>(card[1])))
            structure = true;
    }
    return late;
}

// A wire as its ends (to a millionth) and its segment count.
std::vector<double> WireKey(int w) {
    std::vector<double> key;
    for (const auto* v : {&WireTab.X1, &WireTab.Y1, &WireTab.Z1, &WireTab.X2, &WireTab.Y2, &WireTab.Z2})
        key.push_back(std::round((*v)[w] * 1e6) + 0.0);
    key.push_back(WireTab.Segs[w]);
    return key;
}

// Each source as the wire it stands on (WireKey) and its segment on that
// wire, sorted.
std::vector<std::vector<double>> SourcePlaces() {
    std::vector<std::vector<double>> places;
    for (int i = 1; i <= SrcCnt; ++i) {
        const SegPlace p = SegOfTag(SrcTab.Tag[i], SrcTab.Seg[i]);
        if (p.row < 1 || p.row > WirCnt) continue;
        std::vector<double> place = WireKey(p.row);
        place.push_back(p.seg);
        places.push_back(place);
    }
    std::sort(places.begin(), places.end());
    return places;
}

// The wires (WireKey), sorted.
std::vector<std::vector<double>> WireEnds() {
    std::vector<std::vector<double>> ends;
    for (int w = 1; w <= WirCnt; ++w) ends.push_back(WireKey(w));
    std::sort(ends.begin(), ends.end());
    return ends;
}

// The grid editor's row operation op on geometry row n of the deck read,
// saved and read again (see the head of the file).
void GridRowOperation(int op, int n, const std::vector<std::string>& lines) {
    const std::vector<std::vector<double>> before = SourcePlaces(), wires = WireEnds();
    // Two wires alike leave a source's wire unknown.
    const bool alike = std::adjacent_find(wires.begin(), wires.end()) != wires.end();
    static GrdDeck grid;
    static bool listed = false;
    if (!listed) grid.LoadLists();
    listed = true;
    grid.ClearData();
    grid.DataRead(lines);
    const int rows = grid.Grd[1].Rows() - 2;
    if (rows < 1) return;
    const int r = 1 + n % rows;
    const bool kept = grid.Dropped.empty();
    switch (op) {
        case 0:
            grid.DelRow(1, r);
            break;
        case 1:
            grid.PasteRows(1, rows, grid.CutRow(1, r));
            break;
        case 2:
            grid.PasteRows(1, 1, grid.CopyRows(1, r, 1));
            break;
        case 3:
            grid.InsRow(1, r, "");
            grid.PutRow(1, r,
                        std::to_string(r) + "\tWire\t" + std::to_string(9000 + n) + "\t3\t0\t0\t" +
                            std::to_string(20 + n) + "\t1\t0\t" + std::to_string(20 + n) + "\t0.001");
            break;
        case 4: {
            // A lowered count, below the segments of cards on the wire.
            const double segs = Val(grid.GetCel(1, r, 3));
            grid.PutCel(
                1, r, 3,
                std::to_string(segs > 2 && segs < 1e6 ? static_cast<long long>(segs) / 2 - n % 2 : 1));
            break;
        }
        case 5:
            grid.PutCel(1, r, 2, std::to_string(8000 + n));
            break;
        default:
            grid.ChooseScale(grid.GsOption == 2 ? 0 : 2);
            break;
    }
    grid.LeftOut();
    const std::string& folder = fuzzsupport::Folder();
    if (!grid.DataWrite(folder + "saved.nec")) return;
    // Sources stay on their wires where the deck holds plain numbers, its
    // cards all kept, and the operation moves no wire.
    const bool plain = std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        const std::string card = CardName(line);
        // (A source's segment below 1, which the engine refuses, the
        // loader puts on the first of its tag's; a tag or segment that is
        // no plain number the editor leaves as written.)
        const std::vector<std::string> f = EngineFields(line, 3);
        const bool source = card == "EX" && (f.size() < 3 || !IsNum(f[1]) || !IsNum(f[2]) || Val(f[2]) < 1);
        // (Nor does it follow wires whose tag or count is no plain number.)
        const bool wire = (card == "GW" || card == "CW" || card == "GA" || card == "GH") &&
                          (f.size() < 2 || !IsNum(f[0]) || !IsNum(f[1]));
        return card == "SY" || card == "GS" || card == "SP" || card == "SM" || card == "SC" || card == "GM" ||
               card == "GR" || card == "GX" || source || wire;
    });
    if (!Read("saved")) return;
    if (!kept || !plain || alike || op == 6 || AmongWires(lines) || PassedOver(lines) > 0 ||
        PastTheEnd(lines))
        return;
    // A new count moves a source along its wire: then only the wire counts.
    const auto onWire = [op](std::vector<std::vector<double>> places, std::size_t count) {
        if (op == 4)
            for (auto& place : places) place.resize(place.size() - count);
        std::sort(places.begin(), places.end());
        return places;
    };
    const std::vector<std::vector<double>> ends = onWire(WireEnds(), 1);
    std::vector<std::vector<double>> expected;
    for (const auto& place : onWire(before, 2)) {
        const std::vector<double> wire(place.begin(), place.end() - (op == 4 ? 0 : 1));
        if (std::find(ends.begin(), ends.end(), wire) != ends.end()) expected.push_back(place);
    }
    if (onWire(SourcePlaces(), 2) != expected) std::abort();
}

// Field n (1 the name) of a line replaced by text, where the line has it.
void SetField(std::string& line, std::size_t n, const std::string& text) {
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, n);
    if (n <= spans.size()) line.replace(spans[n - 1].at, spans[n - 1].size, text);
}

std::string FieldAt(const std::string& line, std::size_t n) {
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, n);
    return n <= spans.size() ? line.substr(spans[n - 1].at, spans[n - 1].size) : "";
}

// The deck dressed as `how` picks (see the head of the file); plain
// whole fields only are rewritten.
std::string Dressed(const std::string& deck, int how) {
    if (how == 0) return deck;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= deck.size();) {
        const std::size_t end = std::min(deck.find('\n', at), deck.size());
        lines.push_back(deck.substr(at, end - at));
        at = end + 1;
    }
    const auto whole = [](const std::string& text) {
        return IsNumeral(text) && Val(text) == std::trunc(Val(text));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const std::string card = CardName(line);
        if (how == 1 && card == "GW" && whole(FieldAt(line, 2)) && whole(FieldAt(line, 3))) {
            const std::string sy = "SY ft=" + FieldAt(line, 2) + ", fn=" + FieldAt(line, 3) + "\r";
            SetField(line, 3, "fn");
            SetField(line, 2, "ft");
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), sy);
            break;
        }
        if (how == 2 && (card == "EX" || card == "LD") && whole(FieldAt(line, 4)) &&
            Val(FieldAt(line, 4)) >= 1 && whole(FieldAt(line, 3)) && Val(FieldAt(line, 3)) != 0) {
            if (card == "LD" && whole(FieldAt(line, 5))) SetField(line, 5, "75%");
            SetField(line, 4, card == "LD" ? "25%" : "50%");
        }
        if (how == 3 && card == "GM" && whole(FieldAt(line, 10))) {
            char text[32];
            std::snprintf(text, sizeof text, "%.5E", Val(FieldAt(line, 10)));
            SetField(line, 10, text);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string& folder = fuzzsupport::Folder();
    RootDir = TempDir = folder;
    std::filesystem::create_directories(folder + "out");
    std::size_t sum = 0;
    for (std::size_t i = 1; i < size; ++i) sum += data[i];
    const std::string deckText =
        Dressed(std::string(reinterpret_cast<const char*>(data + 1), size - 1), static_cast<int>(sum % 4));
    std::ofstream(folder + "deck.nec", std::ios::binary)
        .write(deckText.data(), static_cast<std::streamsize>(deckText.size()));
    std::remove((folder + "saved.nec").c_str());
    if (!Read("deck")) return 0;
    std::vector<std::string> lines;
    if (!LoadLines(folder + "deck.nec", 1, lines)) return 0;
    std::string comment = CommentBoxText(DeckView.LstComm);
    CadDeck deck;
    deck.Take(lines, comment);
    // The picture draws and hits every segment of a wire: a model beyond the
    // engine's largest size is left undrawn here.
    if (SegTotal() <= kLargestEngineSize) DrawAll();

    if (data[0] >= 200) {
        GridRowOperation((data[0] - 200) % 7, (data[0] - 200) / 7, lines);
        return 0;
    }
    // The geometry editor keeps no file of no card, which the loader read
    // as an empty model: its save writes the model alone.
    if (CardsOf(folder + "deck.nec") == DeckCards::None) return 0;
    const int edit = data[0] % 10;
    const double readSegs = WireSegs();
    if (edit != 0 && !Edit(edit, data[0] / 10, comment)) return 0;
    const Model edited = Take();
    // The save asks the editor's own question and then the save check's.
    const bool asked = !deck.Named(comment).empty() || !deck.Moved(comment).empty();
    std::vector<std::string> written;
    deck.Write(
        [&written](const std::string& line) {
            written.push_back(line);
            return true;
        },
        comment, nullptr);
    if (edit == 0) {
        if (asked || written != lines) std::abort();
        return 0;
    }
    // The read-back takes decks of plain text: other bytes follow rules of
    // the pre-processor's own (a byte above 127 may read as a blank).
    const bool plain = std::all_of(deckText.begin(), deckText.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == '\t' || b == '\r' || b == '\n' || (b >= ' ' && b < 127);
    });
    // A deck the writer refuses (a line nec2c would read otherwise, named
    // by its message) is not saved.
    if (asked || !plain || FirstDeckFault(written).line != 0) return 0;
    // Deleting the wires before the sources and loads (a deck whose other
    // wires stand after its run) leaves them to be passed over.
    if (edit == 8 && PassedOver(written) > PassedOver(lines)) return 0;
    if (AmongWires(lines)) return 0;
    if ((edit == 7 || edit == 8) && Coated(lines)) return 0;
    if (edit == 6 && LateComments(written) > LateComments(lines)) std::abort();
    std::ofstream out(folder + "saved.nec", std::ios::binary);
    for (const std::string& line : written) out << line << "\r\n";
    out.close();
    if (!Read("saved")) std::abort();
    if (edit >= 7 && (OffTheStructure(lines, readSegs) || OffTheStructure(written, WireSegs()))) return 0;
    if (!Same(Take(), edited)) std::abort();
    return 0;
}
