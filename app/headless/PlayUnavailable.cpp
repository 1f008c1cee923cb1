// `grimby play` of a build without a window (GRIMBY_WINDOW=OFF): a clear refusal instead of a
// missing command, so a script that tries it learns why.
#include <ostream>

#include "app/Play.h"

namespace app {

int runPlay(const Options&, const std::vector<std::string>&, std::ostream& err, const PlayHooks*) {
    err << "grimby play: this build has no window (built with GRIMBY_WINDOW=OFF); use grimby sim\n";
    return 2;
}

}  // namespace app
