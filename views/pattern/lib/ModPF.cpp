/*
 * Writes cuts of the far-field pattern to a binary file and reads such files back into one compare
 * column of the loaded pattern. SavePF collects the header and the cut records in memory and
 * writes them in one go. Reading runs from OpenPF through ImportPF to ImportPFBytes, which takes
 * the records one by one, closes the grid, compares its span with the loaded one and puts the
 * values into the loaded point order. While a file is read, GridCnt and PatAng describe the file's
 * grid, so PatIndex follows it too; RestoreGrid brings the loaded grid back from the DeckView
 * texts. CmpCount must already name the target column.
 */
#include "views/pattern/lib/ModPF.h"

#include <QCoreApplication>
#include <QString>
#include <QVersionNumber>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

namespace {

constexpr std::uint8_t kHeaderMark = 16;
constexpr int kHeaderSize = 8;
constexpr int kRecordSize = 27;  // fixed bytes of a record before its values
constexpr int kMaxShortText = 255;
constexpr int kMaxInt16 = 32767;

// ---- writing ----

// Bytes in file order: little-endian fields written one by one.
class Bytes {
public:
    // Keeps only the low eight bits, so a caller must make sure that a length fits its field.
    void Byte(int v) { m_data.push_back(static_cast<char>(v & 0xFF)); }
    // Low byte first: 300 (0x012C) goes out as 2C 01.
    void Int16(int v) {
        Byte(v);
        Byte(v >> 8);
    }
    // The value is narrowed to 32 bits and its bit pattern shifted out from the low end, so the
    // file's byte order does not depend on the machine's.
    void Single(double v) {
        const float f = static_cast<float>(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int k = 0; k < 4; ++k) Byte(static_cast<int>(bits >> (8 * k)));
    }
    void Text(const std::string& text) { m_data += text; }
    const std::string& data() const { return m_data; }

private:
    std::string m_data;
};

// A text as single bytes (Latin-1; characters beyond it become "?"), cut
// to at most max bytes.
std::string Latin1(const std::string& utf8, int max) {
    // Latin-1 has one byte per character, so the cut cannot split one. The caps of the callers
    // keep the sizes within the one-byte and two-byte length fields.
    const QByteArray bytes = QString::fromStdString(utf8).toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(std::min<qsizetype>(bytes.size(), max)));
}

std::string VersionText() {
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return "ZEMIO v" + std::to_string(v.majorVersion()) + "." + std::to_string(v.minorVersion()) + "." +
           std::to_string(v.microVersion());
}

std::string GroundText() {
    switch (GndType) {
        case 0:
            return "Fast ground";
        case 1:
            return "Perfect ground";
        case 2:
            return "SomNec ground";
        case 3:
            return "Mininec ground";
        default:
            return "Free space";
    }
}

// Both limits count: PntCnt is the number of points in use, points() the extent of the table that
// is indexed.
bool Loaded(int p) { return p >= 1 && p <= PntCnt && p <= FarPat.points(); }

// Names the angle that is fixed along the current cut: phi (angle column 2) for a vertical cut,
// theta (column 1) for a horizontal one. Without a loaded point there the angle reads 0.
std::string CutText() {
    const bool vertical = CurSlice[2] != 0;
    const int p = PatIndex(std::abs(CurSlice[0]), std::abs(CurSlice[1]));
    const double angle = Loaded(p) ? FarPat.Ang(p, vertical ? 2 : 1) : 0;
    return std::string(vertical ? "Vertical" : "Horizontal") + " pattern for " + (vertical ? "Phi" : "The") +
           " =" + Str(angle);
}

struct Texts {
    std::string version, file, ground, cut;
};

