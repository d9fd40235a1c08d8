# cmake -DOUT=file.cpp -DFORMS="a.dfm;b.dfm" -P EmbedForms.cmake
# Writes each form file as a byte vector named after the file.
set(text "// Generated from src/design/forms; do not edit.\n#include <cstdint>\n#include <vector>\n\nnamespace vitrel::editor_forms {\n")
foreach(form IN LISTS FORMS)
  get_filename_component(name ${form} NAME_WE)
  file(READ ${form} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "extern const std::vector<uint8_t> ${name};\nconst std::vector<uint8_t> ${name}{${bytes}};\n")
endforeach()
string(APPEND text "}  // namespace vitrel::editor_forms\n")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
