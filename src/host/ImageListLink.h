// Moving an image-list link, as the host and every layer control do when
// their Images property changes.
#pragma once

namespace vitrel {

class TBitmaps32List;
class TChangeLink;
class TComponent;

// Takes Link off the list it is registered with and registers it with Value
// (nil: with none), asking Value to tell Listener when it goes. The link, not
// a stored pointer, says where it is registered: a list being destroyed has
// released it already and must not be called.
void LinkImageList(TChangeLink& Link, TBitmaps32List* Value, TComponent* Listener);

}  // namespace vitrel
