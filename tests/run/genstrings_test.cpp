// The Generate dialog's settings strings and its propagation helpers: every
// string read back as written (empty fields included), strings as older
// files hold them, bearings between real places, the circuit frequencies,
// the sunspot record and the antenna-file times.
#include "run/GenStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "run/GenIts.h"
#include "shell/lib/Fields.h"
#include "support/TestRoot.h"

namespace {

// Collects the field reader's messages instead of showing them.
std::vector<std::string> g_fieldMessages;
int NoteFieldMessage(const std::string& text, int) {
    g_fieldMessages.push_back(text);
    return 1;
}

class GenStringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fieldMessages.clear();
        SetFieldMessageOutput(NoteFieldMessage);
    }
    void TearDown() override { SetFieldMessageOutput(nullptr); }
};

TEST_F(GenStringsTest, EveryStringReadsBackAsWrittenWithEmptyFieldsInPlace) {
    const GcrpFields rp{"", "1013", 1, "", "12.5", 3};
    EXPECT_EQ(WriteGcrp(rp), "*,1013,1,*,0,12.5,3");
    const GcrpFields rp2 = ReadGcrp(WriteGcrp(rp));
    EXPECT_EQ(rp2.res, "");
    EXPECT_EQ(rp2.xnda, "1013");
    EXPECT_EQ(rp2.surfWave, 1);
    EXPECT_EQ(rp2.dist, "");
    EXPECT_EQ(rp2.z, "12.5");
    EXPECT_EQ(rp2.gainCol, 3);

    const GcfrFields fr{{"14", "", ".05"}, "90", "-90", {"5", ""}, {"", "10"}};
    const GcfrFields fr2 = ReadGcfr(WriteGcfr(fr));
    EXPECT_EQ(fr2.fr, fr.fr);
    EXPECT_EQ(fr2.fwdThe, "90");
    EXPECT_EQ(fr2.fwdPhi, "-90");
    EXPECT_EQ(fr2.dT, fr.dT);
    EXPECT_EQ(fr2.dP, fr.dP);

    const std::array<double, 9> grid{-1.5, 1.5, 0.25, 0, 0, 1, -0.001, 20, 0.8};
    EXPECT_EQ(ReadGcneh(WriteGcneh(grid)), grid);

    // An empty beam must not move the sunspot number into the beam field.
    ItsFields its;
    its.par = '/';
    its.map = 4;
    its.month = 8;
    its.ssnYear = 0;
    its.hour = 13;
    its.span = 2;
    its.beam = "";
    its.ssn = "100";
    its.power = "500";
    its.year = "manual";
    its.kind = 'D';
    its.snr = 3;
    its.noise = 2;
    its.fixed = 1;
    const ItsFields its2 = ReadIts(WriteIts(its));
    EXPECT_EQ(its2.par, '/');
    EXPECT_EQ(its2.map, 4);
    EXPECT_EQ(its2.month, 8);
    EXPECT_EQ(its2.hour, 13);
    EXPECT_EQ(its2.span, 2);
    EXPECT_EQ(its2.beam, "");
    EXPECT_EQ(its2.ssn, "100");
    EXPECT_EQ(its2.power, "500");
    EXPECT_EQ(its2.year, "manual");
    EXPECT_EQ(its2.kind, 'D');
    EXPECT_EQ(its2.snr, 3);
    EXPECT_EQ(its2.noise, 2);
    EXPECT_EQ(its2.fixed, 1);

    const std::array<float, 8> freqs{7.1f, 14.2f, 30, 0, 0, 0, 0, 0};
    EXPECT_EQ(WriteItsFreqs(freqs), " 7.1, 14.2, 30, 0, 0, 0, 0, 0,");
    EXPECT_EQ(ReadItsFreqs(WriteItsFreqs(freqs)), freqs);

    // The bearing stays field 5 when the antenna is not chosen; the folder
    // keeps its case, the place name is stored in upper case.
    const SiteFields site{" 52.37N     4.90E", "Amsterdam", "", "", "169"};
    EXPECT_EQ(WriteSite(site), "52.37N     4.90E,AMSTERDAM,*,*,169");
    const SiteFields site2 = ReadSite(WriteSite({"33.92S    18.42E", "cape", "MyYagi/", "Yagi 5el", "352"}));
    EXPECT_EQ(site2.antDir, "MyYagi/");
    EXPECT_EQ(site2.antName, "Yagi 5el");
    EXPECT_EQ(site2.bearing, "352");
    EXPECT_EQ(ReadSite(WriteSite(site)).bearing, "169");
    EXPECT_TRUE(g_fieldMessages.empty());
}

