/*
 * Takes a deck line apart into the texts of editor boxes and puts edited boxes back into a line.
 * SplitLine picks the description line and the frame, ShowFrame turns that description into
 * labels, and FillFields cuts the line into box texts. EditText then fills the boxes again from
 * the old line to see which ones changed, and rewrites just those; where there is nothing to edit
 * in place it falls back on StoreText, which builds the line from the boxes alone. The refusal
 * routines check field texts against the range of their box, and the rest serves the pickers,
 * pasting and inserting. Everything works on its arguments, except that LineWire also reads the
 * wire table.
 */
#include "editors/deck/ed/EdLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "model/DeckCheck.h"
#include "model/DeckValue.h"
#include "model/Tables.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"

namespace {

// A line shorter than two characters gives a shorter name, down to "" for an empty line. The cast
// to unsigned char matters because toupper is undefined for negative values, which bytes above 127
// have where char is signed.
std::string Upper2(std::string_view line) {
    std::string name(line.substr(0, 2));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Part k (1-based) of text split at ":"; "*" when missing.
std::string SubField(std::string_view text, int k) {
    std::size_t start = 0;
    // Steps over k - 1 colons: in "EX:5:Voltage", k = 3 leaves start at 5 and yields "Voltage". A
    // part that is present but empty comes back as "", not "*".
    for (int i = 1; i < k; ++i) {
        const std::size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) return "*";
        start = colon + 1;
    }
    const std::size_t end = text.find(':', start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

// Comma field i of a description line, apostrophes kept; "*" when missing.
std::string DescField(std::string_view desc, int i) { return GetFld(desc, -(100 + i), ","); }

// Compares the bytes as they stand, without changing case. The name "" of an empty line finds no
// card among descriptions from KeepCardDescs, which drops empty lines.
bool SameCard(std::string_view desc, std::string_view name) { return desc.substr(0, 2) == name; }

// The first description line of the card, 0-based; -1 when none.
int FirstOfCard(const std::vector<std::string>& descs, std::string_view name) {
    for (std::size_t i = 0; i < descs.size(); ++i)
        if (SameCard(descs[i], name)) return static_cast<int>(i);
    return -1;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double x) { return static_cast<int>(std::lround(x)); }

// Whether a box's text is one field only in a TAB line: an expression with
// blanks or commas inside ("-h / 4", "0.5 mm"), which any other separator
// cuts into several fields. Plain numbers apart ("3 21") are several
// fields in either line.
bool WholeOnlyInTabLine(const std::string& box) {
    // Both tests are needed: the first rules out plain numbers side by side ("3 21"), the second
    // asks for a second field under the default separators, which a single "0.25" does not have.
    return NumbersApart(box).size() == 1 && GetFld(box, -102, "") != "*";
}

bool Blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// The last box from 1 on that holds more than blanks (1 when none does).
int LastFilled(const std::vector<std::string>& boxes) {
    // Index 0 is unused and box 1, the card name, is never dropped. With boxes 1 to 5 holding
    // "GW", "1", "", "2", "" the result is 4: the blank box 3 lies between filled ones and stays.
    int last = static_cast<int>(boxes.size()) - 1;
    while (last > 1 && Blank(boxes[last])) --last;
    return last;
}

// The text after a line's fields (tail) with the "'" comment the comment
// box holds: as it was while the box holds the line's comment (had);
// else the text after the "'" replaced, or the "'" and the pads and
// blanks before it dropped when the box holds nothing; a new comment goes
// right after the fields, one pad and "'" before it, so that a "!"
// comment after the fields ends up inside it rather than among them.
std::string CommentTail(const std::string& tail, const LineFields& had, const std::string& comment) {
    if (comment == had.Comment) return tail;
    // This is string order: "" and a single blank count as no comment, while a blank followed by
    // more text counts as one. StoreText uses the same test.
    const bool wanted = comment > " ";
    const std::size_t quote = tail.find('\'');
    if (quote == std::string::npos)
        return wanted ? std::string(1, PadChr) + "'" + comment + (Blank(tail) ? "" : tail) : tail;
    if (wanted) return tail.substr(0, quote + 1) + comment;
    std::size_t cut = quote;
    while (cut > 0 && (Blank(tail.substr(cut - 1, 1)) || tail[cut - 1] == PadChr)) --cut;
    return tail.substr(0, cut);
}

// The comment frame's text edited in its line: the name and the blank
// after it as they were, then the text box; end: where the text ends
// (before the pads and blanks ahead of a "'" comment).
std::string CommentBody(const std::string& line, const std::string& text, const std::string& had,
                        std::size_t& end) {
    // Must find the same start of text as FillFields, or the comparison with had would be made on
    // another part of the line. "CM text" starts at 3, the glued "CMtext" at 2.
    const std::size_t from = std::min<std::size_t>(line.size(), line.size() > 3 && line[2] == ' ' ? 3 : 2);
    // Set before the early returns, because EditText takes the rest of the line from this offset
    // whichever way the body is made. Without a "'" the find gives npos, which min brings down to
    // the line's length.
    end = std::min(line.find('\''), line.size());
    while (end > from && (Blank(line.substr(end - 1, 1)) || line[end - 1] == PadChr)) --end;
    if (text == had) return line.substr(0, end);
    if (Blank(text)) return line.substr(0, std::min<std::size_t>(line.size(), 2));
    // A line that held just its name gets a blank before the new text, so "CM" becomes "CM new"; a
    // glued "CMold" stays glued as "CMnew".
    return line.substr(0, from) + (from < 3 && end <= 2 ? " " : "") + text;
}

// The separator of fields added to a line: a TAB line's TAB, else the one
// before its last field (a blank after a glued name), or sep when the line
// holds only its name.
std::string AddedSep(const std::string& line, const std::vector<FieldSpan>& spans, const std::string& sep) {
    if (TabLine(line)) return "\t";
    if (spans.size() < 2) return sep;
    // The gap between the last two spans is taken as the separator: "GW 1,21" gives ",". In "GW1"
    // the name and the field touch, and an empty gap would run an added field into the one before
    // it, hence the blank.
    const FieldSpan& a = spans[spans.size() - 2];
    const std::string gap = line.substr(a.at + a.size, spans.back().at - a.at - a.size);
    return gap.empty() ? " " : gap;
}

}  // namespace

std::vector<std::string> KeepCardDescs(const std::vector<std::string>& fileLines) {
    std::vector<std::string> descs;
    for (const std::string& line : fileLines) {
        if (line.empty() || line[0] == '!') continue;
        descs.push_back(line);
        if (static_cast<int>(descs.size()) == kMaxCardDesc) break;
    }
    return descs;
}

std::vector<std::string> CardPickItems(const std::vector<std::string>& descs) {
    std::vector<std::string> items;
    std::string previous;
    for (const std::string& desc : descs) {
        const std::string name = Upper2(desc);
        // The caption comes from the first description line of the run. A card whose lines are
        // interrupted by another card is listed once for each run.
        if (name != previous) items.push_back(name + " : " + SubField(DescField(desc, 1), 3));
        previous = name;
    }
    return items;
}

std::string DescTypeKey(std::string_view desc) {
    const std::string first = GetFld(desc, -1, ",");
    return first.find(':') == std::string::npos ? "*" : SubField(first, 2);
}

LineClass SplitLine(const std::vector<std::string>& descs, std::string_view line) {
    LineClass c;
    // Commented-out lines get the name "' " whatever card follows the apostrophe, and later
    // routines test for exactly this text.
    c.CardName = !line.empty() && line[0] == '\'' ? "' " : Upper2(line);
    // DeckBlank opens a glued name first, so that "EX5 1" reads type 5 rather than taking "EX5"
    // for the name and 1 for the type.
    c.CardType = GetFld(DeckBlank(std::string(line)), -2, "");
    const int first = FirstOfCard(descs, c.CardName);
    if (first < 0) {
        c.FrameCls = kNoFrame;
        return c;
    }
    const double type = Val(c.CardType);
    for (int j = first; j < static_cast<int>(descs.size()) && SameCard(descs[j], c.CardName); ++j) {
        // Set before the tests below, so that a type no key matches ends on the last line of the
        // run: with keys 0, 1 and 5, type 3 takes the line of key 5. A line without a type stops
        // at the first.
        c.DescIdx = j + 1;
        if (c.CardType == "*") break;
        const std::string key = DescTypeKey(descs[j]);
        // A "*" key takes any type. A " " key is left out of the number comparison and is reached
        // just when the run ends on it.
        if (key == "*" || (key != " " && Val(key) == type)) break;
    }
    // The offsets lay the frames' boxes end to end in one array: 2 comment boxes from 0, 13
    // geometry boxes from 2, 12 control boxes from 2 + 13 = 15.
    switch (CardClass(c.CardName)) {
        case 1:
            c.FrameCls = kCommentFrame;
            c.BoxOfs = 0;
            c.BoxCnt = 2;
            break;
        case -1:
            c.FrameCls = kGeometryFrame;
            c.BoxOfs = 2;
            c.BoxCnt = 13;
            break;
        default:
            c.FrameCls = kControlFrame;
            c.BoxOfs = 15;
            c.BoxCnt = 12;
            break;
    }
    return c;
}

FrameView ShowFrame(const std::vector<std::string>& descs, const LineClass& cls) {
    FrameView view;
    view.Labels.assign(static_cast<std::size_t>(std::max(cls.BoxCnt, 1)) + 1, std::string());
    // An unknown card has DescIdx 0 and leaves here with empty labels, no caption and Last 1.
    if (cls.DescIdx < 1 || cls.DescIdx > static_cast<int>(descs.size())) return view;
    const std::string& d = descs[cls.DescIdx - 1];
    for (int i = 1; i <= cls.BoxCnt; ++i) {
        const std::string f = DescField(d, i);
        if (i == 1) {
            view.Caption = SubField(f, 3);
            view.Labels[1] = "Card";
        } else if (f != "*" && !f.empty()) {
            view.Labels[i] = f;
            // Last moves past hidden boxes in between: with labels for boxes 2 and 4 and "*" for
            // 3, Last is 4 and Labels[3] stays "", so box numbers still agree with field numbers.
            view.Last = i;
        }
    }
    view.Labels.resize(static_cast<std::size_t>(view.Last) + 1);
    // Wide just when the frame's very last box is labelled, box 13 in the geometry frame or box 12
    // in the control frame.
    view.Wide = (cls.FrameCls == kGeometryFrame && view.Last > 12) ||
                (cls.FrameCls == kControlFrame && view.Last > 11);
    return view;
}

LineFields FillFields(const LineClass& cls, int boxCnt, std::string_view line) {
    LineFields out;
    std::string text(line);
    // Has to come before the fields are read, so that the words of a "'" comment do not land in
    // the boxes.
    SplitComm(text, out.PadCnt, out.Comment);
    out.Fields.assign(static_cast<std::size_t>(std::max(boxCnt, 1)) + 1, std::string());
    // The box shows the upper-cased name, not the line's own letters. For an unknown card it is
    // the one box filled.
    out.Fields[1] = cls.CardName;
    if (cls.FrameCls == kCommentFrame) {
        std::string rest = text.size() > 2 ? text.substr(text.size() > 3 && text[2] == ' ' ? 3 : 2) : "";
        while (!rest.empty() && rest.back() == PadChr) rest.pop_back();
        if (boxCnt >= 2) out.Fields[2] = rest;
    } else if (cls.FrameCls > 0) {
        // The boxes show the fields where the engine reads them.
        std::vector<std::string> fields =
            EngineFields(text, static_cast<std::size_t>(std::max(boxCnt - 1, 0)));
        // Field 0 goes to box 2, since box 1 is the name. Asking for boxCnt - 1 fields keeps the
        // index in range: 13 boxes ask for 12 fields, and the last lands at index 13.
        for (std::size_t i = 0; i < fields.size(); ++i) out.Fields[i + 2] = std::move(fields[i]);
    }
    return out;
}

std::string StoreText(int frameCls, const std::vector<std::string>& boxes, const std::string& comment,
                      int padCnt, const std::string& sep) {
    if (boxes.size() > 1 && !boxes[1].empty() && boxes[1][0] == '\'') return "'" + comment;
    const int last = LastFilled(boxes);
    // A line whose boxes hold an expression with blanks is kept a TAB line
    // whatever the chosen separator, so that it reads back as its boxes.
    const bool tabs =
        last >= 2 && std::any_of(boxes.begin() + 2, boxes.begin() + last + 1, WholeOnlyInTabLine);
    const std::string joint = frameCls == kCommentFrame ? " " : tabs ? "\t" : sep;
    std::string text;
    for (int j = 1; j <= last; ++j) {
        if (j > 1) text += joint;
        // Fields are told apart by position, so a blank box has to be written: boxes "GW", "1",
        // "", "2" joined by "," give "GW,1,0,2". Left out, the 2 would move up one field.
        text += Blank(boxes[j]) && frameCls != kCommentFrame ? std::string("0") : boxes[j];
    }
    // A padCnt of -1 means the line had no comment before; a new one then gets one pad.
    if (comment > " ") AddComm(text, padCnt < 0 ? 1 : padCnt, comment);
    return text;
}

std::string EditText(const LineClass& cls, const std::string& line, const std::vector<std::string>& boxes,
                     const std::string& comment, const std::string& sep) {
    const int boxCnt = static_cast<int>(boxes.size()) - 1;
    // What the boxes showed before the edit is worked out again from the line, so line must be the
    // text they were filled from and boxes must have the same count.
    const LineFields had = FillFields(cls, boxCnt, line);
    const bool commentFrame = cls.FrameCls == kCommentFrame;
    const std::vector<FieldSpan> spans =
        commentFrame ? std::vector<FieldSpan>{} : EngineFieldSpans(line, static_cast<std::size_t>(boxCnt));
    // The order of the tests matters: boxCnt >= 1 guards the access to boxes[1]. Commented-out
    // lines, missing boxes and lines without a field to edit in place are built anew.
    if ((boxCnt >= 1 && boxes[1].starts_with('\'')) || boxCnt < 1 || (!commentFrame && spans.empty()))
        return StoreText(cls.FrameCls, boxes, comment, had.PadCnt, sep);
    std::size_t end = 0;
    std::string body;
    if (commentFrame) {
        // A frame without its text box keeps the text as it is.
        const std::string text = boxCnt >= 2 ? boxes[2] : std::string(),
                          kept = boxCnt >= 2 ? had.Fields[2] : text;
        body = CommentBody(line, text, kept, end);
    } else {
        end = spans.back().at + spans.back().size;
        const int last = LastFilled(boxes);
        std::map<std::size_t, std::string> changed;  // by field index from 0 (the name)
        // Starts at the name, compared with its upper-cased form: an untouched "GW" box leaves a
        // line's "gw" as typed. In "GW 1 5", typing 7 in box 3 gives the single change {2: "7"},
        // and a filled box 4 is a change because the line has no fourth span.
        for (int j = 1; j <= last; ++j)
            if (j > static_cast<int>(spans.size()) || boxes[j] != had.Fields[j])
                changed[static_cast<std::size_t>(j - 1)] = Blank(boxes[j]) ? "0" : boxes[j];
        // Looks at changed boxes alone; an unchanged field was read as one field from this line
        // and is not rewritten here.
        const bool whole = std::any_of(changed.begin(), changed.end(),
                                       [](const auto& c) { return WholeOnlyInTabLine(c.second); });
        if (whole && !TabLine(line)) {
            // An expression with blanks stays one field in a TAB line only.
            body = StoreText(cls.FrameCls, boxes, "", -1, sep);
        } else {
            body = line.substr(0, end);
            // Trailing fields go before the changes are written, while the spans still fit the
            // text. With 5 spans and last 3 the body is cut after spans[2], the field of box 3.
            if (static_cast<int>(spans.size()) > last) {
                const FieldSpan& kept = spans[static_cast<std::size_t>(last - 1)];
                body.erase(kept.at + kept.size);
            }
            body = WriteFields(body, changed, AddedSep(line, spans, sep));
        }
    }
    // end is an offset into the old line, not into body, whose length may have changed. The tail
    // therefore starts right behind the old last field, even when fields were dropped or added.
    return body + CommentTail(line.substr(end), had, comment);
}

TypedRange BoxRange(int frameCls, int n, const std::string& label) {
    // Tested before the integer boxes, as a tag selection may stand in one of them and would
    // otherwise be held to a single whole number.
    if (frameCls == kGeometryFrame && label == "From tag") return TagSelTyped(label);
    const bool integer =
        frameCls == kGeometryFrame ? n == 2 || n == 3 : frameCls == kControlFrame && n >= 2 && n <= 5;
    if (integer) return IntFieldTyped(label, label == "Segs" ? 1 : -32768);
    if (label == "Start MHz") return FreqTyped(label);
    return AnyTyped(label);
}

std::string FieldRefusal(int frameCls, int n, const std::string& label, const std::string& text,
                         const std::vector<SyAssignment>& symbols) {
    if (text.find_first_not_of(" \t") == std::string::npos) return {};
    return DeckValueRefusal(text, text, BoxRange(frameCls, n, label), symbols);
}

std::string BoxRefusal(int frameCls, int n, const std::string& label, const std::string& text,
                       const std::string& kept, const std::vector<SyAssignment>& symbols) {
    const std::string refusal = FieldRefusal(frameCls, n, label, text, symbols);
    if (refusal.empty()) return {};
    return refusal + (kept.empty() ? "\nThe box stays empty." : "\nThe box keeps '" + kept + "'.");
}

LineRefusalAt LineRefusal(const std::vector<std::string>& descs, std::string_view line,
                          const std::vector<SyAssignment>& symbols) {
    const LineClass cls = SplitLine(descs, line);
    // SY has to be handled before the frame test below, which turns away the comment frame.
    if (cls.CardName == "SY") {
        std::string refusal = SyLineRefusal(std::string(line), symbols);
        // Braced initialisers are evaluated left to right, so refusal.empty() is read before the
        // string is moved away. Swapping the two would break that.
        return {refusal.empty() ? 0 : 2, std::move(refusal)};
    }
    if ((cls.FrameCls != kGeometryFrame && cls.FrameCls != kControlFrame) || cls.CardName == "' ") return {};
    const FrameView view = ShowFrame(descs, cls);
    // Takes all boxes of the frame, not just view.Last, so that fields in hidden boxes are checked
    // too.
    const LineFields f = FillFields(cls, cls.BoxCnt, line);
    // The integer fields stand first: I1, I2 in the geometry frame, I1 .. I4
    // in the program control frame.
    const int integers = cls.FrameCls == kGeometryFrame ? 3 : 5;
    for (int n = 2; n <= cls.BoxCnt; ++n) {
        // Box 3 is I2 in both frames. The first F field is box 4 in the geometry frame (4 - 3 = 1)
        // and box 6 in the control frame (6 - 5 = 1).
        const std::string plain =
            n <= integers ? "I" + std::to_string(n - 1) : "F" + std::to_string(n - integers);
        const std::string label =
            n < static_cast<int>(view.Labels.size()) && !view.Labels[n].empty() ? view.Labels[n] : plain;
        std::string refusal = FieldRefusal(cls.FrameCls, n, label, f.Fields[n], symbols);
        if (!refusal.empty()) return {n, std::move(refusal)};
    }
    return {};
}

std::string DeckBlank(std::string line) {
    if (NameGlued(line)) line.insert(2, 1, ' ');
    return line;
}

int FindItem(const std::vector<std::string>& items, std::string_view key, bool numeric) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = items[i];
        // An item without ":" is taken whole, as find then gives npos. An empty head never
        // matches, which also keeps substr from getting a wrapped length of size 0 - 1.
        const std::string_view head = item.substr(0, item.find(':'));
        const bool match = numeric ? !head.empty() && Val(head) == Val(key)
                                   : !head.empty() && head.substr(0, head.size() - 1) == key;
        if (match) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> FillTypes(const std::vector<std::string>& descs, std::string_view cardName) {
    std::vector<std::string> items;
    const int first = FirstOfCard(descs, cardName);
    if (first < 0) return items;
    for (int j = first; j < static_cast<int>(descs.size()) && SameCard(descs[j], cardName); ++j) {
        const std::string key = DescTypeKey(descs[j]);
        // One "*" key empties the whole list, including items already collected from earlier lines
        // of the run.
        if (key == "*") return {};
        if (key == " ") continue;
        items.push_back((key.size() == 1 ? " " : "") + key + ":" + SubField(DescField(descs[j], 1), 3));
    }
    return items;
}

std::array<std::vector<std::string>, 4> FillXnda(std::string_view cardName) {
    // The lists stand in the order of the digits from the left, and every item begins with its
    // digit, because SetOptionDigit writes the first character before ":".
    if (cardName == "RP")
        return {{{"0: major/minor/total gain", "1: vert/horiz/total gain"},
                 {"0: no normalization", "1: minor axis norm.", "2: major axis norm.", "3: vert-axis norm.",
                  "4: horiz-axis norm.", "5: total gain norm."},
                 {"0: power gain", "1: directive gain"},
                 {"0: no averaging", "1: get average gain", "2: aver-gain (no print)"}}};
    if (cardName == "EX")
        return {{{"0: no action", "1: Print admittance matrix."},
                 {"0: no action", "1: Tabulate impedances."},
                 {},
                 {}}};
    return {};
}

int XndaDigits(std::string_view cardName, std::string_view cardType) {
    if (cardName == "RP") return 4;
    if (cardName != "EX") return 0;
    const int type = Round(Val(cardType));
    return type == 0 || type == 5 ? 2 : 1;
}

std::string PadOptions(const std::string& box, int n) {
    // An empty box counts as digits alone and becomes all zeros, "0000" for n = 4; "10" becomes
    // "0010".
    if (static_cast<int>(box.size()) >= n || box.find_first_not_of("0123456789") != std::string::npos)
        return box;
    return std::string(static_cast<std::size_t>(n) - box.size(), '0') + box;
}

std::string SetOptionDigit(std::string box, int i, std::string_view item) {
    const std::string_view digit = item.substr(0, item.find(':'));
    if (digit.empty() || i < 0) return box;
    // Zeros go in front, so the digits already there keep their value: "10" with i = 3 becomes
    // "0010", and the item "1: get average gain" then makes it "0011".
    if (static_cast<int>(box.size()) <= i) box.insert(0, static_cast<std::size_t>(i + 1) - box.size(), '0');
    box.replace(static_cast<std::size_t>(i), 1, digit.substr(0, 1));
    return box;
}

int GndPreset(const std::vector<double>& diel, const std::vector<double>& cond, double b, double c) {
    // Runs downwards so that the later of two matching presets wins, and starts from the shorter
    // table so both can be indexed. An entry of 10 takes values above 9.5 up to 10.5; an entry of
    // 0 matches nothing, since its two limits coincide.
    for (int k = static_cast<int>(std::min(diel.size(), cond.size())) - 1; k >= 1; --k)
        if (diel[k] * 0.95 < b && b <= diel[k] * 1.05 && cond[k] * 0.95 < c && c <= cond[k] * 1.05) return k;
    return 0;
}

int MatPreset(const std::vector<double>& values, double b) {
    // Both limits are excluded here: an entry of 100 takes values between 99 and 101, not 99 or
    // 101 themselves. An empty table gives 0.
    for (int k = static_cast<int>(values.size()) - 1; k >= 1; --k)
        if (values[k] * 0.99 < b && b < values[k] * 1.01) return k;
    return 0;
}

std::vector<std::string> SplitPaste(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Runs one step past the end, so that a last piece without a line end is still stored. In
    // "a\r\nb" the piece "a" is cut at 1, the LF is skipped, start becomes 3, and "b" is stored at
    // i = 4.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) pieces.emplace_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return pieces;
}

std::string InsertText(const std::vector<std::string>& descs, const std::string& cardName,
                       const std::string& cardType) {
    if (cardName.starts_with('\'')) return "'";
    const int first = FirstOfCard(descs, cardName);
    // An unknown card borrows the last description line. With no descriptions the card name stands
    // in, and a two-character name is too short for the test below, so no type is added.
    const std::string& desc = first >= 0 ? descs[first] : (descs.empty() ? cardName : descs.back());
    std::string text = cardName;
    // Position 3 is the first character after "XX:", so "EX:0:..." counts as typed and "GW:*:..."
    // does not.
    if (desc.size() > 3 && desc[3] != '*') text += "\t" + cardType;
    return text;
}

int LineWire(const std::vector<std::string>& lines, int idx) {
    if (idx < 0 || idx >= static_cast<int>(lines.size())) return 0;
    const std::string line = DeckBlank(lines[idx]);
    const std::string name = Upper2(line);
    int tag = 0;
    if (name == "GW")
        tag = Round(Val(GetFld(line, -2, "")));
    else if (name == "EX" || name == "LD")
        tag = Round(Val(GetFld(line, -3, "")));
    else
        return 0;
    if (name == "GW" && tag == 0) {
        long count = 0;
        for (int i = 0; i <= idx; ++i) {
            const std::string n = Upper2(lines[i]);
            if (n == "GW") ++count;
            // The copies multiply what stands before them, so the lines must be walked in order:
            // GW, GW, a GM with field 3 = 1, then GW count 1, 2, 4, 5, and the last GW stands for
            // wire 5.
            if (n == "GM" || n == "GR") count *= 1 + Round(Val(GetFld(DeckBlank(lines[i]), -3, "")));
        }
        return static_cast<int>(count);
    }
    // Reached with 0 just by EX and LD, since a GW with tag 0 has returned above; negative tags of
    // any of the three end here as well.
    if (tag <= 0) return 0;
    // Rows count from 1, which leaves 0 free to mean not found. When several rows share the tag,
    // the lowest is returned.
    for (int row = 1; row <= WirCnt; ++row)
        if (WireTab.Tag[row] == tag) return row;
    return 0;
}
