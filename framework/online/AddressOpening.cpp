/*
 * Opens an address in two stages, the bridge's own check and then the opening itself, each with
 * its own log line, so the log tells a refusal from a system failure.
 */
#include "framework/online/AddressOpening.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "platform/os/OsBridge.h"

namespace Tolvan {

bool OpenPlayerAddress(std::string_view url, std::string_view caller) {
    if (!Platform::OsBridge::IsOpenableAddress(url)) {
        DebugEmpty::LogErrorFormat("{0} - refused to open the address '{1}'", caller, url);
        return false;
    }
    if (!Platform::OsBridge::OpenAddress(url)) {
        DebugEmpty::LogErrorFormat("{0} - the system did not open '{1}'", caller, url);
        return false;
    }
    return true;
}

} // namespace Tolvan
