// The viewer window's controls as the scene builders see them: a plain
// record that the window fills before a build and takes back after it
// (the builders set the radius bar's range, the "True rad." box and the
// quality level). Tests fill it directly and build scenes without a window.
#pragma once
#include <string>

struct ScrollCtl {
    int Min = 0;
    int Max = 2;
    int Value = 1;
    int SmallChange = 1;
    bool Enabled = true;
};

struct ListCtl {
    int Index = 0;  // -1 none chosen
    int Count = 0;  // entries in the list
    bool Enabled = true;
};

struct Ctl3DRecord {
    // Structure view: 0 "Hide struct.", 1 "Structure", 2 "Wire-LD5",
    // 3 "Err/warn's", 4 "Segments" / "Wires", 5 "Currents", 6 "open Ends",
    // 7 "Junctions".
    ListCtl CmbGeo{1, 5};
    // Current display: 0 "Magnitude", 1 "Phase", 2 "Both", 3 "Magn-color",
    // 4 "Phase-color".
    ListCtl CmbCur{0, 5};
    // Pattern view: 0 "Hide patt.", 1 "Pattern", 2 "Multi-color",
    // 3 "Transparent", 4 "2D-slice" / "Flat-view", 5 "2D Mult-col".
    ListCtl CmbPat{0, 6};
    ListCtl CmbCol{2, 5};    // colour column, CurPat - 1
    ListCtl CmbFil{0, 4};    // far-field colouring: "Magnitude", "Tilt/Phase", "Axial ratio", "Sense"
    ListCtl CmbPlane{0, 3};  // "XY plane", "XZ-plane", "YZ-plane"
    bool ChkAxis = true;
    bool ChkGnd = true;
    bool ChkGndEnabled = true;
    bool ChkLog = false;
    bool ChkRad = true;  // "True rad." ticked
    std::string ChkRadCaption = "True Rad.";
    ScrollCtl ScrRad{0, 2, 1, 1, true};   // relative radius factor
    ScrollCtl ScrQA{0, 2, 1, 1, true};    // quality 0..2
    ScrollCtl ScrPos{0, 2, 1, 1, true};   // near-field plane position
    ScrollCtl ScrLog{1, 5, 1, 1, true};   // NfScaleK
    ScrollCtl ScrLogi{1, 5, 1, 1, true};  // CurLogK
    std::string TxtPos;                   // near-field plane position shown
    int PicWidth = 400;                   // Pic3D inner size, pixels
    int PicHeight = 504;
    // Shared cells the builders read, copied in by the window: the
    // identified row (0 none) and the current-scale compression factor.
    int IdentNr = 0;
    double CurLogK = 0.5;
    // The near-field scale's upper clip (1e6 none) and compression (0.5
    // linear), shared with the pattern window's near-field view.
    double NfMax = 1e6;
    double NfScaleK = 0.5;
};
extern Ctl3DRecord Ctl3D;
