object F: TForm
  ClientWidth = 2147483647
  ClientHeight = 2147483647
end
