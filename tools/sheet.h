// The contact sheet: every picture as a player sees it, to judge at a glance.
#pragma once

#include <string>
#include <vector>

#include "paint.h"

namespace gfx {

// Each strip of the item table drawn as the game draws it (decoded from its
// BMP bytes, both cells at half size times the starting zoom on the floor of
// a selected room; the portrait unscaled on the panel) with its hover label
// below, written as a PNG. False when the file cannot be written.
bool write_sheet(const std::vector<Strip>& strips, const std::string& path);

// Compressed PNG of 0x00RRGGBB pixels (8-bit RGB), rows top-down.
std::vector<uint8_t> encode_png_rgb(const uint32_t* rgb, int w, int h);

}  // namespace gfx
