#pragma once
// Fonts are shared with the 3D text; the canvas uses the same asset type.
#include "platform/render/Font.h"
