/*
 * Lays out a grid of square blocks and cuts clip shapes out of them with Clipper polygon
 * differences. Awake checks the set-up, builds the blocks through Initialize and adds the trigger
 * box by which a clipper notices the slab. ExecuteClip narrows the grid to the cells under the
 * clip's bounds, asks the clip about each of these, and replaces a block's polygons with what the
 * difference leaves, so cuts add up. The tolerance and bounds in BlockSimplification are static
 * and shared, so they are set again before geometry is rebuilt. Clip coordinates are in the slab's
 * local x-y plane, in world-sized units that become integers for Clipper.
 */
#include "carpet/NewDestructibleTerrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "carpet/BlockSimplification.h"
#include "carpet/PathStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

RW_COMPONENT(NewDestructibleTerrain, Behaviour, f) {
  f.Field("material", &NewDestructibleTerrain::material);
  f.Field("blockSize", &NewDestructibleTerrain::blockSize);
  f.Field("simplifyEpsilonPercent", &NewDestructibleTerrain::simplifyEpsilonPercent);
  f.Field("resolutionX", &NewDestructibleTerrain::resolutionX);
  f.Field("resolutionY", &NewDestructibleTerrain::resolutionY);
  f.Field("depth", &NewDestructibleTerrain::depth);
}

namespace {
// More blocks than any level lays out; a larger grid is refused rather than allocated.
constexpr int64_t kMaxBlocks = 1 << 20;
}  // namespace

void NewDestructibleTerrain::UpdateEpsilon() {
  // Held to one block in floating point before the conversion: a larger tolerance means
  // nothing more, and a level's huge or non-finite value must not reach the cast.
  const double e = double(simplifyEpsilonPercent) / 100.0 * blockSize * IClip::float2int64;
  // With blockSize 1, 50 percent gives 50000 integer units, and 200 percent is held to 100000.
  // Zero, negative and NaN values fail the comparison and give 0.
  BlockSimplification::epsilon =
      e > 0 ? static_cast<int64_t>(std::min(e, double(blockSize) * IClip::float2int64)) : 0;
}

void NewDestructibleTerrain::Awake() {
  // The block count is multiplied in 64 bits, so two large resolutions cannot overflow before the
  // comparison. A NaN blockSize fails the first test.
  const bool fits = blockSize > 0 && resolutionX >= 1 && resolutionY >= 1 &&
                    int64_t{resolutionX} * resolutionY <= kMaxBlocks &&
                    double(blockSize) * std::max(resolutionX, resolutionY) <= IClip::kMaxCoordinate;
  if (!fits) {
    Log::Error("NewDestructibleTerrain '" + transform()->Path() + "': blockSize " +
               std::to_string(blockSize) + " and resolution " + std::to_string(resolutionX) + "x" +
               std::to_string(resolutionY) + " make no slab");
    // Leaves blocks empty, which ExecuteClip takes as nothing to cut; it therefore does not divide
    // by a bad blockSize.
    return;
  }
  UpdateEpsilon();
  width = blockSize * resolutionX;
  height = blockSize * resolutionY;
  blockSizeScaled = static_cast<int64_t>(double(blockSize) * IClip::float2int64);
  Initialize();
  transform()->SetLocalPosition({0, 1, 0});
  // The blocks are built in the local x-y plane, and the quarter turn about x lays that plane
  // flat.
  transform()->SetLocalEulerAngles({90, 0, 0});
  if (Transform* parent = transform()->parent())
    if (Transform* preview = parent->Find("prewCube")) Destroy(preview->gameObject());
  // The box sits on the slab's own object because PlayerRuntimeCircleClipper looks for the terrain
  // component on the collider it is given. As a trigger it reports contact without blocking
  // movement.
  BoxCollider* box = gameObject()->AddComponent<BoxCollider>();
  box->isTrigger = true;
  // Together with the size below, this stretches the box two units past the slab on the low y side
  // and ends it flush on the high side. For height 10 the centre is 4 and the size 12, so it
  // covers y from -2 to 10.
  box->center = {width / 2, height / 2 - 1, 0.5f};
  box->size = {width, height + 2, 1};
}

