/*
 * Draws a bar that shows either one simple text or a row of panels, with an optional size grip in
 * the corner. The bar owns the panel collection, which points back to it and invalidates it on an
 * update. Painting asks PanelRect for each position, so panel places are worked out afresh from
 * the widths and never stored.
 */
#include "platform/controls/StatusBar.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

const TEnumType StatusPanelBevelType{"TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"}};

void TStatusPanel::Publish(TPublisher<TStatusPanel>& p) {
  p.Enum("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, AlignmentType,
         taLeftJustify)
      .Enum("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, StatusPanelBevelType, pbLowered)
      .String("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
      .Int("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth, 50);
}

std::string TStatusPanel::DisplayName() const {
  // An empty text falls back to the inherited name, so the item still has something to show.
  return FText.empty() ? TCollectionItem::DisplayName() : FText;
}

void TStatusPanel::Assign(TPersistent* Source) {
  auto* panel = dynamic_cast<TStatusPanel*>(Source);
  if (!panel) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Copying the fields directly leaves a single change notice, sent after all are set.
  FAlignment = panel->FAlignment;
  FBevel = panel->FBevel;
  FText = panel->FText;
  FWidth = panel->FWidth;
  Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar* AOwner)
    : TOwnedCollection(AOwner, TStatusPanel::ClassInfo()), FStatusBar(AOwner) {}

// The item is ignored and the whole bar repainted, because a new width in one panel moves the ones
// to its right.
void TStatusPanels::Update(TCollectionItem*) {
  FStatusBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::Publish(TPublisher<TStatusBar>& p) {
  p.Enum("Align", &TControl::Align, &TControl::SetAlign, AlignType, alBottom);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  p.Object("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false)
      .String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)
      .Bool("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

TRect TStatusBar::PanelRect(int Index) const {
  int32_t x = 0;
  // Panels are two pixels apart. With three of width 50 in a bar of 185, the second spans 52 to
  // 102 and the last runs from 104 to the bar's end at 185, whatever its own width.
  for (int i = 0; i < Index; ++i) x += FPanels->Items(i)->Width() + 2;
  const bool last = Index == FPanels->Count() - 1;
  const int32_t right = last ? Width() : x + FPanels->Items(Index)->Width();
  // If the bar ends before x, the rectangle is empty instead of reversed.
  return Rect(x, 2, std::max(x, right), Height());
}

void TStatusBar::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  Canvas->SetFont(Font());
  // Simple mode only hides the panels; they keep their contents for when it is switched off.
  if (FSimplePanel) {
    TControlLook::Text(Canvas, Rect(3, 2, all.Right - 3, all.Bottom), FSimpleText, taLeftJustify,
                       Enabled(), Font()->Color());
  } else {
    for (int i = 0; i < FPanels->Count(); ++i) {
      const TStatusPanel* panel = FPanels->Items(i);
      TRect r = PanelRect(i);
      if (panel->Bevel() != pbNone)
        r = TControlLook::Edge(Canvas, r, panel->Bevel() == pbLowered ? esSunken : esRaised);
      TControlLook::Text(Canvas, Rect(r.Left + 2, r.Top, r.Right - 2, r.Bottom), panel->Text(),
                         panel->Alignment(), Enabled(), Font()->Color());
    }
  }
  // Drawn last, so the grip lies over the stretched last panel.
  if (FSizeGrip) {
    // Three diagonal strokes in the corner.
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t i = 0; i < 3 + 4 * k; ++i) {
        // The strokes are 3, 7 and 11 pixels long and rise from left to right. The shortest runs
        // from 4 left and 2 up from the corner to 2 left and 4 up.
        const int32_t x = all.Right - 2 - i;
        const int32_t y = all.Bottom - 2 - (3 + 4 * k - 1 - i);
        TControlLook::Fill(Canvas, Rect(x, y, x + 1, y + 1), clBtnShadow);
      }
  }
}

}  // namespace vitrel
