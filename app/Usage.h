#pragma once
// What `grimby --help` and `grimby play --help` print: every option each command takes, from
// one table, so the help cannot fall behind the parsers.
#include <string>
#include <vector>

namespace app {

struct OptionHelp {
    const char* name;   // "--channel"
    const char* value;  // "N", or "" for a switch
    const char* what;
};

// Options that `play` and `sim` share (read by parseOptions).
const std::vector<OptionHelp>& sharedOptions();
// Options only `play` takes (read by runPlay).
const std::vector<OptionHelp>& playOptions();

// The whole help: both commands and every option.
std::string usageText();
// `play` alone: its own options, then the shared ones.
std::string playUsageText();
// `sim` alone.
std::string simUsageText();

}  // namespace app
