object ExtrasForm: TForm
  Left = 0
  Top = 0
  Caption = 'Extras'
  ClientHeight = 240
  ClientWidth = 320
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Menu = MainMenu1
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 150
    Height = 70
    Caption = 'Size'
    TabOrder = 0
    object RadioButton1: TRadioButton
      Left = 8
      Top = 20
      Width = 113
      Height = 17
      Caption = 'Small'
      TabOrder = 0
    end
    object RadioButton2: TRadioButton
      Left = 8
      Top = 40
      Width = 113
      Height = 17
      Caption = 'Large'
      Checked = True
      TabOrder = 1
      TabStop = True
    end
  end
  object Shape1: TShape
    Left = 170
    Top = 8
    Width = 40
    Height = 40
    Brush.Color = clYellow
    Shape = stCircle
  end
  object PaintBox1: TPaintBox
    Left = 220
    Top = 8
    Width = 40
    Height = 40
  end
  object StaticText1: TStaticText
    Left = 8
    Top = 90
    Width = 60
    Height = 17
    BorderStyle = sbsSunken
    Caption = 'Static'
    TabOrder = 1
  end
  object TrackBar1: TTrackBar
    Left = 8
    Top = 110
    Width = 150
    Height = 45
    Max = 20
    Position = 5
    TabOrder = 2
  end
  object ProgressBar1: TProgressBar
    Left = 8
    Top = 160
    Width = 150
    Height = 17
    Position = 40
    TabOrder = 3
  end
  object MainMenu1: TMainMenu
    Left = 280
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
    end
  end
  object Timer1: TTimer
    Interval = 250
    Left = 280
    Top = 40
  end
end
