// The converter of EZnec model files (.ez, binary): the file's wires,
// sources, loads, transmission lines, ground and frequency go into the
// model tables, and the deck writer (model/WritNec.h) writes them as
// <model folder><name>.nec, which then becomes the current model.
//
// The file is a sequence of 170-byte records, little-endian: record 0 the
// header, record k the k-th wire, source, load and line side by side; only
// format version 1304 is accepted. Everything read from it is checked
// before use: a file whose counts, wire numbers or split-source rows do not
// fit the model's tables, or that is shorter than its counts say, is
// refused with a message and the model is left as it was.
#pragma once

// Does nothing (true) unless the current model is an .ez file. With ask
// non-zero an existing <name>.nec is offered for reuse first ("EZnec file
// already converted, use existing ?"), and an existing deck makes the save
// dialog come up before writing; with ask 0 (the batch runner) an existing
// deck is used as it is and the message output says so.
//
// True when a deck is ready (ModelDir, ModelName and ModelExt name it);
// false for a file that is not a valid EZnec file or is refused, when the
// save dialog is cancelled, or when the deck could not be written. The
// deck is written in the file's length unit; the user's length unit is the
// same afterwards in every case.
bool ConvEz(int ask);
