object SkinForm: TForm
  Left = 10
  Top = 10
  BorderStyle = bsNone
  ClientHeight = 20
  ClientWidth = 30
  Visible = True
  object Vitrel1: TVitrel
  end
  object Images1: TBitmaps32List
    Images = <
      item
        Bitmap32.Bitmap = {89504E470D0A1A0A0000000D4948445200000004000000040806000000A9F19E7E0000001449444154789C63F8CFC0F01F8A19409881740100591517E9A34AF35D0000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {89504E470D0A1A0A0000000D4948445200000004000000040806000000A9F19E7E0000001349444154789C636060F8CF00C5FF2198640100F96617E9DBB977B60000000049454E44AE426082}
      end>
  end
  object Shadow1: TShadowLayerControl
    Left = 1
    Width = 8
    Height = 8
    LayerControl = Button1
    Vitrel = Vitrel1
    Transformation.List = {0148E17A3F8FC2753F04CDCC4C3D0000000006060000000800000003000028}
  end
  object Button1: TEffectButtonLayerControl
    Width = 4
    Height = 4
    Images = Images1
    Vitrel = Vitrel1
    Effect.EffectStyle = efLine
    Effect.EffectStep = 85
    Effect.EffectNormalToOver = True
    Effect.ImageNormal = 0
    Effect.ImageOver = 1
  end
  object Image1: TImageLayerControl
    Left = 10
    Width = 6
    Height = 6
    Vitrel = Vitrel1
    Effect.Effect = True
    Effect.EffectCoherently = True
    Effect.EffectStyle = efCos
    Effect.EffectStep = 30
    Effect.Image = 1
    Images = Images1
  end
  object Stretch1: TStretchButtonLayerControl
    Left = 18
    Width = 10
    Height = 10
    Images = Images1
    Vitrel = Vitrel1
    Effect.EffectCountStep = 3
    Effect.StretchNormal = 1.5
    Effect.Image = 0
  end
  object Title: TTextLayerControl
    Top = 10
    Width = 30
    Height = 10
    Caption = 'Hi'
    Vitrel = Vitrel1
  end
end
