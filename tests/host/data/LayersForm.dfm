object LayersForm: TLayersForm
  Left = 300
  Top = 200
  BorderStyle = bsSingle
  Caption = 'Layers'
  ClientHeight = 80
  ClientWidth = 120
  Visible = True
  object Vitrel1: TVitrel
    AlphaValue = 200
    Images = Bitmaps32List1
    OnChangeCurrentControl = CurrentChanged
  end
  object Bitmaps32List1: TBitmaps32List
    Images = <
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000280000002808060000008CFEB8
          6D0000004249444154789CEDCEB11100200003A1ECBFB44EE1BD05053D3BDBF9
          D9EA80A0601D1014AC038282754050B00E080AD60141C13A202858070405EB80
          A0601D107CED020CE274359AA023DF0000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000280000002808060000008CFEB8
          6D0000004349444154789CEDCE311100200C00B1FA578533AA827B860CD93373
          E77C2D0F080AD60141C13A202858070405EB80A0601D1014AC038282754050B0
          0E080AD601C1C7165C40EA57C04ACDB20000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000280000002808060000008CFEB8
          6D0000003649444154789CEDCEA10100000C0220FF7FDA3DE11A814E9266AC5B
          8282828282828282828282828282828282828282828282822FC1033D005728FB
          DE413C0000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000140000001408060000008D891D
          0D0000001B49444154789C63F84F65C0306AE0A881A3068E1A386AE048351000
          E7513A1B7EE571760000000049454E44AE426082}
      end
      item
        Bitmap32.Bitmap = {
          89504E470D0A1A0A0000000D49484452000000280000002808060000008CFEB8
          6D0000004249444154789CEDCEB11100200C00A1B8FFD0710AEF2D28E899DD39
          3F9B3A202858070405EB80A0601D1014AC038282754050B00E080AD60141C13A
          20285807045FBB19577A757956D1D80000000049454E44AE426082}
      end>
  end
  object Back: TTestLayer
    Left = 10
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel1
    Images = Bitmaps32List1
    ImageIndex = 0
    OnMouseEnter = LayerEnter
    OnMouseLeave = LayerLeave
    OnEffectBegin = LayerEffectBegin
    OnEffectEnd = LayerEffectEnd
  end
  object Over: TTestLayer
    Left = 30
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel1
    Images = Bitmaps32List1
    ImageIndex = 1
    OnMouseEnter = LayerEnter
    OnMouseLeave = LayerLeave
    OnEffectBegin = LayerEffectBegin
    OnEffectEnd = LayerEffectEnd
  end
  object Holed: TTestLayer
    Left = 50
    Top = 10
    Width = 40
    Height = 40
    Vitrel = Vitrel1
    Images = Bitmaps32List1
    ImageIndex = 2
    EnableAlpha = True
    OnMouseEnter = LayerEnter
    OnMouseLeave = LayerLeave
    OnEffectBegin = LayerEffectBegin
    OnEffectEnd = LayerEffectEnd
  end
  object Grip: TTestLayer
    Left = 0
    Top = 60
    Width = 20
    Height = 20
    Vitrel = Vitrel1
    Images = Bitmaps32List1
    ImageIndex = 3
    DraggAble = True
    OnMouseEnter = LayerEnter
    OnMouseLeave = LayerLeave
    OnEffectBegin = LayerEffectBegin
    OnEffectEnd = LayerEffectEnd
  end
end
