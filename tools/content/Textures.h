#pragma once
#include <cstdint>
#include <vector>

#include "tools/content/ContentGenerator.h"
#include "tools/content/Raster.h"

namespace tools {
void addWorldTextures(std::vector<GeneratedFile>& out);
void addInterfaceTextures(std::vector<GeneratedFile>& out);
void addChineseTextures(std::vector<GeneratedFile>& out);  // after the interface pictures
void addHouseTextures(std::vector<GeneratedFile>& out);    // furniture and the rooms' own surfaces
// The logo's blood-block lettering for any set of lit cells (centres, `cell` pixels square);
// `top` is where the lettering starts (it darkens below); cells below `dripFrom` may drip. 512 × 256.
Image titleInBlood(const std::vector<Vec>& cells, double cell, double top, double dripFrom, std::uint32_t seed);
} // namespace tools
