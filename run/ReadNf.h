// The near-field reader: turns the near-field table of the engine listing
// (NE electric or NH magnetic field) into NearFld, with the extremes of each
// component.
#pragma once

// Reads the rows of the near-field table from the listing (file kOutFile of
// run/ReadOut.h, positioned below the table's header line) up to its end:
// an empty or all-blank line, a line beginning " **", or the end of the
// file; " STEP" lines inside it are passed over. nec4Layout non-zero reads
// the columns of the NEC-4 listing layout. Expects PntCnt 0 and NearFld
// sized to PntCap points; sets PntCnt to the points read, NearFld.Ext and
// the main window's range rows. A grid larger than PntCap is refused with a
// message and nothing is read.
void ReadNf(int nec4Layout);
