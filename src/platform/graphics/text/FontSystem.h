// The process's one font collection and font map (fontconfig behind Pango).
// Private to the text library; callers stay on the GUI thread.
#pragma once

#include <string>

struct _PangoFontMap;

namespace vitrel {

// The family name as the collection spells it; exact is false when name is
// unknown and the generic family of its kind (sans-serif by default) is used.
std::string ResolveFontFamily(const std::string& name, bool& exact);

// The shared cairo font map bound to the private font configuration.
_PangoFontMap* SharedFontMap();

}  // namespace vitrel
