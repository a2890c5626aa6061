/*
 * Tells no connection apart from a carrier or local one.
 */
#pragma once

namespace rw {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

}  // namespace rw
