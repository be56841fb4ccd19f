// The line list of the stub calculator, data/Coax.txt: one entry a line,
// "name - impedance, velocity factor" (the name holds no "-"); lines
// beginning with "!" and empty lines are skipped. No widgets.
#pragma once
#include <string>
#include <vector>

// The entries of the file's lines, unchanged, in order.
std::vector<std::string> CoaxEntries(const std::vector<std::string>& lines);

// Reads data/Coax.txt under the root folder; a missing file is reported and
// gives no entries.
std::vector<std::string> LoadCoax();

// The impedance and velocity factor texts of an entry: fields of its second
// "-"-separated field. A missing field is reported and gives "*".
void LineChoice(const std::string& entry, std::string& z0, std::string& vf);
