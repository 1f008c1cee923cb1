#pragma once
// The persistent-data folder named by --data: made when missing, refused when the name is
// taken by something that is not a folder, so a typo costs nothing.
#include <string>

namespace app {

// False with the reason in error when dir is not, and cannot be made, a folder.
bool prepareDataFolder(const std::string& dir, std::string& error);

}  // namespace app
