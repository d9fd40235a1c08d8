// The tool bar pictures of the transformation editor, drawn rather than
// stored: 0 add (with its drop-down mark), 1 delete, 2 up, 3 down.
#pragma once

namespace vitrel {

class TCustomImageList;

// Makes the list 16 x 16 and appends the four pictures.
void AddToolGlyphs(TCustomImageList* List);

}  // namespace vitrel
