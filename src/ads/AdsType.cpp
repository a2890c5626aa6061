/*
 * Turns an ad type into text, empty for values outside the enum.
 */
#include "ads/AdsType.h"

const char* AdsTypeName(AdsType type) {
  switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Inter: return "Inter";
    case AdsType::Video: return "Video";
  }
  return "";
}
