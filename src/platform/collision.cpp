// Placeholder collision layers until the real ones land.
#include "platform/platform.h"

namespace plat {

struct CollisionLayers::Layer {};

CollisionLayers::CollisionLayers(int width, int height) : w_(width), h_(height) {}
CollisionLayers::~CollisionLayers() = default;
void CollisionLayers::clear() {}
void CollisionLayers::write(int, const Image&, int, float, float, float, float) {}
bool CollisionLayers::test(int, const Image&, int, float, float, float, float) const {
  return false;
}

}  // namespace plat