// One cut record of component 1..3 (vertical, horizontal, total gain).
void PutPFRec(Bytes& out, bool vertical, int slice, int component, const Texts* texts) {
    // Indexed by component, entry 0 unused: vertical is stored as 2, horizontal as 3, total as 1.
    // Column() is the inverse and must change with it.
    static const int codes[] = {0, 2, 3, 1};
    const int n = vertical ? GridCnt[0] : GridCnt[1];
    // The cut's first point supplies both the fixed angle and the start angle of the record.
    const int first = vertical ? PatIndex(1, slice) : PatIndex(slice, 1);
    const int t2 = texts ? static_cast<int>(texts->file.size()) : 0;
    const int t3 = texts ? static_cast<int>(texts->ground.size()) : 0;
    const int t4 = texts ? static_cast<int>(texts->cut.size()) : 0;
    out.Byte(codes[component]);
    // The length covers the whole record, its code and length fields included: 37 values without
    // texts give 27 + 4 * 37 = 175. GetPFRec steps from record to record by it.
    out.Int16(kRecordSize + 4 * n + t2 + t3 + t4);
    out.Byte(t2);
    out.Byte(t3);
    out.Int16(t4);
    out.Single(Freq);
    out.Byte(vertical ? 1 : 0);
    out.Single(FarPat.Ang(first, vertical ? 2 : 1));
    out.Byte(0);
    out.Int16(n);
    out.Single(FarPat.Ang(first, vertical ? 1 : 2));
    out.Single(vertical ? PatAng[0] : PatAng[1]);
    for (int k = 1; k <= n; ++k)
        out.Single(FarPat.Val(vertical ? PatIndex(k, slice) : PatIndex(slice, k), component));
    // The texts come after the values, so the values start at byte 27 with or without them.
    if (texts) {
        out.Text(texts->file);
        out.Text(texts->ground);
        out.Text(texts->cut);
    }
}

}  // namespace

bool SavePF(int ti, int pj) {
    // Compared slots reuse the value columns, one quantity each: the model's
    // own gains are no longer at hand.
    if (CmpCount > 0) {
        MsgOut(
            "No pattern file is written while patterns are compared: the file holds the model's own "
            "gains.\rOpen or run the model again to export its pattern.");
        return false;
    }
    const bool full = ti == 0 && pj == 0;
    const std::string path = RootDir + "plot/" + ModelName + (full ? ".pf3" : ".pf");
    Texts texts{Latin1(VersionText(), kMaxShortText), Latin1(DeckView.TxtFile, kMaxShortText),
                Latin1(GroundText(), kMaxShortText), Latin1(CutText(), kMaxInt16)};
    Bytes out;
    out.Byte(kHeaderMark);
    // The header length counts the eight fixed bytes and the four texts, so a reader can jump to
    // the first record without parsing them.
    out.Int16(kHeaderSize + static_cast<int>(texts.version.size() + texts.file.size() + texts.ground.size() +
                                             texts.cut.size()));
    out.Byte(static_cast<int>(texts.version.size()));
    out.Byte(static_cast<int>(texts.file.size()));
    out.Byte(static_cast<int>(texts.ground.size()));
    out.Int16(static_cast<int>(texts.cut.size()));
    out.Text(texts.version);
    out.Text(texts.file);
    out.Text(texts.ground);
    out.Text(texts.cut);
    if (full) CurSlice[2] = -1;  // a .pf3 file holds vertical cuts
    const bool vertical = CurSlice[2] != 0;
    const int along = vertical ? GridCnt[0] : GridCnt[1];
    const int count = vertical ? GridCnt[1] : GridCnt[0];
    // Records of a full file carry no texts of their own; those in the header serve them all.
    const int extra = full ? 0 : static_cast<int>(texts.file.size() + texts.ground.size() + texts.cut.size());
    // The far corner of the grid stands for the rest in the check below, which comes before any
    // record is built. It also keeps the record length within its signed 16-bit field: without
    // texts a cut may have at most 8185 points, as 27 + 4 * 8185 = 32767.
    const int lastPoint = vertical ? PatIndex(along, count) : PatIndex(count, along);
    if (PntCnt < 1 || along < 1 || count < 1 || !Loaded(lastPoint) ||
        kRecordSize + 4 * along + extra > kMaxInt16) {
        MsgOut("SavePF: no pattern cut that fits a pattern file.");
        return false;
    }
    // The records are vertical, horizontal and total gain: of gains along
    // the major and minor axes only the total has a record.
    const int firstComponent = AxisGains() ? 3 : 1;
    for (int i = 1; i <= count; ++i) {
        if (!full && i != (vertical ? pj : ti)) continue;
        for (int component = firstComponent; component <= 3; ++component)
            PutPFRec(out, vertical, i, component, full ? nullptr : &texts);
    }
    if (!SaveBytes(path, out.data(), kExportMode)) return false;
    MsgOut("Data exported to :\r" + path);
    return true;
}

