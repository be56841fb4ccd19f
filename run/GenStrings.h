// The seven settings strings in which the Generate dialog keeps its fields
// between openings and program runs (settings keys GCRP, GCFR, GCNEH, ITS,
// ITSFR, XMT, RCV), taken apart into the texts and indexes of the dialog's
// controls and put together again. The propagation link reads ITS, ITSFR,
// XMT and RCV through the same functions.
//
// Fields are separated by ","; a field is trimmed, and a run of separators
// counts as one, so an empty field would let every later field move up by
// one. An empty text is therefore written as "*", which is what the field
// reader gives for a missing field, and "*" reads back as an empty text.
// Pure functions; only a missing required field shows the field reader's
// "not found" message.
#pragma once
#include <array>
#include <string>
#include <vector>

// The fields joined with ",", an empty one written as "*".
std::string JoinSettingFields(const std::vector<std::string>& fields);
// Field n (1-based) of a settings string, "" for "*" or a missing one. A
// required field that is missing is reported, unless the whole string is
// empty (never stored yet).
std::string SettingField(const std::string& text, int n, bool required);

// What is wrong with the settings string of the key (GCRP, GCFR, GCNEH,
// OPT, OPGA, ITS, ITSFR, XMT, RCV), "" when nothing or for another key: a
// field that holds a number for the windows must be one plain number or
// empty ("*"), never "NAN" or "1,5"-like pieces; and a string the windows
// read with every field required (GCRP, GCFR, GCNEH, OPT) must have them
// all, unless it is empty. Says nothing itself.
std::string SettingStringProblem(const std::string& key, const std::string& text);
// The settings string of the key with every number field that holds no
// number given the field at its place in inForce (the value the key holds
// so far), or "*" (empty) where that has none; the other fields stay as
// they are. text itself when no field was mended (or for another key). A
// string cut short stays so: SettingStringProblem still names it.
std::string MendedSettingString(const std::string& key, const std::string& text, const std::string& inForce);

// A number box's text as a settings string stores it: the text when the
// string's reader takes it back as the box's number (one plain number, or
// nothing), else held, the field the string held at its place; so a box
// left holding "1,5" or "x'" neither shifts nor cuts the fields after it.
std::string StoredNumberField(const std::string& text, const std::string& held);

// GCRP: the far-field fields.
struct GcrpFields {
    std::string res;   // TxtRes: resolution, degrees
    std::string xnda;  // the four XNDA digits (selection indexes of the expert combos)
    int surfWave = 0;  // ChkSWav (0 or 1)
    std::string dist;  // TxtDist: distance for field strengths, km
    std::string z;     // TxtZ: surface-wave height, metres
    int gainCol = 0;   // the optimizer's gain column
};
std::string WriteGcrp(const GcrpFields& f);
GcrpFields ReadGcrp(const std::string& text);

// GCFR: sweep, forward direction and sector half-widths.
struct GcfrFields {
    std::array<std::string, 3> fr;  // TxtFr(0..2): sweep start, stop, step, MHz
    std::string fwdThe, fwdPhi;     // forward theta and phi (NEC angles, phi in -180..180)
    std::array<std::string, 2> dT;  // TxtdT(0..1)
    std::array<std::string, 2> dP;  // TxtdP(0..1)
};
std::string WriteGcfr(const GcfrFields& f);
GcfrFields ReadGcfr(const std::string& text);

// GCNEH: the near-field grid, X start, stop, step, then Y and Z, metres.
std::string WriteGcneh(const std::array<double, 9>& metres);
std::array<double, 9> ReadGcneh(const std::string& text);

// ITS: the propagation settings.
struct ItsFields {
    char par = '<';                                           // parameter code (the CmbPar entry's item data)
    int map = 0, month = 0, ssnYear = 0, hour = 0, span = 0;  // selection indexes of CmbMap .. CmbSpan
    std::string beam;                                         // TxtBeam: bearing of the main beam, degrees
    std::string ssn;                                          // TxtSSN: smoothed sunspot number
    std::string power;                                        // TxtPwr, W
    std::string year;                                         // the text of CmbSSN ("manual" or a year)
    char kind = 'M';         // plot kind: "M" map, "T" time, "D" distance, "G" graph
    int snr = 0, noise = 0;  // mode-of-operation and noise indexes
    int fixed = 0;           // ChkFixed (0 or 1)
};
std::string WriteIts(const ItsFields& f);
ItsFields ReadIts(const std::string& text);

// ITSFR: the eight circuit frequencies, MHz (0 = none); every field
// followed by ",".
std::string WriteItsFreqs(const std::array<float, 8>& freqs);
std::array<float, 8> ReadItsFreqs(const std::string& text);

// XMT and RCV: one site.
struct SiteFields {
    std::string loc;      // location string (latitude and longitude)
    std::string place;    // CmdLoc caption (written in upper case)
    std::string antDir;   // antenna folder, ending in "/"
    std::string antName;  // CmdAnt caption
    std::string bearing;  // bearing toward the other site, whole degrees
};
std::string WriteSite(const SiteFields& f);
SiteFields ReadSite(const std::string& text);
