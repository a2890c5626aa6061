#pragma once

// How the steering part applies a move.
enum class PlayerMoveMethod { SetPos = 0, Translate = 1, Lerp = 2, Slerp = 3, MoveTowards = 4, SmoothDamp = 5, None = 6 };
