/*
 * Logs each action identifier it receives at error level and does nothing else with it.
 */
#include "analytics/LocalNotify.h"

#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(LocalNotify, Behaviour, f) {}

void LocalNotify::OnAction(const std::string& identifier) { Log::Error("Got action " + identifier); }
