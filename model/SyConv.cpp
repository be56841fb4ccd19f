#include "model/SyConv.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <vector>

#include "model/CardFields.h"
#include "model/DeckCheck.h"
#include "model/DeckView.h"
#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/RunFrequency.h"
#include "model/SegRef.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"

double GenFreq = 0;

namespace {

// Fields 2..13 of a card are converted; later ones are dropped.
constexpr int kLastField = 13;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Where the deck lines come from: a file or the card editor's lines.
class DeckSource {
public:
    ~DeckSource() { platform::CloseFile(m_file); }
    bool OpenFile(const std::string& path) {
        m_file = platform::FreeFile();
        return m_file != 0 && OpenF(m_file, path, 1) == -1;
    }
    // Opens the file with no message when it does not open.
    bool OpenQuietly(const std::string& path) {
        platform::FileError error;
        m_file = platform::FreeFile();
        return m_file != 0 && platform::OpenNumbered(m_file, path, platform::FileMode::Input, error);
    }
    void UseLines(std::vector<std::string> lines) { m_lines = std::move(lines); }
    bool Next(std::string& line) {
        if (m_file == 0) {
            if (m_next >= m_lines.size()) return false;
            line = m_lines[m_next++];
            return true;
        }
        // A deck of millions of lines leaves the windows served.
        platform::PumpWhileBusy();
        return platform::LineInput(m_file, line, kLineKept);
    }
    // False, after one box naming the file, when a read of it failed: the
    // lines taken are only a part of the deck. beforeBox drops what was
    // written of them.
    bool Close(const std::function<void()>& beforeBox) {
        const bool read = CloseF(m_file, beforeBox);
        m_file = 0;
        return read;
    }

private:
    int m_file = 0;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

// Where the converted deck goes: a file, the card editor's hidden list, or
// nowhere (symbol-log mode, where only the log lines reach the file).
class DeckSink {
public:
    enum class Kind { File, List, Log };
    ~DeckSink() { Drop(); }
    // Drops what was written; the old file stays.
    void Drop() {
        platform::DiscardFile(m_file);
        m_file = 0;
    }
    bool Open(Kind kind, const std::string& path) {
        m_kind = kind;
        m_path = path;
        if (kind == Kind::List) {
            EdLstTmp.clear();
            return true;
        }
        m_file = platform::FreeFile();
        return m_file != 0 && OpenF(m_file, path, 2) == -1;
    }
    void Write(const std::string& line) {
        m_lastCard = CardName(line);
        if (m_kind == Kind::List)
            EdLstTmp.push_back(line);
        else if (m_kind == Kind::File)
            Print(line);
    }
    void Log(const std::string& line) {
        if (m_kind == Kind::Log) Print(line);
    }
    bool LogMode() const { return m_kind == Kind::Log; }
    const std::string& LastCard() const { return m_lastCard; }
    // Closes the file; false, after a message, when a line could not be
    // written (a deck cut short must not be read as the model).
    bool Close() {
        if (m_failed) {
            Drop();
            MsgOut("Write failure on " + m_path, platform::MbCritical, "ERROR");
            return false;
        }
        const bool closed = CloseF(m_file);
        m_file = 0;
        return closed;
    }

private:
    void Print(const std::string& line) {
        if (!m_failed && !platform::PrintLine(m_file, line)) m_failed = true;
    }
    Kind m_kind = Kind::Log;
    int m_file = 0;
    std::string m_path;
    std::string m_lastCard;
    bool m_failed = false;
};

// The value of an SY symbol in the log: its name, "=" and the defining text
// when that is more than a plain leading number, then " = " and the value.
std::string LogLine(const std::string& name, const std::string& text) {
    const int slot = SymFind(name);
    const double value = slot ? SymTab.Val[slot] : 0;
    const std::string shown = value != Val(text) ? name + "=" + text : name;
    return shown + " = " + FmtDbl(value);
}

// SY name=text, name=text ...: up to ten assignments split at ",".
// Adds an SY line's symbols; false when the symbol table was full for one
// (its message has been shown): that symbol, and every value built on it,
// reads as 0.
bool DefineSymbols(const std::string& line, DeckSink& sink) {
    bool held = true;
    for (const auto& [name, text] : SyAssignments(line.substr(2))) {
        std::string key = Lower(name);
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        if (UnitFactor(key) != 0)
            MsgOut("Duplicate use of predefined SYmbol (" + VisibleText(name) + ").", platform::MbExclamation, "");
        held = AddSym(name, text) && held;
        if (sink.LogMode()) sink.Log(LogLine(name, text));
    }
    return held;
}

// The segment fields of sources, loads, lines and networks, which may hold
// a position in percent.
bool IsSegField(const std::string& name, int j) {
    if (name == "EX") return j == 4;
    if (name == "LD") return j == 4 || j == 5;
    if (name == "TL" || name == "NT") return j == 3 || j == 5;
    return false;
}

// The value of an expression field. A failed evaluation (ParseErr set)
// shows the whole card line after the parser's own message, every byte in
// sight. A name that no
// symbol defines is no failure: it reads 0, and the parser's "not found"
// message is the only one.
double Evaluate(const std::string& field, const std::string& line) {
    const double value = PARSER::Calc(field);
    if (PARSER::ParseErr != 0 && !BatchMode) MsgOut(VisibleText(line), platform::MbCritical, "");
    return value;
}

// Integers are written whole (halves away from zero), the others by FmtNum:
// fields 2 and 3 always integers, 4 and 5 of control cards too.
std::string FieldText(double value, int j, const std::string& name) {
    if (j >= 6 || ((j == 4 || j == 5) && CardClass(name) != 0)) return FmtNum(value, 9);
    return FmtDbl(value, "###0");
}

// The rows the table can take: the capacity, and never beyond the array.
template <class V>
int RowsOf(const V& field, int capacity) {
    return std::min(capacity, static_cast<int>(field.size()) - 1);
}

// The frequency the run computes at first: the Generate dialog's in
// place of the deck's FR card for the far-field and gain-table runs. The
// run preparation converts nothing at the engine's default frequency: 0
// without an FR card.
double RunDeckFrequency(const RunFrequency& freq) {
    if (!FreqRead) return 0;
    if (GenFreq > 0 && (GenMode == 2 || GenMode == 13)) return GenFreq;
    return freq.First();
}

// The partial model view of one written card line.
void PartialView(const std::string& name, const std::string& out, RunFrequency& freq) {
    auto seg = [&](int tag, int j) { return GetSegNr(tag, GetFld(out, -j, "")); };
    freq.Feed(name, out);
    if (name == "FR") {
        FreqRead = true;
    } else if (name == "GW") {
        if (WirCnt >= RowsOf(WireTab.Tag, WirCap)) return;
        const int row = ++WirCnt;
        WireTab.Tag[row] = CardInt(out, -2);
        WireTab.Segs[row] = CardCount(out, -3);
        WireTab.Rad[row] = CardReal(out, -10);
    } else if (name == "EX") {
        if (SrcCnt >= RowsOf(SrcTab.Tag, MaxSources)) return;
        const int i = ++SrcCnt;
        SrcTab.Type[i] = CardInt(out, -2);
        SrcTab.Tag[i] = CardInt(out, -3);
        const int type = SrcTab.Type[i];
        SrcTab.Seg[i] = type == 0 || type >= 5 ? seg(SrcTab.Tag[i], 4) : 0;
    } else if (name == "LD") {
        if (LdCnt >= RowsOf(LoadTab.Tag, MaxLoads)) return;
        const int i = ++LdCnt;
        LoadTab.Type[i] = CardInt(out, -2);
        LoadTab.Tag[i] = CardInt(out, -3);
        LoadTab.Seg1[i] = seg(LoadTab.Tag[i], 4);
        LoadTab.Seg2[i] = seg(LoadTab.Tag[i], 5);
    } else if (name == "TL" || name == "NT") {
        if (TlCnt >= RowsOf(TlTab.Tag1, MaxTrLines)) return;
        const int i = ++TlCnt;
        TlTab.Tag1[i] = CardInt(out, -2);
        TlTab.Seg1[i] = seg(TlTab.Tag1[i], 3);
        TlTab.Tag2[i] = CardInt(out, -4);
        TlTab.Seg2[i] = seg(TlTab.Tag2[i], 5);
    } else if (name == "GN") {
        GndType = CardInt(out, -2);
    } else if (name == "GS") {
        // The engine scales what was built before the card.
        const double factor = CardReal(out, -4);
        GsSteps.push_back({WirCnt, factor > 0 ? factor : 1.0});
        for (int row = 1; row <= WirCnt; ++row) WireTab.Rad[row] *= GsSteps.back().factor;
    }
}

// One card other than the comment, SY, XQ, NX and EN cards: every field
// evaluated and written again as a plain number.
std::string ConvertCard(const std::string& name, const std::string& line) {
    std::string out = name;
    const std::vector<std::string> fields = EngineFields(line, kLastField - 1);
    for (int j = 2; j < 2 + static_cast<int>(fields.size()); ++j) {
        const std::string& field = fields[static_cast<std::size_t>(j - 2)];
        const bool percent = !field.empty() && field.back() == '%' && IsSegField(name, j);
        const std::string expr = percent ? field.substr(0, field.size() - 1) : field;
        double value = 0;
        const int kind = UnitVal(expr, value);
        std::string text;
        if (kind == -1) {
            text = expr;
        } else if (name == "WG" || name == "GF") {
            // A file name ends the card; the Nec2d engine takes none.
            if (std::abs(EngineNo) != 1) out += " " + field;
            break;
        } else if (name == "GN" && j == 8 && std::abs(EngineNo) == 3) {
            out += " " + field;
            break;
        } else {
            if (kind == 0) value = Evaluate(expr, line);
            text = FieldText(value, j, name);
            // "+n" keeps a wire's count out of auto-segmentation (the run
            // preparation drops the sign).
            if (AutoSeg != 0 && name == "GW" && j == 3 && field.rfind('+', 0) == 0) text = "+" + text;
        }
        out += " " + text + (percent ? "%" : "");
    }
    return out;
}

// The deck's file: out/temp.nec while the geometry or grid editor is open.
std::string SourcePath(const std::string& folder, const std::string& file) {
    return EditorOpen == 2 || EditorOpen == 3 ? EditorDeckPath() : folder + file;
}

// Opens the deck; reports a failure except for the new, unsaved model.
bool OpenSource(DeckSource& source, const std::string& folder, const std::string& file) {
    if (EditorOpen == 1) {
        source.UseLines(CardEditorDeck());
        return true;
    }
    const std::string path = SourcePath(folder, file);
    // A file that is no text would give a message for nearly every line.
    if (!TextFileOrSay(path)) return false;
    if (source.OpenFile(path)) return true;
    if (Lower(ModelName) != "_new")
        platform::MsgBox("Open failure on ZEMIO input file: " + path, platform::MbCritical, "");
    return false;
}

// The message of a run stopped at a line the engine would not read as
// written, naming the line; false.
bool SayRunRefused(const std::string& deck, const DeckFault& fault) {
    MsgOut(DeckFaultText(deck, fault, "The run is stopped; nothing was handed to the engine."),
           platform::MbExclamation);
    return false;
}

// Stops the run at such a line: nothing converted so far is kept.
bool RefuseRun(DeckSink& sink, const std::string& deck, const DeckFault& fault) {
    sink.Drop();
    return SayRunRefused(deck, fault);
}

bool OpenSink(DeckSink& sink, const std::string& outName) {
    if (outName.empty()) return sink.Open(DeckSink::Kind::Log, RootDir + "out/symbol.log");
    if (EditorOpen == 1 && GenMode <= 0) return sink.Open(DeckSink::Kind::List, "");
    return sink.Open(DeckSink::Kind::File, RootDir + "out/" + outName);
}

}  // namespace

bool RunDeckTaken(const std::string& folder, const std::string& file, const std::string& shownAs) {
    if (IsOutFolder(folder)) return true;
    DeckSource source;
    const std::string path = SourcePath(folder, file);
    if (EditorOpen == 1)
        source.UseLines(CardEditorDeck());
    else if (!TextFileOrSay(path))
        return false;
    else if (!source.OpenQuietly(path))
        return true;
    DeckNet net(false);
    std::string line;
    bool fed = true;
    while (fed && source.Next(line)) {
        fed = net.Feed(line);
        if (CardName(line) == "EN") break;
    }
    // A deck that could not be read whole is no deck to run (a box has
    // named the file).
    if (!source.Close({})) return false;
    return (fed && net.Finish()) || SayRunRefused(shownAs.empty() ? folder + file : shownAs, net.Fault());
}

bool IsOutFolder(const std::string& folder) {
    return folder.rfind("out/", 0) == 0 || (!RootDir.empty() && folder.rfind(RootDir + "out/", 0) == 0);
}

bool SyConv(const std::string& folder, const std::string& file, const std::string& outName) {
    if (IsOutFolder(folder)) return true;
    Freq = 0;
    FreqRead = false;
    WirCnt = SrcCnt = LdCnt = TlCnt = 0;
    GsSteps.clear();
    DeckSource source;
    if (!OpenSource(source, folder, file)) return false;
    DeckSink sink;
    if (!OpenSink(sink, outName)) return false;
    PARSER::ParseMsgCnt = 0;
    SymCnt = SymPre;
    // A run takes the deck only as the engine will read it, symbols worked
    // out; a load shows what it can of it.
    const bool run = GenMode > 0 && !outName.empty();
    DeckNet net(false);
    RunFrequency freq;
    bool commentOpen = true;
    bool sawEnd = false;
    std::string line, lastLineCard;
    std::size_t number = 0;
    while (!sawEnd && source.Next(line)) {
        ++number;
        if (run && !net.Feed(line)) return RefuseRun(sink, folder + file, net.Fault());
        lastLineCard = CardName(line);
        const auto quote = line.find('\'');
        // Comment lines; "!" in the first place is a comment of the field rule too.
        if (quote == 0 || quote == 1 || line.rfind('!', 0) == 0) continue;
        const std::string& name = lastLineCard;
        if (name == "CM" || name == "CE") {
            // The engine reads a comment in pieces of its line length; the
            // loader shows it whole.
            if (commentOpen)
                for (const std::string& piece : run ? EngineComment(line) : std::vector{line})
                    sink.Write(piece);
            if (name == "CE") commentOpen = false;
        } else if (name == "NX" || name == "XQ") {
            sink.Write(name);
            freq.Card(name);
            if (name == "NX") commentOpen = true;
        } else if (name == "SY") {
            // A symbol the table cannot hold would reach the engine as 0.
            if (!DefineSymbols(line, sink) && run)
                return RefuseRun(sink, folder + file,
                                 {number, line,
                                  "The deck defines more symbols than the setting 'Max-nr symbols' (" +
                                      std::to_string(MaxSymbols) + ") holds."});
        } else if (name == "SZ" || name == "  ") {
            platform::PumpEvents();
        } else if (name == "EN") {
            sawEnd = true;
        } else {
            if (name[0] == 'G' && commentOpen) {
                sink.Write("CE");
                commentOpen = false;
            }
            const std::string out = ConvertCard(name, line);
            sink.Write(out);
            PartialView(name, out, freq);
        }
    }
    // A deck cut short by a failed read is no engine input: the old one stays.
    if (!source.Close([&sink] { sink.Drop(); })) return false;
    if (run && !net.Finish()) return RefuseRun(sink, folder + file, net.Fault());
    if (!IsPatCard(sawEnd ? sink.LastCard() : lastLineCard)) sink.Write("XQ");
    sink.Write("EN");
    freq.End();
    Freq = RunDeckFrequency(freq);
    return sink.Close();
}
