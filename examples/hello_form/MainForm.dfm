object MainForm: TMainForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Hello, Vitrel'
  ClientHeight = 200
  ClientWidth = 320
  Color = 15790320
  Font.Height = -16
  Font.Name = 'DejaVu Sans'
  OnCreate = FormCreate
  object Badge1: TBadge
    Left = 40
    Top = 50
    Width = 240
    Height = 100
    Caption = 'Click me'
    Color = 13395456
    OnClick = Badge1Click
  end
end
