// TCustomButtonLayerControl: a layer control that behaves as a button. It
// tracks normal, pressed and hovered from the mouse the host routes to it,
// remembers the state it came from (the kinds choose their transition from
// the pair) and draws its image moved by DownSize pixels while pressed.
#pragma once

#include <array>
#include <cstdint>

#include "controls/CustomLayerControl.h"

namespace vitrel {

enum TButtonLayerState : uint8_t { blsNormal, blsDown, blsOver };

extern const TEnumType ButtonLayerStateType;

// The pressed offset's direction for each anchor, as unit steps.
inline constexpr std::array<int32_t, 9> DownArrayX{-1, -1, 0, 1, 1, 1, 0, -1, 0};
inline constexpr std::array<int32_t, 9> DownArrayY{0, -1, -1, -1, 0, 1, 1, 1, 0};

class TCustomButtonLayerControl : public TCustomLayerControl {
  VITREL_CLASS(TCustomButtonLayerControl, TCustomLayerControl)

  explicit TCustomButtonLayerControl(TComponent* AOwner);

  static void Publish(TPublisher<TCustomButtonLayerControl>& p);

  // Published.
  int32_t DownSize() const { return FDownSize; }
  void SetDownSize(int32_t Value);
  TImageState DownStyle() const { return FDownStyle; }
  void SetDownStyle(TImageState Value);

  // Public.
  TButtonLayerState ButtonLayerState() const { return FButtonLayerState; }
  // The current state becomes the old one and the picture is rebuilt; the
  // current value changes nothing.
  void SetButtonLayerState(TButtonLayerState Value);
  TButtonLayerState ButtonLayerOldState() const { return FButtonLayerOldState; }
  bool Down() const { return FDown; }

  void Changed() override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Placed by ImageState, moved by the pressed offset while blsDown.
  void DoPaint(TBitmap32* Source, TBitmap32* Dest) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  TButtonLayerState FButtonLayerOldState = blsNormal;
  TButtonLayerState FButtonLayerState = blsNormal;
  bool FDown = false;
  int32_t FDownSize = 2;
  TImageState FDownStyle = isRightBottom;
};

}  // namespace vitrel
