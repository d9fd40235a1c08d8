/*
 * Lets the user drag a bar that resizes its neighbour. MouseDown looks up the neighbour and
 * records its size and the screen position, MouseMove derives a new size from those starting
 * values, and MouseUp ends the drag and raises OnMoved. FControl is the drag state: while it is
 * null, moves and releases do nothing beyond the inherited handling.
 */
#include "platform/controls/Splitter.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

const TEnumType ResizeStyleType{"TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"}};

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Capture keeps the moves coming when the pointer leaves the three-pixel bar.
  SetControlStyle(TControlStyle{csCaptureMouse});
  SetColor(clBtnFace);
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
}

void TSplitter::Publish(TPublisher<TSplitter>& p) {
  p.Enum("Align", &TControl::Align, &TControl::SetAlign, AlignType, alLeft)
      .Bool("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap, true)
      .Bool("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled, false);
  PublishColor(p, clBtnFace);
  p.Int("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize, 30);
  PublishParentColor(p);
  p.Enum("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle, ResizeStyleType,
         rsPattern);
  PublishVisible(p);
  p.Event("OnMoved", &TSplitter::OnMoved);
}

void TSplitter::SetBeveled(bool Value) {
  if (FBeveled == Value) return;
  FBeveled = Value;
  Invalidate();
}

bool TSplitter::Horizontal() const {
  return Align() == alTop || Align() == alBottom;
}

TControl* TSplitter::ResizeControl() const {
  if (!Parent()) return nullptr;
  // The control aligned the same way that touches the splitter's near edge.
  for (TControl* c : Parent()->ControlList()) {
    // Only a visible control with the same alignment counts, and its edge must meet the bar
    // exactly; a gap of one pixel means no match.
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case alLeft:
        if (c->Left() + c->Width() == Left()) return c;
        break;
      case alRight:
        if (c->Left() == Left() + Width()) return c;
        break;
      case alTop:
        if (c->Top() + c->Height() == Top()) return c;
        break;
      case alBottom:
        if (c->Top() == Top() + Height()) return c;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

// Needs a parent. MouseMove calls it only during a drag, which can't start without one.
int32_t TSplitter::RoomBeyond() const {
  const TRect client = Parent()->ClientRect();
  switch (Align()) {
    case alLeft:
      return client.Right - (Left() + Width());
    case alRight:
      return Left() - client.Left;
    case alTop:
      return client.Bottom - (Top() + Height());
    default:
      return Top() - client.Top;
  }
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FControl = ResizeControl();
  if (!FControl) return;
  // Screen coordinates are used because the bar itself may move during the drag, which would shift
  // its client coordinates under the pointer.
  FDownPos = ClientToScreen(TPoint{X, Y});
  FStartSize = Horizontal() ? FControl->Height() : FControl->Width();
}

void TSplitter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FControl) return;
  const TPoint at = ClientToScreen(TPoint{X, Y});
  int32_t delta = Horizontal() ? at.Y - FDownPos.Y : at.X - FDownPos.X;
  // On the right and bottom the neighbour grows as the pointer moves towards lower coordinates.
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  const int32_t current = Horizontal() ? FControl->Height() : FControl->Width();
  // The far side keeps MinSize too.
  const int32_t most = current + std::max(0, RoomBeyond() - FMinSize);
  // The lower bound gives way when most is below MinSize, since std::clamp needs its bounds in
  // order.
  const int32_t size = std::clamp(FStartSize + delta, std::min(FMinSize, most), most);
  if (size == current) return;
  if (Horizontal())
    FControl->SetHeight(size);
  else
    FControl->SetWidth(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FControl) return;
  // Cleared before the event, so a handler finds the drag finished. The event also comes when the
  // size never changed.
  FControl = nullptr;
  OnMoved(this);
}

void TSplitter::Paint() {
  const TRect r = ClientRect();
  TControlLook::Fill(Canvas(), r, Color());
  if (FBeveled) TControlLook::Edge(Canvas(), r, esRaised);
}

}  // namespace vitrel
