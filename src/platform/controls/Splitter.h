// TSplitter: a bar between two aligned controls that the user drags to
// resize the control on its aligned side (for alLeft the control to its
// left), keeping it at least MinSize and leaving the other side at least
// MinSize as well.
#pragma once

#include "platform/controls/GraphicControl.h"

namespace vitrel {

enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
extern const TEnumType ResizeStyleType;

class TSplitter : public TGraphicControl {
  VITREL_CLASS(TSplitter, TGraphicControl)

  explicit TSplitter(TComponent* AOwner);
  static void Publish(TPublisher<TSplitter>& p);

  int32_t MinSize() const { return FMinSize; }
  void SetMinSize(int32_t Value) { FMinSize = Value < 1 ? 1 : Value; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool Value);
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool Value) { FAutoSnap = Value; }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
  // The control the splitter resizes, or null.
  TControl* ResizeControl() const;

  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  bool Horizontal() const;
  // The room on the far side of the splitter, inside the parent.
  int32_t RoomBeyond() const;

  int32_t FMinSize = 30;
  bool FBeveled = false;
  bool FAutoSnap = true;
  TResizeStyle FResizeStyle = rsPattern;
  TControl* FControl = nullptr;  // while dragging
  TPoint FDownPos;
  int32_t FStartSize = 0;
};

}  // namespace vitrel
