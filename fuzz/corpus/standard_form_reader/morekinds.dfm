object MoreForm: TForm
  Left = 0
  Top = 0
  Caption = 'Settings'
  ClientHeight = 200
  ClientWidth = 300
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  Position = poWorkAreaCenter
  TextHeight = 13
  LCLVersion = '3.0.0.3'
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    MaxLength = 20
    PasswordChar = '*'
    TabOrder = 0
    Text = 'secret'
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 36
    Width = 97
    Height = 17
    Caption = 'Remember'
    Checked = True
    State = cbChecked
    TabOrder = 1
  end
  object ComboBox1: TComboBox
    Left = 8
    Top = 60
    Width = 145
    Height = 21
    Items.Strings = (
      'Small'
      'Large')
    ItemIndex = 1
    Style = csDropDownList
    TabOrder = 2
    Text = 'Large'
  end
  object PageControl1: TPageControl
    Left = 160
    Top = 8
    Width = 130
    Height = 100
    ActivePage = TabSheet2
    TabOrder = 3
    object TabSheet1: TTabSheet
      Caption = 'One'
    end
    object TabSheet2: TTabSheet
      Caption = 'Two'
      TabVisible = False
    end
  end
  object Splitter1: TSplitter
    Left = 0
    Top = 0
    Width = 3
    Height = 181
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 181
    Width = 300
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 80
      end
      item
        Bevel = pbNone
      end>
    SizeGrip = False
  end
end
