object KindsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Viewer'
  ClientHeight = 387
  ClientWidth = 513
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 513
    Height = 49
    Align = alTop
    BevelOuter = bvNone
    Color = clGray
    TabOrder = 0
    object Label10: TLabel
      Left = 16
      Top = 12
      Width = 120
      Height = 19
      Caption = 'Bitmap Collection'
      ParentFont = False
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -16
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      Transparent = True
    end
  end
  object ScrollBox1: TScrollBox
    Left = 9
    Top = 57
    Width = 296
    Height = 259
    Anchors = [akLeft, akTop, akRight, akBottom]
    Color = clSilver
    TabOrder = 2
    object Image1: TImage
      Left = 0
      Top = 0
      Width = 292
      Height = 244
      Align = alCustom
    end
  end
  object SpeedButton1: TSpeedButton
    Left = 312
    Top = 56
    Width = 75
    Height = 25
    Anchors = [akTop, akRight]
    Caption = 'Move Up'
    Layout = blGlyphRight
    Margin = 8
    Spacing = 2
    Transparent = False
  end
  object ListBox1: TListBox
    Left = 392
    Top = 56
    Width = 113
    Height = 276
    Anchors = [akTop, akRight, akBottom]
    Items.Strings = (
      '0-TBitmap32Item'
      '1-TBitmap32Item')
    ItemIndex = 1
    MultiSelect = True
    Style = lbOwnerDrawFixed
    TabOrder = 1
  end
  object Bevel1: TBevel
    Left = 8
    Top = 346
    Width = 497
    Height = 3
    Anchors = [akLeft, akRight, akBottom]
    Shape = bsTopLine
  end
  object BitBtn1: TBitBtn
    Left = 352
    Top = 355
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'Ok'
    Default = True
    TabOrder = 3
    Kind = bkOK
  end
  object BitBtn2: TBitBtn
    Left = 432
    Top = 355
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    TabOrder = 4
    Kind = bkCancel
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 49
    Width = 513
    Height = 29
    ButtonWidth = 33
    TabOrder = 5
    object ToolButton1: TToolButton
      Left = 0
      Top = 2
      Width = 33
      Height = 22
      Style = tbsDropDown
    end
    object ToolButton2: TToolButton
      Left = 33
      Top = 2
      Width = 33
      Height = 22
      ImageIndex = 1
    end
  end
  object ListView1: TListView
    Left = 0
    Top = 78
    Width = 207
    Height = 100
    Columns = <
      item
        AutoSize = True
      end>
    DragMode = dmAutomatic
    HideSelection = False
    Items.Data = {
      020000000000000000000000050000006669727374FFFFFFFF01000000060000
      007365636F6E6403000000737562}
    MultiSelect = True
    ReadOnly = True
    RowSelect = True
    ShowColumnHeaders = False
    TabOrder = 6
    ViewStyle = vsReport
  end
end
