object FEditorMessage: TFEditorMessage
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Vitrel'
  ClientHeight = 96
  ClientWidth = 320
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  object MessageLabel: TLabel
    Left = 12
    Top = 12
    Width = 3
    Height = 13
  end
  object OkButton: TButton
    Left = 122
    Top = 59
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
  end
end
