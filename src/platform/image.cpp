// Placeholder picture code until the real loader and drawing land.
#include "platform/platform.h"

namespace plat {

void set_mask_color(int, int, int) {}

std::unique_ptr<Image> decode_image(const void*, size_t, int, int, int, std::string* error) {
  if (error) *error = "picture loading is not built yet";
  return nullptr;
}

std::unique_ptr<Image> load_image(const std::string& path, int, int, int, std::string* error) {
  if (error) *error = path + ": picture loading is not built yet";
  return nullptr;
}

std::unique_ptr<Image> load_image(const std::string& path, std::string* error) {
  return load_image(path, 0, 0, 0, error);
}

void Canvas::image(const Image&, float, float, int) {}

}  // namespace plat
