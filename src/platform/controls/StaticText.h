// TStaticText: a label with a window of its own (so it can sit above other
// windows and take a frame), showing its caption.
#pragma once

#include "platform/controls/WinControl.h"

namespace vitrel {

enum TStaticBorderStyle : uint8_t { sbsNone, sbsSingle, sbsSunken };
extern const TEnumType StaticBorderStyleType;

class TStaticText : public TWinControl {
  VITREL_CLASS(TStaticText, TWinControl)

  explicit TStaticText(TComponent* AOwner);
  static void Publish(TPublisher<TStaticText>& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TStaticBorderStyle Value);

 protected:
  void PaintWindow(TCanvas* Canvas) override;

 private:
  TAlignment FAlignment = taLeftJustify;
  TStaticBorderStyle FBorderStyle = sbsNone;
};

}  // namespace vitrel
