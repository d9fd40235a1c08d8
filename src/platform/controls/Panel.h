// TPanel: a container with an outer and an inner bevel, a border between
// them and a caption in the middle. Aligned children are laid out inside the
// bevels and the border.
#pragma once

#include "platform/controls/BorderStyle.h"
#include "platform/controls/WinControl.h"

namespace vitrel {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
extern const TEnumType BevelCutType;

class TPanel : public TWinControl {
  VITREL_CLASS(TPanel, TWinControl)

  explicit TPanel(TComponent* AOwner);
  static void Publish(TPublisher<TPanel>& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value) { ChangeFrame(FBevelInner, Value); }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value) { ChangeFrame(FBevelOuter, Value); }
  // At least 1.
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t Value) { ChangeFrame(FBevelWidth, Value < 1 ? 1 : Value); }
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t Value) { ChangeFrame(FBorderWidth, Value < 0 ? 0 : Value); }
  // bsNone or bsSingle (a 1-pixel frame outside the bevels).
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) {
    ChangeFrame(FBorderStyle, Value == bsSingle ? bsSingle : bsNone);
  }

  // The width of the frame on each side: border line, bevels and border.
  int32_t FrameWidth() const;

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void AdjustClientRect(TRect& Rect) override;

 private:
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  template <class V>
  void ChangeFrame(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Realign();
    Invalidate();
  }

  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int32_t FBevelWidth = 1;
  int32_t FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
};

}  // namespace vitrel
