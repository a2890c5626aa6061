#pragma once

// Once: plays to its end value and holds up its step; Loop: plays there and back.
enum class AniLoopType : int { Once = 0, Loop = 1 };
