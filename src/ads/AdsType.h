#pragma once

// Ad kinds.
enum class AdsType : int { Banner = 1, Inter = 2, Video = 3 };

// The name used in store keys ("Banner", "Inter", "Video").
const char* AdsTypeName(AdsType type);