void NewDestructibleTerrain::Initialize() {
  blocks.assign(static_cast<size_t>(resolutionX) * resolutionY, nullptr);
  const int64_t S = blockSizeScaled;
  for (int x = 0; x < resolutionX; ++x)
    for (int y = 0; y < resolutionY; ++y) {
      // The corners are in slab coordinates, not relative to the block: with S = 100000, block (3,
      // 2) starts at (300000, 200000).
      Paths shape{{IntPoint(x * S, (y + 1) * S), IntPoint(x * S, y * S), IntPoint((x + 1) * S, y * S),
                   IntPoint((x + 1) * S, (y + 1) * S)}};
      DestructibleBlock* block = CreateBlock();
      // Row by row along x: with resolutionX 10, block (3, 2) is at index 23. ExecuteClip uses the
      // same formula, so the two must change together.
      blocks[x + y * resolutionX] = block;
      // Must come before the geometry update, since the shared bounds still hold the previous
      // block's values.
      UpdateBlockBounds(x, y);
      block->UpdateGeometryWithMoreVertices(shape, width, height, depth);
    }
}

DestructibleBlock* NewDestructibleTerrain::CreateBlock() {
  GameObject* go = World::Current().CreateGameObject("DestructableBlock");
  go->transform()->SetParent(transform(), false);
  // Blocks share the slab's origin, because their polygons already contain the grid offset.
  go->transform()->SetLocalPosition(Vector3::zero());
  auto* block = go->AddComponent<DestructibleBlock>();
  block->SetMaterial(material);
  return block;
}

// Sets the shared bounds to this block's cell, pushed one block outwards where the cell lies on
// the rim. The slab's outer edges therefore do not fall on a bound, while edges between
// neighbouring blocks do. With resolutionX 10, x = 4 gives 4 to 5, x = 0 gives -1 to 1 and x = 9
// gives 9 to 11, each times S.
void NewDestructibleTerrain::UpdateBlockBounds(int x, int y) {
  const int64_t S = blockSizeScaled;
  int64_t lx = x == 0 ? -1 : x;
  int64_t ly = y == 0 ? -1 : y;
  int64_t ux = x + 1 == resolutionX ? resolutionX + 1 : x + 1;
  int64_t uy = y + 1 == resolutionY ? resolutionY + 1 : y + 1;
  BlockSimplification::lower = IntPoint(lx * S, ly * S);
  BlockSimplification::upper = IntPoint(ux * S, uy * S);
}

