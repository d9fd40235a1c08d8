#!/usr/bin/env python3
"""Writes the form files of the host suites: a host, an image list whose
pictures are stored as PNG data, and layer controls of the test kind."""
from form_pictures import image_list, png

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
           "    OnChangeCurrentControl = CurrentChanged", "  end"]
    out += image_list("Bitmaps32List1", IMAGES)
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
