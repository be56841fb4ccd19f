// The deck loader's control cards (EK, EX, LD, TL, NT, CP, GN, GD, RP, NE,
// NH) into the source, load, line and NT/CP tables, the ground cells and the
// pattern request; the environment lines about ground, radials and lines;
// and the checks of the tags that sources, loads and lines refer to.
#pragma once
#include <string>
#include <vector>

// The table counts where a structure of the deck begins (each NX begins
// one): the wire rows, sources, loads and lines read before it. The engine
// counts tags per structure, so the second may use the first's tags again.
struct StructureStart {
    int wires = 0, sources = 0, loads = 0, lines = 0;
};

// Empties the list of network ports (NT cards on the reserved tags 9900 and
// up), as every full read does first.
void ResetPorts();

// True for the names this module reads.
bool IsControlCard(const std::string& name);

// Reads one control card line. False at a capacity stop (after the
// capacity message): the reading then ends.
bool ReadControlCard(const std::string& name, const std::string& line);

// Adds the ground line and, with radials, the radial line to the
// environment list.
void GroundLines();

// The last step of every read: the duplicate-tag checks of sources, loads
// and lines and the lines' entries in the environment list. With
// references (full reads) first a message for the first source, load or
// line that names a tag no wire carries or a segment beyond its tag (or,
// for tag 0, beyond the structure). A tag counts among the wires of the
// structure the card belongs to (starts: one entry per NX, in order).
void TagChecks(bool references, const std::vector<StructureStart>& starts = {});
