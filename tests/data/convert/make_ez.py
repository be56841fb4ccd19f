#!/usr/bin/env python3
"""Writes the .ez fixtures of the converter tests, byte by byte, from the
layout of the EZnec model file: 170-byte records, little-endian; record 0 the
header, record k the k-th wire, source, load and transmission line side by
side. Run it in this folder; the output files are committed.

    python3 make_ez.py
"""
import struct

RECORD = 170
FOOT = 0.3048


def record():
    return bytearray(RECORD)


def put(rec, offset, fmt, value):
    struct.pack_into("<" + fmt, rec, offset, value)


def header(freq, title, wires, sources, loads, lines, ground, unit, version=1304,
           wire_loss=0.0, load_kind=b" ", ground_model=b"F"):
    h = record()
    put(h, 5, "f", freq)
    h[18:48] = title.encode("latin-1")[:30].ljust(30, b" ")
    put(h, 48, "h", wires)
    put(h, 50, "h", sources)
    put(h, 52, "h", loads)
    h[54:55] = ground
    put(h, 63, "h", version)
    h[65:66] = unit
    put(h, 98, "f", wire_loss)
    h[117:118] = load_kind
    put(h, 120, "h", lines)
    h[123:124] = ground_model
    return h


def wire(rec, end1, end2, segments, gauge=-1, diameter=0.0):
    for i, v in enumerate(end1 + end2):
        put(rec, 16 + 4 * i, "f", v)
    put(rec, 40, "f", diameter)
    put(rec, 44, "h", gauge)
    put(rec, 46, "h", segments)


def source(rec, wire_no, percent, magnitude, phase, kind):
    put(rec, 48, "h", wire_no)
    put(rec, 50, "f", percent)
    put(rec, 54, "f", magnitude)
    put(rec, 58, "f", phase)
    rec[62:63] = kind


def rlc_load(rec, wire_no, percent, circuit, r, l, c, freq=0.0):
    put(rec, 63, "h", wire_no)
    put(rec, 65, "f", percent)
    rec[150:151] = circuit
    put(rec, 151, "f", r)
    put(rec, 155, "f", l)
    put(rec, 159, "f", c)
    put(rec, 163, "f", freq)


def line(rec, end1, pct1, end2, pct2, z0, length, vf):
    put(rec, 125, "h", end1)
    put(rec, 127, "f", pct1)
    put(rec, 131, "h", end2)
    put(rec, 133, "f", pct2)
    put(rec, 137, "f", z0)
    put(rec, 141, "f", length)
    put(rec, 145, "f", vf)


def ft(*values):
    return [v * FOOT for v in values]


def golden():
    """Feet, two gauge-12 halves of a dipole fed by a split source at their
    meeting point, a reflector given by its diameter with a series R-L load,
    copper wire loss, a shorted stub line with a velocity factor on the
    reflector, and a fast real ground."""
    recs = [header(14.2, "Split-fed dipole     (File  golden.ez)", wires=3, sources=1, loads=1,
                   lines=1, ground=b"R", unit=b"F", wire_loss=1.7241e-8, load_kind=b"R",
                   ground_model=b"F")]
    recs += [record() for _ in range(3)]
    put(recs[1], 0, "f", 0.005)  # ground conductivity, S/m
    put(recs[1], 4, "f", 13.0)   # ground permittivity
    wire(recs[1], ft(0, -16.5, 30), ft(0, 0, 30), 11, gauge=12)
    wire(recs[2], ft(0, 0, 30), ft(0, 16.5, 30), 11, gauge=12)
    wire(recs[3], ft(-8, -17.5, 30), ft(-8, 17.5, 30), 21, diameter=0.00635)
    source(recs[1], 1, 100.0, 1.0, 0.0, b"W")
    rlc_load(recs[1], 3, 50.0, b"s", 5.0, 2e-6, 0.0)
    line(recs[1], 3, 50.0, -1, 0.0, 450.0, 1.5, 0.66)
    return recs


def version_1303():
    return [header(14.2, "Old format", wires=0, sources=0, loads=0, lines=0, ground=b"F", unit=b"M",
                    version=1303)]


def write(name, recs):
    with open(name, "wb") as f:
        for rec in recs:
            f.write(rec)


if __name__ == "__main__":
    write("golden.ez", golden())
    write("version1303.ez", version_1303())
