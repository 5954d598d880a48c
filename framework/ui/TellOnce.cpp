#include "framework/ui/TellOnce.h"

#include <cstdio>
#include <set>

namespace Tolvan {

void TellOnce(const std::string& message) {
    static std::set<std::string> told; // main thread only, like the UI
    if (told.insert(message).second)
        std::fprintf(stderr, "zibber: %s\n", message.c_str());
}

} // namespace Tolvan
