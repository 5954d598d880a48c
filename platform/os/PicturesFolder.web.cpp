// The page has no pictures folder the player can reach: its files live in the tab's memory and
// would go with it, so a picture "saved" there is not saved. No folder: saving says it failed.
#include "platform/os/OsBridge.h"

namespace Platform {

std::filesystem::path OsBridge::PicturesFolder() { return {}; }

} // namespace Platform
