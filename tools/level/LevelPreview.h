// A top-down map of a level for its designer: lawn, the carpet legs with their corners
// and the walked centre line, fans with their watch circles (green friendly, red
// hostile; the grey wedge is the front quadrant they ignore) and charm, pick-ups with
// their values, petal slabs, carpet rolls, reporters, and the stage with its steps.
// Drawn by a small rasteriser into RGBA pixels, labels with SDL2_ttf.
// Depends on: LevelFile, stb_image_write, SDL2_ttf. Does not: render the scene.
#pragma once
#include <filesystem>
#include <string>

#include "level/LevelFile.h"

/// Writes the map of `level` to `png`, `pixelsPerUnit` pixels per world unit, labels in
/// the TrueType font `font`. False, with `error` set, when it cannot.
bool WriteLevelPreview(const Level& level, const std::filesystem::path& png, const std::filesystem::path& font,
                       float pixelsPerUnit, std::string& error);
