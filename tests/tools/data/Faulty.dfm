object SkinForm: TSkinForm
  Left = 100
  Top = 80
  Caption = 'Skin'
  ClientHeight = 40
  ClientWidth = 80
  OnCreate = FormCreate
  object Vitrel1: TVitrel
    Images = Bitmaps32List1
  end
  object Bitmaps32List1: TBitmaps32List
    Images = <
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D494844520000003C000000280806000000A2BB99
          FF0000004C49444154789CEDCFB10D00300CC330FFFF74FA44010FE6A05D4C72
          B7557D0018181818181878A7FA00303030303030F04EF501606060606060E09D
          EA03C0C0C0C0C0C0C03BD50780817FF6000C40AE4F34C4F5120000000049454E
          44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000140000001408060000008D891D
          0D0000001E49444154789C63F8CFC0F09F9A9861D4C05103470D1C3570D4C091
          6A2000F6CB1D0EA6E10E7A0000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000140000001408060000008D891D
          0D0000001B49444154789C6360F84F65386AE0A881A3068E1A386AE048351000
          684C1D0E5C53B3EA0000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000140000001408060000008D891D
          0D0000001E49444154789C63F8FF9FE13F3531C3A881A3068E1A386AE0A88123
          D54000B655AB8DA7BA28800000000049454E44AE426082}
      end>
  end
  object Panel: TImageLayerControl
    Left = 0
    Top = 0
    Width = 60
    Height = 40
    Vitrel = Vitrel1
    Images = Bitmaps32List1
    Effect.Image = 0
    Shine = 3
  end
  object Knob: TKnobLayerControl
    Left = 4
  end
  object PlayButton: TEffectButtonLayerControl
    Left = 20
    Top = 10
    Width = 20
    Height = 20
    Vitrel = Vitrel1
    Images = Bitmaps32List9
    ImageState = isNowhere
    Effect.EffectStyle = efLine
    Effect.EffectStep = 51
    Effect.EffectNormalToOver = True
    Effect.EffectOverToDown = True
    Effect.ImageDown = 3
    Effect.ImageNormal = 1
    Effect.ImageOver = 2
    OnMouseEnter = PlayButtonEnter
  end
end
