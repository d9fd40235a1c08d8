object FuzzForm: TFuzzForm
  ClientWidth = 40000
  ClientHeight = 30
end
