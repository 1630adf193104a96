#!/usr/bin/env python3
"""Writes resources/data/UserColor.dat, the colour table shipped with the monitor.

A light instrument look in a dark slate frame: white dial faces and value boxes with dark, clearly
different texts per quantity (voltage blue, current red, capacity green, temperature amber), on a
white chart whose black title, time labels and frame read as the design draws them, a pale green
capacity area under the curves, white captions on slate title strips, a green LINK lamp when up
and a dark red one when down. tests/appearance/shipped_scheme_test.cpp checks every text at
4.5:1 against what it stands on and every line at 3:1 against the chart. Colours are written as
RGB here; the file stores each entry as a 32-bit little-endian word in the 0x00BBGGRR encoding
(red in the low byte).

Run it from the repository root after changing the table: python3 resources/make_user_color.py
"""

import pathlib
import struct

# entry, label, RGB, what it paints
TABLE = [
    (1, "IndividualVoltage", 0xDDE3EA, "cell bar background"),
    (2, "GuageArea", 0x2B3E55, "top strip; graph readout bar"),
    (3, "GuageBackground", 0xF4F6F9, "frame panels, dial faces, outline pen"),
    (4, "GuageTitleBackground", 0x3D5A80, "title panels"),
    (5, "GuageTitleFont", 0xFFFFFF, "title captions"),
    (6, "GuageValueBackground", 0xFFFFFF, "value labels and panels"),
    (7, "LinkOn", 0x2ECC40, "LINK lamp, link up"),
    (8, "LinkOff", 0x7A2020, "LINK lamp, link down"),
    (9, "RunOn", 0x6EE59A, "RUN button on (blue 'On')"),
    (10, "RunOff", 0x101418, "RUN button off (grey 'Off')"),
    (11, "GraphBackground", 0xFFFFFF, "chart background"),
    (12, "SelectChannel", 0x1F4E8C, "selected channel button, outline highlight"),
    (13, "UnSelectedChannel", 0x56677A, "other channel button"),
    (14, "Voltage", 0x1F5FBF, "voltage text, series, scale"),
    (15, "Current", 0xC62828, "current text, series, scale"),
    (16, "Capacity", 0x1E7B34, "capacity text, limit series, scale"),
    (17, "Temperature", 0x946000, "temperature text, series, scale"),
    (18, "Duration", 0x1B2430, "elapsed time text"),
    (19, "InputVoltage", 0x6A3FA0, "input voltage text"),
    (20, "CapacityArea", 0xD6EEDB, "capacity area series"),
    (21, "CELLTitle", 0x3D5A80, "cell view column titles"),
    (22, "CELLTitleFont", 0xFFFFFF, "cell view title text"),
    (23, "CELLLastPanel", 0xF4F6F9, "cell view 'Last' column"),
    (24, "CELLCursorPanel", 0xE9EEF4, "cell view 'Cursor' column"),
    (25, "CELLIDFont", 0x33404F, "cell view headings and numbers"),
    (26, "CELLLastValue", 0xFFFFFF, "'Last' value panels"),
    (27, "CELLLastValueFont", 0x1F5FBF, "'Last' value text"),
    (28, "CELLCursor", 0xFFFFFF, "'Cursor' value panels"),
    (29, "CELLCursorFont", 0xC62828, "'Cursor' value text"),
    (30, "Time Text", 0x1B2430, "nothing"),
] + [(31 + i, f"t{i + 2}", 0x000000, "nothing") for i in range(10)]


def encode(rgb: int) -> int:
    red, green, blue = (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF
    return (blue << 16) | (green << 8) | red


def main() -> None:
    assert [entry for entry, *_ in TABLE] == list(range(1, 41))
    data = b"".join(struct.pack("<I", encode(rgb)) for _, _, rgb, _ in TABLE)
    assert len(data) == 160
    target = pathlib.Path(__file__).resolve().parent / "data" / "UserColor.dat"
    target.write_bytes(data)


if __name__ == "__main__":
    main()
