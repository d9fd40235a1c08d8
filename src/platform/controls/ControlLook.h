// TControlLook: the one plain, neutral look every standard control paints
// itself in on its own back buffer (PaintWindow, or Paint of a graphic
// control), through the platform canvas. Kinds draw with these pieces instead
// of their own colours and bevels, so that all controls look alike and tests
// can read known pixels:
//   face       clBtnFace            window   clWindow (edits, lists)
//   text       clBtnText / clWindowText, disabled clGrayText
//   raised     a 1-pixel clBtnHighlight top-left and clBtnShadow bottom-right edge
//   sunken     the same, the other way round
//   focus      a 1-pixel clWindowFrame rectangle 3 pixels inside the control
//   default    a 1-pixel clWindowFrame outline round the whole button
//   selection  clHighlight with clHighlightText
#pragma once

#include <string>

#include "platform/controls/WinControl.h"
#include "platform/framework/Types.h"
#include "platform/graphics/canvas/Color.h"

namespace vitrel {

class TCanvas;

enum TEdgeStyle : uint8_t { esNone, esRaised, esSunken, esFlat };

struct TButtonLook {
  bool Pressed = false;
  bool Default = false;  // the button Enter runs
  bool Focused = false;
  bool Enabled = true;
};

class TControlLook {
 public:
  // Fills Rect with a colour (system colours resolved).
  static void Fill(TCanvas* Canvas, const TRect& Rect, TColor Color);
  // A 1-pixel edge inside Rect; returns the rectangle inside it.
  static TRect Edge(TCanvas* Canvas, const TRect& Rect, TEdgeStyle Style);
  static void FocusRect(TCanvas* Canvas, const TRect& Rect);
  // A push button's face, edges and marks, without its caption; returns the
  // area left for the caption (shifted by a pixel while pressed).
  static TRect Button(TCanvas* Canvas, const TRect& Rect, const TButtonLook& Look);
  // One line of text in Rect: aligned horizontally, centred vertically, cut
  // to Rect, with a clear background; disabled text in clGrayText.
  static void Text(TCanvas* Canvas, const TRect& Rect, const std::string& Text,
                   TAlignment Alignment, bool Enabled, TColor Color = clBtnText);
};

}  // namespace vitrel