void NewDestructibleTerrain::ExecuteClip(IClip* clip, const std::function<void()>& clipperAction) {
  if (!clip) {
    Log::Error("NewDestructibleTerrain '" + transform()->Path() + "': ExecuteClip without a clip");
    return;
  }
  if (blocks.empty()) return;
  // Another slab may have left its own tolerance in the shared value, so this one's is worked out
  // again.
  UpdateEpsilon();
  const Path& vertices = clip->GetVertices();
  if (vertices.size() < 3) {
    Log::Error("NewDestructibleTerrain '" + transform()->Path() + "': the clip outline has " +
               std::to_string(vertices.size()) + " points; nothing is cut");
    return;
  }
  const ClipBounds B = clip->GetBounds();
  for (float v : {B.lowerPoint.x, B.lowerPoint.y, B.upperPoint.x, B.upperPoint.y})
    if (!std::isfinite(v)) {
      Log::Error("NewDestructibleTerrain '" + transform()->Path() + "': the clip's bounds (" +
                 std::to_string(B.lowerPoint.x) + ", " + std::to_string(B.lowerPoint.y) + ") to (" +
                 std::to_string(B.upperPoint.x) + ", " + std::to_string(B.upperPoint.y) +
                 ") are not finite; nothing is cut");
      return;
    }
  // Rounded down rather than towards zero, so bounds that end just below the grid's
  // origin (between -blockSize and 0) reach no block either. Held to just outside the
  // grid in floating point, so far bounds still reach the blocks at the grid's edge.
  auto cell = [&](float v) {
    const double c = std::floor(double(v) / blockSize);
    return static_cast<int>(std::clamp(c, -1.0, double(std::max(resolutionX, resolutionY))));
  };
  // Cells on both ends are included: with blockSize 1, bounds from 3.4 to 5.2 visit cells 3 to 5.
  // The early returns drop bounds that lie wholly off one side of the grid.
  int x0 = std::max(0, cell(B.lowerPoint.x));
  if (x0 > resolutionX - 1) return;
  int y0 = std::max(0, cell(B.lowerPoint.y));
  if (y0 > resolutionY - 1) return;
  int x1 = std::min(resolutionX - 1, cell(B.upperPoint.x));
  if (x1 < 0) return;
  int y1 = std::min(resolutionY - 1, cell(B.upperPoint.y));
  if (y1 < 0) return;

  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      Vector2 p((x + 0.5f) * blockSize, (y + 0.5f) * blockSize);
      // The bounds of a slanting capsule cover blocks it does not reach; this skips them before
      // the costlier polygon difference.
      if (!clip->CheckBlockOverlapping(p, blockSize)) continue;
      DestructibleBlock* block = blocks[x + y * resolutionX].get();
      if (!block) continue;
      // Clipper keeps added paths until cleared, so without this the previous block's polygons
      // would join this cut.
      clipper_.Clear();
      clipper_.AddPaths(block->Polygons(), ClipperLib::ptSubject, true);
      clipper_.AddPath(vertices, ClipperLib::ptClip, true);
      // The tree keeps holes apart from outer rings, so a cut inside a block stays open.
      clipper_.Execute(ClipperLib::ctDifference, tree_, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      // The tree's rings in Clipper's own PolyTreeToPaths order (depth first), copied into
      // paths that keep their storage from cut to cut.
      PathStore::Truncate(result_, 0, spare_);
      for (const ClipperLib::PolyNode* n = tree_.GetFirst(); n; n = n->GetNext())
        if (!n->Contour.empty()) PathStore::Add(result_, spare_) = n->Contour;
      UpdateBlockBounds(x, y);
      // When the clip covers the whole block, the result is empty and the block is updated with no
      // polygons.
      block->UpdateGeometryWithMoreVertices(result_, width, height, depth);
      if (clipperAction) clipperAction();
    }
}

Vector2 NewDestructibleTerrain::GetPositionOffset() const {
  Vector3 p = transform()->position();
  return {p.x, p.z};
}

void NewDestructibleTerrain::EditorInit() {
  Transform* parent = transform()->parent();
  if (!parent) return;
  Transform* cube = parent->Find("prewCube");
  if (!cube) {
    GameObject* go = World::Current().CreateGameObject("prewCube");
    go->AddComponent<MeshFilter>()->primitive = "Cube";
    go->AddComponent<MeshRenderer>();
    cube = go->transform();
    cube->SetParent(parent, false);
  }
  if (auto* r = cube->gameObject()->GetComponent<MeshRenderer>()) r->SetSharedMaterial(material);
  // The cube sits in the parent's space, which lacks the slab's quarter turn, so the slab's y
  // extent becomes z here. Moving it by half its scale puts a corner of a centred unit cube at the
  // parent's origin: a 10 by 10 grid of size 1 gives a centre of (5, 0.5, 5).
  Vector3 scale(blockSize * resolutionX, 1, blockSize * resolutionY);
  cube->SetLocalScale(scale);
  cube->SetLocalPosition({scale.x / 2, 0.5f, scale.z / 2});
}
