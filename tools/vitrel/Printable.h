// Text from a form file (names, class names, values, and reader messages that
// quote them) on its way to a terminal: a name holding escape sequences must
// not move the cursor, recolour or retitle the terminal, or fake lines.
#pragma once

#include <string>

namespace vitrel::tool {

// Control characters (C0, DEL, the C1 range) and bytes that are not UTF-8
// written as \xNN; a backslash as \\. Everything else is kept.
std::string Printable(const std::string& Text);

// The same, keeping line breaks: for this program's own messages of several
// lines.
std::string PrintableLines(const std::string& Text);

}  // namespace vitrel::tool
