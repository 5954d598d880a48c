#pragma once
// Opening an address for the player through the operating-system bridge, which opens only web
// and store addresses; a refused one is logged with the component that asked.

#include <string_view>

namespace Tolvan {

// Whether the address was handed to the system.
bool OpenPlayerAddress(std::string_view url, std::string_view caller);

} // namespace Tolvan
