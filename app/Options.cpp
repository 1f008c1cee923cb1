/*
 * Walks the words once, left to right, storing shared options and passing play's flags and bare
 * words on in their original order. The first bad word ends the walk, so the options may be partly
 * filled on failure; a repeated option keeps its last value.
 */
#include "app/OptionsParse.h"

#include "engine/core/Text.h"

namespace app {

bool parseOptions(const std::vector<std::string>& args, size_t from, Options& o, std::vector<std::string>& rest,
                  std::string& error) {
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then passes it: with "--seed" at 3, i
        // becomes 4 here and 5 next.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        int n;
        if (a == "--channel" || a == "--language" || a == "--scene" || a == "--seed") {
            // Channel and language may be negative, while "--scene -1" is refused. The order of
            // the tests matters: n is read only once parseInt has succeeded.
            if (!value(v) || !engine::parseInt(v, n) || (a != "--channel" && a != "--language" && n < 0)) {
                // A missing value has already left its reason in error, which this keeps; that
                // relies on the caller passing error in empty.
                if (error.empty()) error = a + ": \"" + v + "\" is not a whole number";
                return false;
            }
            if (a == "--channel") o.channel = n;
            else if (a == "--language") o.language = n;
            else if (a == "--scene") o.scene = n;
            else o.seed = std::uint64_t(n);
        } else if (a == "--region") {
            if (!value(v)) return false;
            if (v == "EN") o.region = 0;
            else if (v == "CN") o.region = 1;
            else if (v == "APP") o.region = 2;
            else {
                error = "--region takes EN, CN or APP";
                return false;
            }
        } else if (a == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--video") {
            if (!value(v)) return false;
            if (v != "complete" && v != "close" && v != "failed") {
                error = "--video takes complete, close or failed";
                return false;
            }
            o.video = v;
        } else if (a == "--profile") {
            o.profile = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--screenshot" || a == "--frames" || a == "--size" || a == "--script" || a == "--gles" || a == "--bot" ||
                   a == "--no-overlay" ||
                   a == "--soak") {
            rest.push_back(a);  // play's own; runPlay reads them (and their values) from rest
            // The value travels with its flag, so "--size 800x600" adds two words. A flag that
            // comes last goes alone, and its missing value is reported by the reader of rest.
            if (a != "--gles" && a != "--bot" && a != "--no-overlay" && i + 1 < args.size()) rest.push_back(args[++i]);
        } else if (a.rfind("--", 0) == 0) {
            // Only a double dash is caught; a word such as "-x" falls through to rest.
            error = "unknown option " + a + " (grimby --help lists them)";
            return false;
        } else {
            rest.push_back(a);
        }
    }
    return true;
}

}  // namespace app
