#pragma once

// The MusicData ids of the game's own sounds and the moments they belong to.
namespace GameSounds {
inline constexpr const char* kMusic = "1";       // looping, from the end of start-up
inline constexpr const char* kTap = "2";         // an interface button pressed
inline constexpr const char* kPickupGood = "3";  // a pick-up of positive value
inline constexpr const char* kPickupBad = "4";   // a pick-up of zero or negative value
inline constexpr const char* kFanWin = "5";      // the star wins a confrontation or a fan joins
inline constexpr const char* kFanLose = "6";     // a fan wins a confrontation
inline constexpr const char* kCoin = "7";        // a flying coin arrives
inline constexpr const char* kWin = "8";         // the result panel opens
inline constexpr const char* kLose = "9";        // the lose panel opens
inline constexpr const char* kFlash = "10";      // a reporter's camera flashes
}  // namespace GameSounds
