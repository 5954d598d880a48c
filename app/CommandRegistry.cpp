#include "app/CommandRegistry.h"

namespace Zibber::App {

std::vector<CommandFactory>& RegisteredCommands() {
    // Function-local so that registrations from other files' static objects find it constructed.
    static std::vector<CommandFactory> factories;
    return factories;
}

} // namespace Zibber::App
