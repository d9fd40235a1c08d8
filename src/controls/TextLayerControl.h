// The text control: its caption drawn as anti-aliased text straight into the
// host's composed picture at every composition. It keeps no picture of its
// own, so any change only asks for a recomposition.
#pragma once

#include "controls/CustomLayerControl.h"
#include "imaging/TextDrawing.h"

namespace vitrel {

class TCustomTextLayerControl : public TCustomLayerControl {
  VITREL_CLASS(TCustomTextLayerControl, TCustomLayerControl)

  explicit TCustomTextLayerControl(TComponent* AOwner) : TCustomLayerControl(AOwner) {}

  static void Publish(TPublisher<TCustomTextLayerControl>& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  TTextRendering TextRendering() const { return FTextRendering; }
  void SetTextRendering(TTextRendering Value);

  void Paint() override;
  bool PictureArea(TRect& Area) const override;
  // Text never hides what lies below it for certain.
  bool PaintsOpaque(const TRect&) const override { return false; }
  void Changed() override;
  void ImageChanged() override;
  void Dispatch(TMessage& Message) override;

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  TTextRendering FTextRendering = trHintSystemDefault;
};

class TTextLayerControl : public TCustomTextLayerControl {
  VITREL_CLASS(TTextLayerControl, TCustomTextLayerControl)

  explicit TTextLayerControl(TComponent* AOwner) : TCustomTextLayerControl(AOwner) {}

  static void Publish(TPublisher<TTextLayerControl>& p);
};

}  // namespace vitrel
