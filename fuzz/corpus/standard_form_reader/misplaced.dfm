object MisplacedForm: TForm
  ClientHeight = 120
  ClientWidth = 200
  object Label1: TLabel
    Left = 4
    Top = 4
    Caption = 'Name'
    object Button1: TButton
      Left = 4
      Top = 30
      TabOrder = 0
    end
  end
  object Edit1: TEdit
    Left = 4
    Top = 60
    TabOrder = 1
  end
end
