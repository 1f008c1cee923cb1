#pragma once
// Where the shell's log lines and the engine's go: the platform log under the tag "grimby" on a
// phone, standard error in the desktop build of the library.
#include <string_view>

namespace shell {

enum class LogLevel { Info, Error };

void logLine(LogLevel level, std::string_view line);

}  // namespace shell
