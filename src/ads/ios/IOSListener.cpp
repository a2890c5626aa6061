/*
 * Setup finds or creates the object that delivers queued callbacks.
 */
#include "ads/ios/IOSListener.h"

namespace QXiOSSDK {

void IOSListener::Setup() { QXiOSSDKSynchronizationContext::Instance(); }

}  // namespace QXiOSSDK
