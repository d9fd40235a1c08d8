#!/usr/bin/env python3
"""Writes the form files the program's suite runs on: a small skin of an
application form class with a host, an image list of PNG pictures, a panel
and an effect button, and a copy of it with known faults on known lines."""
import os
import sys

# The picture helpers live with the host suites' writer.
HOST_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host", "data")
sys.path.insert(0, HOST_DATA)
from form_pictures import image_list, png  # noqa: E402


IMAGES = [
    png(60, 40, lambda x, y: (0, 0, 255, 255)),    # 0: the panel, opaque blue
    png(20, 20, lambda x, y: (255, 0, 0, 255)),    # 1: the button, red
    png(20, 20, lambda x, y: (0, 255, 0, 255)),    # 2: the button hovered, green
    png(20, 20, lambda x, y: (255, 255, 0, 255)),  # 3: the button pressed, yellow
]


def skin(faults=False):
    out = ["object SkinForm: TSkinForm",
           "  Left = 100",
           "  Top = 80",
           "  Caption = 'Skin'",
           "  ClientHeight = 40",
           "  ClientWidth = 80",
           "  OnCreate = FormCreate",
           "  object Vitrel1: TVitrel",
           "    Images = Bitmaps32List1",
           "  end"]
    out += image_list("Bitmaps32List1", IMAGES)
    out += ["  object Panel: TImageLayerControl",
            "    Left = 0",
            "    Top = 0",
            "    Width = 60",
            "    Height = 40",
            "    Vitrel = Vitrel1",
            "    Images = Bitmaps32List1",
            "    Effect.Image = 0"]
    if faults:
        out += ["    Shine = 3"]                       # no such property
    out += ["  end"]
    if faults:
        out += ["  object Knob: TKnobLayerControl",     # no such class
                "    Left = 4",
                "  end"]
    out += ["  object PlayButton: TEffectButtonLayerControl",
            "    Left = 20",
            "    Top = 10",
            "    Width = 20",
            "    Height = 20",
            "    Vitrel = Vitrel1",
            "    Images = " + ("Bitmaps32List9" if faults else "Bitmaps32List1"),
            "    ImageState = " + ("isNowhere" if faults else "isCenter"),
            "    Effect.EffectStyle = efLine",
            "    Effect.EffectStep = 51",
            "    Effect.EffectNormalToOver = True",
            "    Effect.EffectOverToDown = True",
            "    Effect.ImageDown = 3",
            "    Effect.ImageNormal = 1",
            "    Effect.ImageOver = 2",
            "    OnMouseEnter = PlayButtonEnter",
            "  end",
            "end"]
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    with open("Skin.dfm", "w") as f:
        f.write(skin())
    with open("Faulty.dfm", "w") as f:
        f.write(skin(faults=True))
