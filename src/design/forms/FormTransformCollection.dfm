object FormTransformCollection: TFormTransformCollection
  Left = 0
  Top = 0
  BorderStyle = bsToolWindow
  Caption = 'Transformation collection'
  ClientHeight = 367
  ClientWidth = 207
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  HelpContext = 26150
  KeyPreview = True
  OnClose = FormClose
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 207
    Height = 29
    ButtonWidth = 33
    Images = ImageList1
    TabOrder = 0
    object ToolButton1: TToolButton
      Left = 0
      Top = 0
      DropdownMenu = PopupMenu1
      ImageIndex = 0
      Style = tbsDropDown
    end
    object ToolButton2: TToolButton
      Left = 33
      Top = 0
      Action = Action3
    end
    object ToolButton3: TToolButton
      Left = 66
      Top = 0
      Action = Action4
    end
    object ToolButton4: TToolButton
      Left = 99
      Top = 0
      Action = Action5
    end
  end
  object Panel3: TPanel
    Left = 0
    Top = 29
    Width = 207
    Height = 338
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 1
    object ListView1: TListView
      Left = 0
      Top = 0
      Width = 207
      Height = 338
      Align = alClient
      Columns = <
        item
          AutoSize = True
        end>
      ColumnClick = False
      DragMode = dmAutomatic
      HideSelection = False
      LargeImages = ImageList1
      MultiSelect = True
      ReadOnly = True
      RowSelect = True
      ShowColumnHeaders = False
      TabOrder = 0
      ViewStyle = vsReport
      OnClick = ListView1Click
    end
  end
  object ImageList1: TImageList
  end
  object PopupMenu1: TPopupMenu
    Images = ImageList1
    object Mirrow1: TMenuItem
      Action = Action2
    end
    object Scale1: TMenuItem
      Action = Action1
    end
    object Color1: TMenuItem
      Action = Action6
    end
    object Shear1: TMenuItem
      Action = Action7
    end
    object Offset1: TMenuItem
      Action = Action8
    end
    object Rotate1: TMenuItem
      Action = Action9
    end
  end
  object actlst1: TActionList
    Images = ImageList1
    OnUpdate = actlst1Update
    object Action1: TAction
      Caption = 'Scale'
      OnExecute = Action1Execute
    end
    object Action2: TAction
      Caption = 'Mirrow'
      OnExecute = Action2Execute
    end
    object Action3: TAction
      Caption = 'Delete'
      ImageIndex = 1
      OnExecute = Action3Execute
    end
    object Action4: TAction
      Caption = 'Up'
      ImageIndex = 2
      OnExecute = Action4Execute
    end
    object Action5: TAction
      Caption = 'Down'
      ImageIndex = 3
      OnExecute = Action5Execute
    end
    object Action6: TAction
      Caption = 'Color'
      OnExecute = Action6Execute
    end
    object Action7: TAction
      Caption = 'Shear'
      OnExecute = Action7Execute
    end
    object Action8: TAction
      Caption = 'Offset'
      OnExecute = Action8Execute
    end
    object Action9: TAction
      Caption = 'Rotate'
      OnExecute = Action9Execute
    end
  end
end
