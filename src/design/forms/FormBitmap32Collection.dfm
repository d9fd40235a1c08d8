object FFormBitmap32Collection: TFFormBitmap32Collection
  Left = 0
  Top = 0
  Width = 529
  Height = 425
  Caption = 'Viewer'
  ClientHeight = 387
  ClientWidth = 513
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 513
    Height = 49
    Align = alTop
    BevelOuter = bvNone
    Caption = ''
    Color = clGray
    TabOrder = 0
    object Label10: TLabel
      Left = 16
      Top = 12
      Width = 160
      Height = 19
      Caption = 'Bitmap Collection'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -16
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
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
    ParentColor = False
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
    Action = Action1
    Anchors = [akTop, akRight]
    Layout = blGlyphRight
    Margin = 8
    Spacing = 2
    Transparent = False
  end
  object SpeedButton2: TSpeedButton
    Left = 312
    Top = 81
    Width = 75
    Height = 25
    Action = Action2
    Anchors = [akTop, akRight]
    Layout = blGlyphRight
    Margin = 8
    Spacing = 2
    Transparent = False
  end
  object SpeedButton3: TSpeedButton
    Left = 312
    Top = 106
    Width = 75
    Height = 25
    Action = Action3
    Anchors = [akTop, akRight]
    Layout = blGlyphRight
    Margin = 8
    Spacing = 2
    Transparent = False
  end
  object SpeedButton4: TSpeedButton
    Left = 312
    Top = 131
    Width = 75
    Height = 25
    Action = Action4
    Anchors = [akTop, akRight]
    Layout = blGlyphRight
    Margin = 8
    Spacing = 2
    Transparent = False
  end
  object btnAction4: TSpeedButton
    Left = 312
    Top = 156
    Width = 75
    Height = 25
    Action = Action8
    Anchors = [akTop, akRight]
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
    ItemHeight = 13
    TabOrder = 1
    OnClick = ListBox1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 322
    Width = 3
    Height = 13
    Anchors = [akLeft, akTop, akBottom]
  end
  object Bevel1: TBevel
    Left = 8
    Top = 346
    Width = 497
    Height = 3
    Anchors = [akLeft, akRight, akBottom]
  end
  object Button1: TButton
    Left = 8
    Top = 355
    Width = 129
    Height = 25
    Action = Action6
    Anchors = [akLeft, akBottom]
    Caption = 'Test (DbClick for close)'
    TabOrder = 3
  end
  object Button4: TButton
    Left = 143
    Top = 355
    Width = 85
    Height = 25
    Action = Action7
    Anchors = [akLeft, akBottom]
    TabOrder = 4
  end
  object BitBtn1: TBitBtn
    Left = 352
    Top = 355
    Width = 75
    Height = 25
    Action = Action5
    Anchors = [akRight, akBottom]
    Caption = 'Ok'
    TabOrder = 5
  end
  object BitBtn2: TBitBtn
    Left = 432
    Top = 355
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'Cancel'
    TabOrder = 6
    OnClick = BitBtn2Click
  end
  object ActionList1: TActionList
    OnUpdate = ActionList1Update
    object Action1: TAction
      Caption = 'Move Up'
      OnExecute = Action1Execute
    end
    object Action2: TAction
      Caption = 'Move Down'
      OnExecute = Action2Execute
    end
    object Action3: TAction
      Caption = 'Add...'
      OnExecute = Action3Execute
    end
    object Action4: TAction
      Caption = 'Delete'
      OnExecute = Action4Execute
    end
    object Action5: TAction
      Caption = 'Yes'
      OnExecute = Action5Execute
    end
    object Action6: TAction
      Caption = 'Test'
      OnExecute = Action6Execute
    end
    object Action7: TAction
      Caption = 'Save Bitmap...'
      OnExecute = Action7Execute
    end
    object Action8: TAction
      Caption = 'Trim'
      OnExecute = Action8Execute
    end
  end
  object OpenPictureDialog1: TOpenPictureDialog
    Filter = 'All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|Portable network graphics (*.png)|*.png'
    Options = [ofHideReadOnly, ofAllowMultiSelect, ofEnableSizing]
  end
  object SavePictureDialog1: TSavePictureDialog
    DefaultExt = 'bmp'
    Filter = 'All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|Portable network graphics (*.png)|*.png'
  end
end
