// Whether a level file makes a level that can be played: the runway's corners are right
// angles and its legs longer than their arcs, the scene has the objects the star needs,
// every fan can be reached from its side or back by some line of the star, every
// pick-up lies on the carpet, and the star's formations hold every friendly fan.
// Depends on: LevelFile, LevelScene, the packaged prefabs (for the star's steering range,
// her formation slots and the stage point). Does not: play the level.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelFile.h"

/// One line per problem, "<file>: <object>: <field>: <what>"; empty when the level is
/// playable. `assets` is the packaged data folder holding Resources/.
std::vector<std::string> CheckLevel(const Level& level, const std::filesystem::path& assets);