TEST_F(GenStringsTest, StoredStringsAsFilesHoldThem) {
    // The propagation link's example of a full ITS string.
    const ItsFields its = ReadIts("S,4,8,3,13,2,120,100,500,2008,M,3,2,1");
    EXPECT_EQ(its.par, 'S');
    EXPECT_EQ(its.map, 4);
    EXPECT_EQ(its.month, 8);
    EXPECT_EQ(its.ssnYear, 3);
    EXPECT_EQ(its.hour, 13);
    EXPECT_EQ(its.beam, "120");
    EXPECT_EQ(its.year, "2008");
    EXPECT_EQ(its.kind, 'M');
    EXPECT_EQ(its.fixed, 1);
    // Never stored: defaults, silently.
    EXPECT_EQ(ReadGcrp("").res, "");
    EXPECT_EQ(ReadIts("").kind, 'M');
    EXPECT_EQ(ReadIts("").par, '<');
    EXPECT_TRUE(g_fieldMessages.empty());
    // A stored far-field string missing fields is reported by the field
    // reader; the propagation strings are read silently.
    ReadGcrp("5,1000");
    EXPECT_EQ(g_fieldMessages.size(), 4u);
    EXPECT_EQ(g_fieldMessages[0], "Field  3 not found in '5,1000' (Sep=',').");
    g_fieldMessages.clear();
    ReadSite("x");
    EXPECT_TRUE(g_fieldMessages.empty());
    // Indexes from a mangled file stay in range.
    EXPECT_EQ(ReadIts("S,1e30,-1e30").map, 32767);
    EXPECT_EQ(ReadIts("S,1e30,-1e30").month, -32768);
}

