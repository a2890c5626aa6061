// BalanceTable: the balance run's summary. It reads run reports of one-level runs
// (--level N --autoplay=PLAYER --report FILE) and writes, per level, one Markdown table
// row per kind of player: the bot, the hold and the random players (wins out of their
// runs and means).
// Depends on: the run report's JSON (its "levels" records and the "autoplay" section).
// Does not: run the game (scripts/balance does, one process per play).
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class BalanceTable {
 public:
  /// Adds one run's report. False (with `why` set) when it holds no played level.
  bool Add(const nlohmann::json& report, std::string& why);
  /// The tables, a level per section in build order.
  std::string Markdown() const;

 private:
  struct Play {
    bool won = false, finished = false;
    double charm = 0, multiplier = 0, coins = 0, time = 0;
    double joined = 0, won_ = 0, lost = 0, good = 0, bad = 0;
    int errors = 0;  // error and exception log entries of the run
  };
  struct Level {
    std::string name;
    std::map<std::string, std::vector<Play>> plays;  // by kind: "bot", "hold", "random"
  };
  std::map<int, Level> levels_;  // by build index
};
