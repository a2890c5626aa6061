// The scene of a level file: the runway's dressing along each leg, the star, cameras,
// pools, crowd, pick-ups, slabs, rolls, press and stage, as prefab references with
// overrides (assets/Resources/Runway, Carpet), so the scene stays small and the prefabs
// keep the objects' hierarchy.
// Depends on: LevelFile, nlohmann/json. Does not: check the level (LevelLint).
#pragma once
#include <nlohmann/json.hpp>

#include "level/LevelFile.h"

/// The scene file's JSON ({"objects": [...]}) for `level`.
nlohmann::ordered_json BuildLevelScene(const Level& level);
/// The scene as file text: one line per object, a group's children one per line below it.
std::string LevelSceneText(const nlohmann::ordered_json& scene);
