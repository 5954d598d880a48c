#pragma once
// Where the game finds its back end: the `--services` address, or else the "services" key of
// "settings.json" in the data folder, or else none.

#include <string>

namespace Zibber::App {

// `commandLine` when set; otherwise the settings file's "services" text (a file that is not a
// JSON object with a text under that key is said once on standard error and ignored); else "".
std::string ServicesUrl(const std::string& commandLine);

} // namespace Zibber::App
