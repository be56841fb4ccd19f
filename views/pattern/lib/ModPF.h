// Binary pattern files: the shown far-field cut (plot/<name>.pf) or all
// vertical cuts (plot/<name>.pf3) written as records of Single values, and
// such a file read back into the compare column CmpCount of FarPat.
//
// Layout, little-endian, texts single-byte (Latin-1) without terminator:
// a header (Byte 16, Int16 header length, Byte version/file/ground text
// lengths, Int16 cut text length, the four texts), then one record per cut
// and gain column (Byte code 2 vertical, 3 horizontal, 1 total gain; Int16
// record length; Byte, Byte, Int16 lengths of the texts after the values;
// Single MHz; Byte plane 1 vertical / 0 horizontal; Single fixed angle;
// Byte 0; Int16 count; Single first angle; Single step; the Single values;
// in a .pf file the file, ground and cut texts again).
//
// Widget-free (Qt Core at most), so that a fuzz target links it.
#pragma once
#include <string>
#include <string_view>

// Writes one cut (horizontal at theta index ti, or vertical at phi index pj,
// as the plane of CurSlice says) to plot/<ModelName>.pf, or every vertical
// cut to plot/<ModelName>.pf3 when both are 0 (CurSlice then stays in the
// vertical plane). A pattern of major- and minor-axis gains writes only its
// total-gain records. An older file of that name is replaced. Ends with the
// message "Data exported to :" and the path; false when nothing was written,
// also while patterns are compared (CmpCount above 0), which says why.
bool SavePF(int ti, int pj);

// Asks for a pattern file in plot/ and imports it (ImportPF). True when a
// compatible file was imported; false when cancelled or after a message.
bool OpenPF(int q);

// Reads the pattern file at path into FarPat column CmpCount: the records
// of column q (1 vertical, 2 horizontal, 3 total gain), the grid closed and
// mirrored to the full circle, checked against the loaded grid (the main
// window's counts and steps) and put in its point order. The file is never
// trusted: a file that is no pattern file, broken records or more values
// than the point capacity end the import with a message. Afterwards the
// grid counts and steps are those of the loaded pattern again.
bool ImportPF(const std::string& path, int q);

// The same on the file's bytes.
bool ImportPFBytes(std::string_view bytes, const std::string& path, int q);
