object F: TForm
  ClientWidth = 30000
  ClientHeight = 30000
  object Vitrel: TVitrel
  end
end