// What the windows write passes the start's check; a field that holds a
// number and holds something else, or a required string cut short, is
// named, so that the start message lists it before any window reads it.
TEST(SettingStringProblem, NumbersOfEveryStringAreNumbers) {
    struct Case {
        std::string key, text, problem;
    };
    const Case cases[] = {
        {"GCRP", WriteGcrp({"", "1013", 1, "", "12.5", 3}), ""},
        {"GCFR", WriteGcfr({{"14", "", ".05"}, "90", "-90", {"5", ""}, {"", "10"}}), ""},
        {"GCNEH", WriteGcneh({-1.5, 1.5, 0.25, 0, 0, 1, -0.001, 20, 0.8}), ""},
        {"ITS", "S,4,8,3,13,2,120,100,500,2008,M,3,2,1", ""},
        {"ITSFR", WriteItsFreqs({7.1f, 14.2f, 30, 0, 0, 0, 0, 0}), ""},
        {"XMT", WriteSite({" 52.37N     4.90E", "Amsterdam", "", "", "169"}), ""},
        {"OPGA", "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4", ""},
        {"OPT", "1,0,0,0,0,0,0,5", ""},
        {"GCRP", "", ""},     // never stored
        {"NPAD", "NAN", ""},  // not a list
        {"GCRP", "NAN,INF", "field 1 is not a number: NAN"},
        {"GCRP", "5,1000", "7 fields needed, 2 found"},
        {"GCRP", "5,1000,0,1E999,0,5,1", "field 4 is not a number: 1E999"},
        {"GCFR", "14,14.5,0.1,90,0,5,5,INF,5", "field 8 is not a number: INF"},
        {"GCNEH", "-1,1,.1,-1,1,.1,0,0,NAN", "field 9 is not a number: NAN"},
        {"OPT", "1,0,0,0,0,0,0", "8 fields needed, 7 found"},
        {"OPGA", "10,2,20,-INF", "field 4 is not a number: -INF"},
        {"ITS", "S,4,8,3,13,2,NAN,100,500,2008,M,3,2,1", "field 7 is not a number: NAN"},
        {"ITSFR", "7.1,1E999,", "field 2 is not a number: 1E999"},
        {"ITSFR", "7.1,0X10,", "field 2 is not a number: 0X10"},
        {"RCV", "40.71N    74.01W,NEW YORK,*,*,2 90", "field 5 is not a number: 2 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "=" + c.text);
        EXPECT_EQ(SettingStringProblem(c.key, c.text), c.problem);
    }
}

// A string refused in some of its number fields takes the value in force
// there (the field at that place of the string held so far, or empty) and
// keeps every other field; one cut short or a key of no list stays as it
// is, for the check to name.
TEST(SettingStringProblem, RefusedFieldsAreMendedFromTheValueInForce) {
    struct Case {
        std::string key, text, inForce, mended;
    };
    const Case cases[] = {
        {"OPGA", "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,NAN", "",
         "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,*"},
        {"OPGA", "10,INF,1E999", "9,8,7", "10,8,7"},
        {"OPGA", "1E,1E+,0X10,1 5", "", "*,*,*,*"},
        {"GCRP", "5,1000,0,NAN,0,5,1", "1,1013,1,*,12.5,3,1", "5,1000,0,*,0,5,1"},
        {"ITS", "S,4,8,3,13,2,NAN,100,500,2008,M,3,2,1", "S,1,1,1,1,1,7,1",
         "S,4,8,3,13,2,7,100,500,2008,M,3,2,1"},
        {"ITSFR", "7.1,NAN,", "", "7.1,*"},
        {"GCRP", "5,1000", "", "5,1000"},  // cut short: nothing to mend
        {"OPGA", "10,2", "", "10,2"},
        {"NPAD", "NAN", "", "NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "=" + c.text);
        EXPECT_EQ(MendedSettingString(c.key, c.text, c.inForce), c.mended);
        if (c.mended != c.text) {
            EXPECT_EQ(SettingStringProblem(c.key, c.mended), "");
        }
    }
}

TEST(GenItsTest, BearingsBetweenPlaces) {
    const std::string amsterdam = " 52.37N     4.90E", cape = " 33.92S    18.42E";
    const std::string north = " 10.00N     5.00W", south = " 20.00S     5.00W";
    struct Case {
        std::string from, to;
        int bearing;
    };
    const Case cases[] = {{amsterdam, amsterdam, 0},
                          {amsterdam + "  ", amsterdam, 0},
                          {amsterdam, cape, 169},
                          {cape, amsterdam, 352},
                          {south, north, 0},
                          {north, south, 180},
                          // Pole to pole: the clamp just inside -1 keeps it defined.
                          {" 90.00N     0.00E", " 90.00S     0.00E", 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_EQ(GetBearing(c.from, c.to), c.bearing);
    }
}

TEST(GenItsTest, CircuitFrequenciesPackedAndHeld) {
    const std::array<float, 8> got = CircuitFreqs({1.5f, 7.1f, 40, 0, 1.8f, 0, 0, 0});
    const std::array<float, 8> want{7.1f, 30, 1.8f, 0, 0, 0, 0, 0};
    EXPECT_EQ(got, want);
}

TEST(GenItsTest, SunspotNumberOfAMonth) {
    const std::vector<std::string> record{"2003  81.2 78.4 74.3 70.8", "2004 49.1 46.6"};
    EXPECT_EQ(SunspotNumber(record, "2003", 1), 81);
    EXPECT_EQ(SunspotNumber(record, "2003", 4), 71);
    EXPECT_EQ(SunspotNumber(record, "2004", 2), 47);
    EXPECT_EQ(SunspotNumber(record, "2004", 3), 0);  // month not in the line
    EXPECT_EQ(SunspotNumber(record, "2005", 1), 0);  // year not in the record
    EXPECT_EQ(SunspotNumber(record, "2003", 13), 0);
}

TEST(GenItsTest, AntennaFileNewerThanModel) {
    testsupport::TempRoot root;
    root.write("model.nec", "CM\n");
    root.write("ant.n13", "x\n");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(root / "model.nec", now - std::chrono::hours(1));
    std::filesystem::last_write_time(root / "ant.n13", now);
    EXPECT_TRUE(AntennaNewer(root / "model.nec", root / "ant.n13"));
    EXPECT_FALSE(AntennaNewer(root / "ant.n13", root / "model.nec"));
    EXPECT_FALSE(AntennaNewer(root / "model.nec", root / "missing.n13"));
    EXPECT_TRUE(AntennaNewer(root / "missing.nec", root / "ant.n13"));
}

}  // namespace
