#!/usr/bin/env python3
"""Writes the form files of the host suites: a host, an image list whose
pictures are stored as PNG data, and layer controls of the test kind."""
import struct
import zlib


def png(width, height, pixel):
    """A 32-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def hex_block(data, indent):
    text = data.hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    pad = " " * indent
    return "{\n" + "\n".join(pad + line for line in lines) + "}"


IMAGES = [
    png(40, 40, lambda x, y: (255, 0, 0, 255)),                 # 0: opaque red
    png(40, 40, lambda x, y: (0, 255, 0, 192)),                 # 1: green, alpha 192
    png(40, 40, lambda x, y: (0, 0, 255, 0 if x < 20 else 255)),  # 2: left half a hole
    png(20, 20, lambda x, y: (255, 255, 255, 255)),             # 3: opaque white
    png(40, 40, lambda x, y: (255, 255, 0, 1)),                 # 4: alpha 1 everywhere
]

LAYERS = [
    # name, left, top, width, height, image, extra properties
    ("Back", 10, 10, 40, 40, 0, []),
    ("Over", 30, 10, 40, 40, 1, []),
    ("Holed", 50, 10, 40, 40, 2, ["EnableAlpha = True"]),
    ("Grip", 0, 60, 20, 20, 3, ["DraggAble = True"]),
]


def form():
    out = ["object LayersForm: TLayersForm",
           "  Left = 300", "  Top = 200", "  BorderStyle = bsSingle", "  Caption = 'Layers'",
           "  ClientHeight = 80", "  ClientWidth = 120", "  Visible = True",
           "  object Vitrel1: TVitrel", "    AlphaValue = 200", "    Images = Bitmaps32List1",
           "    OnChangeCurrentControl = CurrentChanged", "  end",
           "  object Bitmaps32List1: TBitmaps32List", "    Images = <"]
    items = []
    for data in IMAGES:
        items.append("      item\n        Bitmap32.Bitmap = " + hex_block(data, 10) + "\n      end")
    out.append("\n".join(items) + ">")
    out.append("  end")
    for name, left, top, width, height, image, extra in LAYERS:
        out += ["  object %s: TTestLayer" % name, "    Left = %d" % left, "    Top = %d" % top,
                "    Width = %d" % width, "    Height = %d" % height,
                "    Vitrel = Vitrel1", "    Images = Bitmaps32List1", "    ImageIndex = %d" % image]
        out += ["    " + e for e in extra]
        out += ["    OnMouseEnter = LayerEnter", "    OnMouseLeave = LayerLeave",
                "    OnEffectBegin = LayerEffectBegin", "    OnEffectEnd = LayerEffectEnd", "  end"]
    out.append("end")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    with open("LayersForm.dfm", "w") as f:
        f.write(form())
