// The balance table from one-level runs' reports.
#include <gtest/gtest.h>

#include "devtools/BalanceTable.h"

namespace {

nlohmann::json Report(const char* player, const char* scene, int index, const char* outcome, int charm, int mul,
                      const char* coins, double time, int joined, int won, int lost, int good, int bad) {
  // nlohmann reads a braced list of string-first pairs as an object and other lists as arrays, so
  // "levels" becomes an array of two objects. Changing the brace depth changes the JSON's shape.
  return {{"autoplay", {{"player", player}}},
          {"log", {{"error", 0}, {"exception", 0}}},
          {"levels",
           {{{"scene", scene}, {"buildIndex", index}, {"outcome", outcome}, {"charm", charm}, {"multiplier", mul},
             {"coins", coins}, {"time", time},
             {"fans", {{"joined", joined}, {"won", won}, {"lost", lost}}},
             {"pickups", {{"good", good}, {"bad", bad}}}},
            // the next level the run went on to is not counted
            {{"scene", "Other"}, {"buildIndex", index + 1}, {"outcome", "playing"}}}}};
}

TEST(BalanceTable, OneRowPerPlayerKindWithRandomPlayersAsWinsAndMeans) {
  BalanceTable table;
  std::string why;
  // The reports go in out of order, Level02 before Level01 and a random player first, so the order
  // checked below must come from the table itself.
  ASSERT_TRUE(table.Add(Report("random:2", "Level02", 2, "lost", -3, 0, "0", 13.0, 0, 0, 2, 2, 2), why));
  ASSERT_TRUE(table.Add(Report("bot", "Level01", 1, "won", 76, 7, "532", 17.76, 5, 3, 0, 10, 1), why));
  ASSERT_TRUE(table.Add(Report("hold", "Level01", 1, "won", 35, 3, "105", 14.8, 0, 0, 0, 5, 0), why));
  ASSERT_TRUE(table.Add(Report("random:1", "Level02", 2, "won", 55, 5, "275", 19.0, 1, 1, 0, 7, 0), why));
  const std::string md = table.Markdown();
  // Levels in build order, the bot first.
  const size_t level1 = md.find("## Level01 (build index 1)"), level2 = md.find("## Level02 (build index 2)");
  ASSERT_NE(level1, std::string::npos);
  ASSERT_NE(level2, std::string::npos);
  EXPECT_LT(level1, level2);
  EXPECT_EQ(md.find("Other"), std::string::npos);
  // Fans read joined / won / lost and pick-ups good / bad. The time 17.76 is rounded to one
  // decimal, 17.8.
  EXPECT_NE(md.find("| bot | won | 76 | 7 | 532 | 17.8 | 5 / 3 / 0 | 10 / 1 |"), std::string::npos) << md;
  EXPECT_NE(md.find("| hold | won | 35 | 3 | 105 | 14.8 | 0 / 0 / 0 | 5 / 0 |"), std::string::npos) << md;
  // Both seeds share one row of means: charm (-3 + 55) / 2 = 26.0, multiplier (0 + 5) / 2 = 2.5,
  // coins (0 + 275) / 2 = 137.5 shown as 138, and time (13 + 19) / 2 = 16.0. The outcome becomes a
  // count of wins.
  EXPECT_NE(md.find("| random (2 seeds) | 1 of 2 won | 26.0 | 2.5 | 138 | 16.0 | 0.5 / 0.5 / 1.0 | 4.5 / 1.0 |"),
            std::string::npos)
      << md;
}

TEST(BalanceTable, AReportWithoutAPlayedLevelIsLeftOutWithAReason) {
  BalanceTable table;
  std::string why;
  EXPECT_FALSE(table.Add(nlohmann::json{{"levels", nlohmann::json::array()}}, why));
  EXPECT_EQ(why, "no level was played");
  // A report with no "levels" key at all is refused as well, without an exception.
  EXPECT_FALSE(table.Add(nlohmann::json::object(), why));
}

}  // namespace
