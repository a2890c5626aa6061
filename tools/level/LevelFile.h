// A level as a designer writes it (assets/Levels/LevelNN.level.json): the runway's corner
// points and what stands along it, each thing placed by its distance along the runway's
// centre line and its offset across it. The scene is made from it (LevelScene), checked
// (LevelLint) and drawn (LevelPreview).
// Depends on: nlohmann/json, the platform's vectors, the runway's path builder.
// Does not: load prefabs or create scene objects.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

// A place on the runway: `along` world units along the authored centre line from the
// start (corners measured at their points), `across` world units to the right of it.
struct LevelSpot {
  float along = 0, across = 0;
};

struct LevelFan {
  std::string name;   // scene object name, "Friend03" or "Fan04"
  std::string entry;  // where it is written, "fans[3]" (a row's copies add " #2")
  LevelSpot at;
  bool friendly = false;
  int charm = 5, gain = 5, loss = 5;  // CharmValue, AddCharmValue, MinusCharmValue
  float radius = 2.4f;                // watch radius, world units
  float yaw = 0;                      // facing, degrees relative to the leg's heading
};

struct LevelPickUp {
  std::string name, entry;
  LevelSpot at;
  int value = 5;
};

struct LevelReporter {
  std::string name, entry;
  LevelSpot at;
  int photo = 1;
};

struct LevelCamera {
  rw::Vector3 position, rotation;  // local to the star's root; rotation in degrees
};

struct Level {
  std::string file;                 // as given, for messages
  std::vector<rw::Vector3> points;  // corner points in walking order (y 0)
  float cornerRadius = 2.5f;        // world units
  int charm = 10, showCharm = 10;
  float speed = 7;                  // top walking speed, units per second
  std::vector<LevelFan> fans;
  std::vector<LevelPickUp> pickups;
  std::vector<std::pair<std::string, float>> slabs, rolls;  // (entry, along)
  std::vector<LevelReporter> reporters;
  std::vector<int> steps{1, 2, 3, 4, 5};  // the stage's labels, lowest step first
  std::optional<LevelCamera> endCamera;

  /// Length of the authored centre line, world units.
  float Length() const;
  /// Index of the leg a distance along falls on (a corner belongs to the leg after it).
  size_t LegAt(float along) const;
  /// Heading of leg `leg` in degrees (0 along +z, 90 along +x).
  float LegYaw(size_t leg) const;
  /// World position of a spot on the authored centre line's legs.
  rw::Vector3 At(LevelSpot spot) const;
  /// The walked polyline: straight legs with rounded corners, as the star walks it.
  std::vector<rw::Vector3> WalkedPath() const;
};

/// Reads a level file (JSON, comments allowed). Every fault is one line in `errors`,
/// "<file>: <object>: <field>: <what>"; none when the file cannot be read or parsed.
std::optional<Level> LoadLevel(const std::filesystem::path& file, std::vector<std::string>& errors);
/// The same from text, `file` naming it in messages.
std::optional<Level> ParseLevel(const std::string& text, const std::string& file,
                                std::vector<std::string>& errors);
