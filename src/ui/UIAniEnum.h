#pragma once

// What a panel animation entry animates.
enum class UIAniEnum : int { Move = 0, MoveX = 1, MoveY = 2, Rotate = 3, Scale = 4, Alpha = 5 };
