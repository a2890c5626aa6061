/*
 * Hands the four developer plug-ins to the platform by type; none of them is created or called
 * directly here.
 */
#include "devtools/DevTools.h"

#include "devtools/InputRecorder.h"
#include "devtools/LevelAutoplay.h"
#include "devtools/LevelReport.h"
#include "devtools/LevelSelect.h"

void DevTools::Register() {
  rw::AppPlugin::Register<LevelSelect>();
  rw::AppPlugin::Register<LevelReport>();
  rw::AppPlugin::Register<InputRecorder>();
  rw::AppPlugin::Register<LevelAutoplay>();
}