// ---- reading ----

namespace {

// Little-endian fields of the file at byte offsets; reads past the end are
// refused by the callers before they read.
struct Reader {
    std::string_view b;
    // The cast to unsigned keeps bytes from 128 up from turning negative and spoiling the values
    // joined from them.
    int Byte(std::size_t at) const { return static_cast<unsigned char>(b[at]); }
    // The result is signed: FF FF reads -1. Callers therefore test lengths and counts against a
    // lower bound before using them as sizes.
    int Int16(std::size_t at) const { return static_cast<std::int16_t>(Byte(at) | (Byte(at + 1) << 8)); }
    double Single(std::size_t at) const {
        std::uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(Byte(at + k)) << (8 * k);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

// The last cut read: fixed angle, plane, first angle, count (0 none yet).
struct LastCut {
    // Held as float, like the fields read, so that the same stored bytes compare equal. A count of
    // 0 matches no record, since those have at least one value.
    float fixed = 0;
    int plane = -1;
    float first = 0;
    int count = 0;
};
LastCut PfLastCut;

// Record also stands for a record that was passed over; Full means that its values would exceed
// the point capacity.
enum class Read { Record, End, Broken, Full };

int Column(int code) {
    switch (code) {
        case 2:
            return 1;  // vertical gain
        case 3:
            return 2;  // horizontal gain
        case 1:
            return 3;  // total gain
        default:
            return 0;
    }
}

int Cap() { return std::min(PntCap, FarPat.points()); }

// One record at pos; pos moves past it.
Read GetPFRec(const Reader& in, std::size_t& pos, int q) {
    const std::size_t size = in.b.size();
    if (pos >= size) return Read::End;
    if (pos + 3 > size) return Read::Broken;
    const int code = in.Byte(pos);
    const int length = in.Int16(pos + 1);
    // The length includes the three bytes just read. A smaller one is refused, as a length of 0
    // would leave pos where it is and the import loop would never end.
    if (length < 3 || pos + static_cast<std::size_t>(length) > size) return Read::Broken;
    const std::size_t at = pos;
    pos += static_cast<std::size_t>(length);
    const int column = Column(code);
    if (column == 0 || column != q)
        return Read::Record;  // other codes, 3-D grids among them, are passed over
    if (length < kRecordSize) return Read::Broken;
    const float freq = static_cast<float>(in.Single(at + 7));
    const int plane = in.Byte(at + 11);
    const float fixed = static_cast<float>(in.Single(at + 12));
    const int n = in.Int16(at + 17);
    const float first = static_cast<float>(in.Single(at + 19));
    const float step = static_cast<float>(in.Single(at + 23));
    // Ensures that the value reads below stay inside the record; a longer record is fine, since
    // texts may follow the values.
    if (n < 1 || kRecordSize + 4 * n > length) return Read::Broken;

    // PfLastCut outlives an import, so the first cut of a new one must forget what the previous
    // file left.
    if (PntCnt == 0) PfLastCut = LastCut{};
    const bool again = PfLastCut.count == n && PntCnt >= n && fixed == PfLastCut.fixed &&
                       plane == PfLastCut.plane && first == PfLastCut.first;
    if (again) {
        PntCnt -= n;  // the same cut again: its values replace the earlier ones
    } else if (PntCnt > 0 && plane != PfLastCut.plane) {
        // The first cut taken decides the plane; cuts of the other plane are passed over, because
        // the grid grows along one axis only.
        return Read::Record;
    } else if (plane == 0) {
        if (PntCnt > 0 && n != GridCnt[1]) return Read::Broken;
        if (PntCnt == 0) {
            FwdThe = fixed;
            FwdPhi = first;
            FwdGiven = true;
        }
        GridCnt[1] = n;
        PatAng[1] = step;
        GridCnt[0] += 1;
    } else {
        // All cuts need the same number of points, since PatIndex works with one count for the
        // whole grid.
        if (PntCnt > 0 && n != GridCnt[0]) return Read::Broken;
        if (PntCnt == 0) {
            FwdThe = first;
            FwdPhi = fixed;
            FwdGiven = true;
        }
        GridCnt[0] = n;
        PatAng[0] = step;
        GridCnt[1] += 1;
        // A vertical record stores its theta step but no phi step, so that comes from the fixed
        // angles of neighbouring cuts: 0 and then 10 give 10. This needs PfLastCut before it is
        // replaced below.
        if (PntCnt > 0) PatAng[1] = fixed - PfLastCut.fixed;
    }
    PfLastCut = {fixed, plane, first, n};
    Freq = freq;
    if (FreqTab.steps() >= 0) FreqTab.StepFreq[0] = freq;
    // Tested before the first value is stored. The grid counts have been raised by then, so the
    // caller has to restore them.
    if (PntCnt + n > Cap()) return Read::Full;
    for (int w = 1; w <= n; ++w) FarPat.Val(++PntCnt, CmpCount) = in.Single(at + kRecordSize + 4 * (w - 1));
    return Read::Record;
}

double Value(int i, int j) { return FarPat.Val(PatIndex(i, j), CmpCount); }
void PutPatVal(int source, int target) { FarPat.Val(target, CmpCount) = FarPat.Val(source, CmpCount); }

// Closes and mirrors the grid read to the full circle; false when it would
// not fit the point capacity.
bool CloseGrid() {
    // References, so a new count takes effect in PatIndex at once; that is why the counts change
    // only at chosen places. PntCnt is left alone here, and Reorder derives it from the final
    // counts.
    int& nth = GridCnt[0];
    int& nph = GridCnt[1];
    const auto fits = [](long long points) { return points <= Cap(); };
    // Count times step is a full turn only when the end point is missing: 36 points of 10 degrees
    // give 360, while 37 give 370 and are left as they are.
    if (std::abs(nth * PatAng[0]) == 360) {
        // Each cut gets its first theta again at its end: the cuts move
        // apart by one point, the last cut first.
        if (!fits(static_cast<long long>(nth + 1) * nph)) return false;
        const int old = nth;
        for (int j = nph; j >= 1; --j) {
            // Values move towards higher indices, so going backwards reads each one before it is
            // overwritten. Value() needs the old count, hence nth grows only after the loops.
            for (int i = old; i >= 1; --i) FarPat.Val((old + 1) * (j - 1) + i, CmpCount) = Value(i, j);
            FarPat.Val((old + 1) * j, CmpCount) = FarPat.Val((old + 1) * (j - 1) + 1, CmpCount);
        }
        nth = old + 1;
    }
    // The same test for the phi axis: 18 cuts of 10 degrees span 180, and the first cut is
    // repeated as the 19th.
    const double phiSpan = std::abs(nph * PatAng[1]);
    if (phiSpan == 180 || phiSpan == 360) {
        if (!fits(static_cast<long long>(nth) * (nph + 1))) return false;
        ++nph;
        for (int i = 1; i <= nth; ++i) PutPatVal(PatIndex(i, 1), PatIndex(i, nph));
    }
    // A half circle is mirrored about its last cut: with 19 cuts, cut 18 is copied to 20 and cut 1
    // to 37, which makes 37 in all. Cuts just closed at 180 above pass through here too.
    if (std::abs((nph - 1) * PatAng[1]) == 180) {
        if (!fits(static_cast<long long>(nth) * (2 * nph - 1))) return false;
        for (int j = 1; j <= nph; ++j)
            for (int i = 1; i <= nth; ++i) PutPatVal(PatIndex(i, j), PatIndex(i, 2 * nph - j));
        nph = 2 * nph - 1;
    }
    return true;
}

// The first axis whose span differs from the loaded grid's, -1 none.
int Mismatch() {
    for (int axis = 0; axis < 2; ++axis) {
        // A step of 0 gives the axis no span to compare.
        if (PatAng[axis] == 0) continue;
        const double loaded = Val(DeckView.txtCount[axis]) * Val(DeckView.txtStep[axis]);
        const double file = std::abs(GridCnt[axis] * PatAng[axis]);
        // Steps stored as Single: equal spans may differ in the last digits.
        if (std::abs(loaded - file) > 1e-3) return axis;
    }
    return -1;
}

std::string AxisLine(int axis) {
    const double start = axis == 0 ? FwdThe : FwdPhi;
    const double step = PatAng[axis];
    // The end angle lies count - 1 steps from the start: 37 points from 0 by 5 end at 180.
    return std::string("\r") + (axis == 0 ? "The = " : "Phi = ") + FmtDbl(start) + " to " +
           FmtDbl(start + (GridCnt[axis] - 1) * step) + ", step " + FmtDbl(step);
}

// The file index along one axis of a loaded angle.
int FileIndex(double angle, double start, double step, int count, int previous) {
    // Without a step the angle cannot be turned into an index, so the caller's last one stays.
    if (step == 0) return previous;
    // Shifts the angle by one turn when it lies on the wrong side of the start: with start 0 and
    // step 10, -90 becomes 270 and gives index 28. The result is rounded and clamped to the axis,
    // so an angle outside the file's range takes its border value.
    if (step < 0 && angle > start) angle -= 360;
    if (step > 0 && angle < start) angle += 360;
    const double index = std::nearbyint((angle - start) / step + 1);
    if (!std::isfinite(index)) return previous;
    return static_cast<int>(std::clamp(index, 1.0, static_cast<double>(std::max(1, count))));
}

// The values read, put in the loaded pattern's point order, and the
// maximum of the compared columns.
void Reorder() {
    const int nth = GridCnt[0], nph = GridCnt[1];
    PntCnt = std::min(nth * nph, Cap());
    // A copy is needed because the loop below writes into the same column that it takes its values
    // from.
    std::vector<double> read(static_cast<std::size_t>(PntCnt) + 1);
    for (int f = 1; f <= PntCnt; ++f) read[f] = FarPat.Val(f, CmpCount);
    int ti = 1, pj = 1;
    for (int f = 1; f <= PntCnt; ++f) {
        // The angles in FarPat are those of the loaded pattern; the file supplied only values and
        // its grid. PatIndex must still see the file's counts here, so this has to run before
        // RestoreGrid.
        ti = FileIndex(FarPat.Ang(f, 1), FwdThe, PatAng[0], nth, ti);
        pj = FileIndex(FarPat.Ang(f, 2), FwdPhi, PatAng[1], nph, pj);
        const int p = PatIndex(ti, pj);
        if (p != f && p >= 1 && p <= PntCnt) FarPat.Val(f, CmpCount) = read[p];
    }
    // The first value starts the maximum, whatever it is: patterns of
    // nulls have theirs too.
    bool taken = false;
    // Ext(1, ..) serves as the running maximum over all compared columns, with the angles of the
    // point where it lies.
    for (int f = 1; f <= PntCnt; ++f)
        for (int g = 1; g <= CmpCount; ++g)
            if (!taken || FarPat.Val(f, g) > FarPat.Ext(1, 3)) {
                taken = true;
                FarPat.Ext(1, 1) = FarPat.Ang(f, 1);
                FarPat.Ext(1, 2) = FarPat.Ang(f, 2);
                FarPat.Ext(1, 3) = FarPat.Val(f, g);
            }
    // The columns share one maximum, so it is copied to each of them.
    for (int g = 1; g <= CmpCount; ++g) {
        FarPat.Ext(g, 3) = FarPat.Ext(1, 3);
        FarPat.ExtRead[static_cast<std::size_t>(g)] = taken;
    }
}

// The DeckView texts still hold the loaded grid's counts and steps while the globals describe the
// file.
void RestoreGrid() {
    for (int axis = 0; axis < 2; ++axis) {
        GridCnt[axis] = static_cast<int>(Val(DeckView.txtCount[axis]));
        PatAng[axis] = Val(DeckView.txtStep[axis]);
    }
}

// Returns false in every case, so that a caller can report, restore and leave in one statement.
bool Refuse(const std::string& text) {
    MsgOut(text);
    RestoreGrid();
    return false;
}

}  // namespace

bool ImportPFBytes(std::string_view bytes, const std::string& path, int q) {
    const Reader in{bytes};
    std::size_t pos = 0;
    // Empty input skips the header test; the record loop then ends at once and the import is
    // refused for lack of data.
    if (!bytes.empty()) {
        // The lower bound on the header length also catches negative values before the cast to an
        // unsigned size.
        if (bytes.size() < kHeaderSize || in.Byte(0) != kHeaderMark || in.Int16(1) < kHeaderSize ||
            static_cast<std::size_t>(in.Int16(1)) > bytes.size())
            return Refuse("OpenPF: " + path + " is not a pattern file.");
        pos = static_cast<std::size_t>(in.Int16(1));
    }
    // The counts must start from 0: GetPFRec adds one per cut and takes PntCnt 0 as the sign of
    // the first cut, which sets the start angles.
    GridCnt[0] = GridCnt[1] = 0;
    PatAng[0] = PatAng[1] = 0;
    PntCnt = 0;
    NrSteps = 0;
    PatDist = 0;
    PatShape = 0;
    GeoViewReset = ChartReset = View3DReset = CadViewReset = -1;
    // CmpCount is used as the column index for every value stored, so it is checked before the
    // first record is read.
    if (CmpCount < 1 || CmpCount > 5) return Refuse("OpenPF: no compare column to read into.");
    for (;;) {
        const Read read = GetPFRec(in, pos, q);
        if (read == Read::End) break;
        if (read == Read::Broken)
            return Refuse("OpenPF: " + path + " is damaged (a record at byte " + std::to_string(pos) +
                          " does not fit).");
        if (read == Read::Full) {
            MaxExceeded(PntCap, "pattern points", "pattern points");
            RestoreGrid();
            return false;
        }
    }
    // An axis along which no cut was counted still has one position.
    GridCnt[0] = std::max(GridCnt[0], 1);
    GridCnt[1] = std::max(GridCnt[1], 1);
    if (PntCnt == 0) {
        const std::string caption = PatColText[0][std::clamp(q, 1, 5)];
        return Refuse("OpenPF file does not contain requested " + caption + "-data");
    }
    if (!CloseGrid()) {
        MaxExceeded(PntCap, "pattern points", "pattern points");
        RestoreGrid();
        return false;
    }
    if (Mismatch() >= 0) {
        std::string text = "OpenPF pattern not compatible\r";
        for (int axis = 0; axis < 2; ++axis)
            if (PatAng[axis] != 0) text += AxisLine(axis);
        return Refuse(text);
    }
    // Reorder works with the file's grid and RestoreGrid ends its use, so these two cannot be
    // swapped.
    Reorder();
    RestoreGrid();
    return true;
}

bool ImportPF(const std::string& path, int q) {
    const int n = platform::FreeFile();
    if (n == 0 || OpenF(n, path, 4) != -1) return false;
    // A negative length counts as 0, which leads to the empty-input path of ImportPFBytes.
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, platform::Lof(n))), '\0');
    platform::Get(n, bytes.data(), bytes.size());
    platform::CloseFile(n);
    return ImportPFBytes(bytes, path, q);
}

bool OpenPF(int q) {
    // The three strings are handed to the dialog as variables, and the path is put together from
    // them only after it returns true.
    std::string folder = RootDir + "plot/", name, ext = ".pf";
    if (!OpenDlg(folder, name, ext)) return false;
    return ImportPF(folder + name + ext, q);
}
