/*
 * Writes to the Android log, passing the length because a string_view need not be null-terminated.
 */
#include <android/log.h>

#include "ShellLog.h"

namespace shell {

void logLine(LogLevel level, std::string_view line) {
    __android_log_print(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "grimby", "%.*s",
                        int(line.size()), line.data());
}

}  // namespace shell
