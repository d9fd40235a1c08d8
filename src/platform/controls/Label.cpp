/*
 * Measures, wraps and paints a caption without a window of its own. Lines splits the text using
 * the label's font and current width, and both CanAutoSize and Paint build on it, so the measured
 * height matches what is drawn. Caption and font changes arrive as messages in Dispatch and lead
 * to a new size, except while a form is loading.
 */
#include "platform/controls/Label.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable, csOpaque});
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
  SetAutoSize(true);
}

void TLabel::Publish(TPublisher<TLabel>& p) {
  PublishLayout(p);
  p.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, AlignmentType, taLeftJustify);
  p.Bool("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, true);
  PublishCaption(p);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  p.Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, TextLayoutType, tlTop);
  p.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  PublishPopupMenu(p);
  p.Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
  PublishVisible(p);
  p.Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

void TLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (Value)
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  else
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  // Wrapping changes the number of lines and with it the height, so a repaint alone isn't enough.
  AdjustSize();
  Invalidate();
}

// Returns at least one line: an empty caption gives one empty line, and a trailing line break
// gives an empty last one. The font is set on the canvas first because the widths are measured
// there.
std::vector<std::string> TLabel::Lines() const {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  std::vector<std::string> lines;
  size_t start = 0;
  const std::string& text = Caption();
  // The bound includes text.size() so that the piece after the last break is kept even when it is
  // empty.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Greedy wrapping at spaces; a word wider than the label stays whole.
    while (FWordWrap && canvas->TextWidth(line) > Width()) {
      // Holds the last space whose preceding text still fits. If "aaa bbb" fits but "aaa bbb ccc"
      // doesn't, the cut falls after "bbb".
      size_t cut = std::string::npos;
      for (size_t i = line.find(' '); i != std::string::npos; i = line.find(' ', i + 1)) {
        if (canvas->TextWidth(line.substr(0, i)) > Width()) break;
        cut = i;
      }
      // Without a usable space the line can't get shorter, so stopping here also keeps the loop
      // from running forever.
      if (cut == std::string::npos || cut == 0) break;
      lines.push_back(line.substr(0, cut));
      // Removes the space at the cut too, so the next line doesn't start with it.
      line.erase(0, cut + 1);
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The size a form file stores stays: the fonts here may measure otherwise
// than where the file was written, and the file is written back as read.
void TLabel::Loaded() {
  // Makes CanAutoSize decline while the inherited Loaded runs. The flag is also reset when that
  // throws, or the label would never size itself again.
  FKeepStoredSize = true;
  try {
    TGraphicControl::Loaded();
  } catch (...) {
    FKeepStoredSize = false;
    throw;
  }
  FKeepStoredSize = false;
}

bool TLabel::CanAutoSize(int32_t& NewWidth, int32_t& NewHeight) {
  if (FKeepStoredSize) return false;
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  const int32_t lineHeight = canvas->TextHeight("Wg");
  const std::vector<std::string> lines = Lines();
  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, canvas->TextWidth(line));
  // A wrapped label keeps its width, because the line breaks were computed from it; only the
  // height follows the text.
  if (!FWordWrap) NewWidth = widest;
  NewHeight = lineHeight * static_cast<int32_t>(lines.size());
  return true;
}

void TLabel::Dispatch(TMessage& Message) {
  // The inherited handling comes first, and the label is measured after it.
  TGraphicControl::Dispatch(Message);
  // A form file's bounds stay as stored (see Loaded).
  if ((Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) &&
      !ComponentState().Contains(csLoading))
    AdjustSize();
}

void TLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect all = ClientRect();
  if (!FTransparent) TControlLook::Fill(canvas, all, Color());
  canvas->SetFont(Font());
  const std::vector<std::string> lines = Lines();
  const int32_t lineHeight = canvas->TextHeight("Wg");
  const int32_t total = lineHeight * static_cast<int32_t>(lines.size());
  int32_t y = 0;
  // With 17-pixel lines, two lines in a height of 50 start at (50 - 34) / 2 = 8, or at 16 for
  // tlBottom. Text taller than the label gets a negative start and loses its top.
  if (FLayout == tlCenter) y = (all.Height() - total) / 2;
  if (FLayout == tlBottom) y = all.Height() - total;
  for (const std::string& line : lines) {
    TControlLook::Text(canvas, Rect(0, y, all.Right, y + lineHeight), line, FAlignment, Enabled(),
                       Font()->Color());
    y += lineHeight;
  }
}

}  // namespace vitrel
