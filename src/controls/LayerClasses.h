// The classes a skin's form file names: the host, the image list and every
// published layer control. Registering them explicitly is what lets a
// program read skins whatever parts of the library it otherwise refers to
// (a static library leaves out files nothing names).
#pragma once

namespace vitrel {

void RegisterLayerClasses();

}  // namespace vitrel
