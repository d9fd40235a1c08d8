object FuzzForm: TFuzzForm
  Caption = 'Œ '
  object Vitrel: TVitrel
  end
end
