#pragma once
#include "platform/canvas/Shadow.h"

namespace rw {

// Shadow copies in the four diagonal directions: an outline around text.
class Outline : public Shadow {
 public:
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace rw
