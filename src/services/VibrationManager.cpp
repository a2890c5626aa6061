/*
 * Forwards a nonzero num to the device only while GameData::IsVibrate() holds.
 */
#include "services/VibrationManager.h"

#include "data/GameData.h"
#include "platform/device/Vibration.h"

void VibrationManager::Vibrate(int num) {
  if (num != 0 && GameData::IsVibrate()) rw::Vibration::Vibrate(num);
}
