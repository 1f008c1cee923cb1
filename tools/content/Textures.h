#pragma once
#include "tools/content/ContentGenerator.h"

namespace tools {
void addWorldTextures(std::vector<GeneratedFile>& out);
void addInterfaceTextures(std::vector<GeneratedFile>& out);
void addChineseTextures(std::vector<GeneratedFile>& out);  // after the interface pictures
void addHouseTextures(std::vector<GeneratedFile>& out);    // furniture and the rooms' own surfaces
} // namespace tools
