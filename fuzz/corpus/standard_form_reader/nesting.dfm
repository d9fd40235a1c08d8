object NestingForm: TForm
  Left = 10
  Top = 10
  ClientHeight = 200
  ClientWidth = 300
  object Group: TGroupBox
    Left = 8
    Top = 8
    Width = 280
    Height = 180
    Caption = 'Group'
    TabOrder = 0
    object Panel: TPanel
      Left = 8
      Top = 20
      Width = 200
      Height = 120
      TabOrder = 0
      object Label1: TLabel
        Left = 4
        Top = 4
        Caption = 'Name'
      end
      object Button1: TButton
        Left = 4
        Top = 60
        Caption = 'OK'
        TabOrder = 0
      end
      object Image1: TImage
        Left = 100
        Top = 4
      end
    end
  end
  object Menu: TPopupMenu
    object Item: TMenuItem
      Caption = 'Item'
      object Sub: TMenuItem
        Caption = 'Sub'
      end
    end
  end
  object Actions: TActionList
    object Action1: TAction
      Caption = 'Action'
    end
  end
end
