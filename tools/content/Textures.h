#pragma once
#include "tools/content/ContentGenerator.h"

namespace tools {
void addWorldTextures(std::vector<GeneratedFile>& out);
void addInterfaceTextures(std::vector<GeneratedFile>& out);
} // namespace tools
