/*
 * Binds the callback at keyFrame, which EventExtension::SetTarget fills in beforehand.
 */
#include "services/EventConfig_B.h"

EventConfig_B* EventConfig_B::OnProcess(ClipEventCallback callback) {
  if (!a_Event) return nullptr;
  ConfigEvent(keyFrame, std::move(callback));
  return this;
}
