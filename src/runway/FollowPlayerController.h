#pragma once
#include "runway/PlayerBase.h"

// A star-like character that only finds its animator.
class FollowPlayerController : public PlayerBase {};
