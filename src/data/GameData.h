#pragma once
#include "toolkit/NumberParse.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/BigInteger.h"

// The player's progress and settings, written through to the key-value store the moment
// they change. Static only.
class GameData {
 public:
  static inline std::string key_checkindata = "key_checkindata";
  static inline std::string key_checkednext = "key_checkednext";
  static inline int checkTotalDays = 15;

  static inline int language = 0;
  static inline int isSound = 0;  // stored switched-off flags: 1 = off
  static inline int isMusic = 0;
  static inline int isVibrate = 0;
  static inline BigInteger coinCount = 0;
  static inline int level = 0;
  static inline int rewardLevel = 0;
  static inline int powerLevel = 0;
  static inline int rewardCoinLevel = 0;
  // Told 1 when the sound-effects switch changes, 2 when the music switch changes.
  static inline std::vector<std::function<void(int)>> UpdateSound;
  static inline std::string lastPlayTimeString = "0";

  // Start-up, once the tables have loaded.
  static void OnInitData();
  static void ReadLanguage();
  static void SetRegistTime();
  static void SetActiveDay();
  static void OnInit();

  // Settings: the getters read the store every time.
  static int LanguageVal();
  static void SetLanguageVal(int value);
  static bool IsSound();
  static void SetIsSound(bool on);
  static bool IsMusic();
  static void SetIsMusic(bool on);
  static bool IsVibrate();
  static void SetIsVibrate(bool on);

  // Coins and levels.
  static const BigInteger& CoinCount();
  static void UpdateCoin(const BigInteger& amount);
  static void UpgradeLevel();
  static void UpgradePowerLevel() { powerLevel = NumberParse::Next(powerLevel); }
  static void UpgradeRewardCoinLevel() { rewardCoinLevel = NumberParse::Next(rewardCoinLevel); }
  static int RewardLevel() { return rewardLevel; }
  static int PowerLevel() { return powerLevel; }
  static int RewardCoinLevel() { return rewardCoinLevel; }

  // Daily records.
  static int64_t GetRegistTime();
  static int GetActiveDay();
  // Which day of play today is: 1 on the first day (the active-days record counts the
  // days after it), also before the record exists.
  static int PlayDay();
  static void SetTodayCount();
  static int GetTodayCount();
  static std::string GetCompleteData();
  static std::string GetLevelData();
  static void AddFailedCount();
  static int GetFailedCount();
  static void SetLastPlayTime(const std::string& time);
  static std::string LastPlayTimeString();

  // The 15-day check-in.
  static bool HasChecked();
  static bool HasCheckedComplete();
  static int GetCheckCount();
  static int AddReward(int activeday, bool isdouble);
  static int CheckedToday(bool isdouble);
  static int CheckedNextDay();
  static bool HasCheckedNext();

 private:
  static void InvokeUpdateSound(int which);
  static int Days();
};
