// The unit Vitrelreg32: the package the builder loads for Vitrel's
// components, with its property editors, component editor and editor
// windows.
#pragma once

#include "design/Bitmap32ListEditor.h"
#include "design/Bitmaps32ListIndexProperty.h"
#include "design/EditorFormResources.h"
#include "design/EditorMessage.h"
#include "design/FBitmap32Test.h"
#include "design/FormBitmap32Collection.h"
#include "design/FormTransformCollection.h"
#include "design/Register.h"
#include "design/Transform32ListEditor.h"
#include "design/VitrelComponentEditor.h"
