// The imaging unit BitmapImages32: the 32-bit bitmap, its raster operations,
// the platform probe, the monitor work area, the system log and the value
// classes.
#pragma once

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "imaging/FixedStreamAdapter.h"
#include "imaging/ImagingEvents.h"
#include "imaging/ImagingStyles.h"
#include "imaging/Log.h"
#include "imaging/MonitorWorkArea.h"
#include "imaging/PlatformProbe.h"
#include "imaging/ValueClasses.h"

// The image list, transformation chains, text, image files and alpha curves.
#include "imaging/AlphaCurves.h"
#include "imaging/ImageFiles.h"
#include "imaging/ImageList.h"
#include "imaging/TextDrawing.h"
#include "imaging/Transform32.h"
