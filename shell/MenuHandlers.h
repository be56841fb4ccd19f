// The click handlers of the main window's Settings, Run and Help menus. The
// main window connects every entry of those menus to one handler per menu,
// passing the entry's number below; entries of a control array take
// consecutive numbers from the group's first (edi n is SetEdi + n).
#pragma once

enum SettingsItem {
    SetEdi = 0,  // edi 0..3: the editor F6 opens
    SetAseg = 4,
    SetSrad,
    SetPwer,
    SetZ0i,
    SetSym,
    SetShCP,
    SetAng = 10,   // ang 0..1: Theta/Phi, Azim/Elev
    SetMtr = 12,   // mtr 0..3: length unit
    SetMm = 16,    // mm 0..1: radius unit
    SetEngi = 17,  // engi 1..4 at SetEngi + 1 .. SetEngi + 4
    SetMan = 22,
    SetMns,
    SetWait,
    SetMxl,
    SetMxf,
    SetMxp,
    SetMld,
    SetMtl,
    SetMex,
    SetMx3,
    SetMxSY,
    SetAstp,
    SetIstp,
    SetFstp,
    SetIts = 35,   // its 1..3 at SetIts + 1 .. SetIts + 3
    SetArea = 39,  // area 1..3
    SetPtp = 43,   // ptp 1..3
    SetFast = 47,
    SetMnlin,
    SetMnlog,
    SetNotep,
    SetWpad,
    SetItsd,
    SetGplot,
    SetNwp,
};

enum RunItem {
    RunBuild = 1,  // build(1) "Geometry builder"
    RunView,       // "Picture viewer"
    RunIts = 2,    // run(1..3) at RunIts + 1 .. RunIts + 3
    RunUtil = 6,   // "ItsHF colors and scaling"
};

enum HelpItem {
    HelpGeneral = 0,  // help(0..3)
    HelpStarted,
    HelpManual,
    HelpReference,
    Help3DX = 4,      // Mnu3DX(4)
    HelpUpdates = 5,  // MnuAbo(0)
    HelpAbout,        // MnuAbo(1)
};

void SettingsMenuClick(int item);
void RunMenuClick(int item);
void HelpMenuClick(int item);
