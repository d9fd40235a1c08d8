// TLabel: text on its parent, without a window. It sizes itself to its text
// (AutoSize, on by default), wraps at word boundaries with WordWrap, and
// shows what lies below it when Transparent.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/GraphicControl.h"
#include "platform/framework/Alignment.h"

namespace vitrel {

class TLabel : public TGraphicControl {
  VITREL_CLASS(TLabel, TGraphicControl)

  explicit TLabel(TComponent* AOwner);
  static void Publish(TPublisher<TLabel>& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  // The lines the caption is drawn in: split at line breaks, and with
  // WordWrap at spaces where a line would be wider than Width.
  std::vector<std::string> Lines() const;

  void Dispatch(TMessage& Message) override;
  void Loaded() override;

 protected:
  void Paint() override;
  bool CanAutoSize(int32_t& NewWidth, int32_t& NewHeight) override;

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FKeepStoredSize = false;
};

}  // namespace vitrel
