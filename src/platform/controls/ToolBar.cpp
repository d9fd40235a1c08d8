/*
 * Lays out a row of buttons and paints the bar behind them. Buttons report themselves through
 * ButtonAdded and ButtonRemoved when their parent changes, and FButtons holds them in display
 * order. Nothing is placed while the form loads; Loaded sorts the list once, and from then on
 * changes that affect the layout run ArrangeButtons over the whole list.
 */
#include "platform/controls/ToolBar.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ToolButton.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

void TToolBar::Publish(TPublisher<TToolBar>& p) {
  p.Enum("Align", &TControl::Align, &TControl::SetAlign, AlignType, alTop)
      .Int("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight, 22)
      .Int("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth, 23);
  PublishCaption(p);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  p.Bool("Flat", &TToolBar::Flat, &TToolBar::SetFlat, true);
  PublishFont(p);
  p.Component("Images", &TToolBar::Images, &TToolBar::SetImages)
      .Int("Indent", &TToolBar::Indent, &TToolBar::SetIndent, 0);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions, false);
  PublishTabs(p, false);
  PublishVisible(p);
  p.Bool("Wrapable", &TToolBar::Wrapable, &TToolBar::SetWrapable, true);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

void TToolBar::SetButtonWidth(int32_t Value) {
  // Sizes below 1 are ignored and the old one stays.
  if (Value < 1 || FButtonWidth == Value) return;
  FButtonWidth = Value;
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int32_t Value) {
  if (Value < 1 || FButtonHeight == Value) return;
  FButtonHeight = Value;
  ArrangeButtons();
}

void TToolBar::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  // Asks to be told when the list is freed, so that Notification can clear FImages before a button
  // draws from it.
  if (Value) Value->FreeNotification(this);
  for (TToolButton* b : FButtons) b->Invalidate();
}

void TToolBar::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  for (TToolButton* b : FButtons) b->Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
  if (FShowCaptions == Value) return;
  FShowCaptions = Value;
  ArrangeButtons();
}

void TToolBar::SetWrapable(bool Value) {
  if (FWrapable == Value) return;
  FWrapable = Value;
  ArrangeButtons();
}

void TToolBar::SetIndent(int32_t Value) {
  if (FIndent == Value) return;
  FIndent = Value;
  ArrangeButtons();
}

TToolButton* TToolBar::Buttons(int Index) const {
  if (Index < 0 || Index >= ButtonCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FButtons[size_t(Index)];
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TToolBar::ButtonAdded(TToolButton* Button) {
  // During loading the button is only collected: arranging now would overwrite the Left values
  // that Loaded sorts by.
  if (ComponentState().Contains(csLoading) || Button->ComponentState().Contains(csLoading)) {
    FButtons.push_back(Button);
    return;
  }
  // A button added in code goes after the others.
  FButtons.push_back(Button);
  ArrangeButtons();
}

void TToolBar::ButtonRemoved(TToolButton* Button) {
  std::erase(FButtons, Button);
  // A bar being destroyed loses its buttons one by one, and placing the rest would be wasted work.
  if (!ComponentState().Contains(csDestroying)) ArrangeButtons();
}

void TToolBar::Loaded() {
  TWinControl::Loaded();
  // A form file gives the order by the buttons' Left.
  std::stable_sort(
      FButtons.begin(), FButtons.end(),
      [](const TToolButton* a, const TToolButton* b) { return a->Left() < b->Left(); });
  ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
  // FArranging turns away nested calls, so a button that asks for a new layout while it is being
  // placed cannot restart the loop.
  if (FArranging || ComponentState().Contains(csLoading)) return;
  FArranging = true;
  const int32_t top = 2;  // below the etched top edge
  int32_t x = FIndent;
  int32_t y = top;
  const int32_t height = FShowCaptions ? std::max(FButtonHeight, 36) : FButtonHeight;
  for (TToolButton* b : FButtons) {
    // Hidden buttons take no room, except while designing, when they keep their place.
    if (!b->Visible() && !ComponentState().Contains(csDesigning)) continue;
    const bool gap = b->Style() == tbsSeparator || b->Style() == tbsDivider;
    const int32_t w = gap ? b->Width() : FButtonWidth;
    // With a client width of 150, no indent and buttons of 23, six end at 138; the seventh would
    // reach 161, so it starts the next row, at y = 2 + 22 = 24. The test x > FIndent keeps a
    // button wider than the bar from leaving an empty row before it.
    if (FWrapable && x > FIndent && x + w > ClientWidth()) {
      x = FIndent;
      y += height;
    }
    b->SetBounds(x, y, w, height);
    x += w;
  }
  FArranging = false;
}

void TToolBar::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  // Only a wrapping layout depends on the bar's width, so other bars skip the work.
  if (Message.Msg == WM_WINDOWPOSCHANGED && FWrapable) ArrangeButtons();
}

void TToolBar::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  // The etched top edge.
  TControlLook::Fill(Canvas, Rect(all.Left, 0, all.Right, 1), clBtnShadow);
  TControlLook::Fill(Canvas, Rect(all.Left, 1, all.Right, 2), clBtnHighlight);
}

}  // namespace vitrel
