#pragma once
// The page the game runs in, as the game's start-up reads it: the canvas size, the back end's
// address (the page's own origin, which `zibber serve --web` answers) and the query options that
// pick a mode (see WebMain.cpp). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace Zibber::WebPage {

// The folder of the saves, on the browser's IndexedDB.
inline constexpr const char* kDataFolder = "/data";

struct PageOptions {
    int width = 390; // the canvas in CSS pixels at start; it follows the window after
    int height = 844;
    std::string servicesUrl;              // the page's origin when served over http(s), else ""
    std::optional<std::int32_t> seed;     // ?seed=N: the engine's random source
    std::optional<std::uint32_t> simSeed; // ?sim=N: a headless seeded run instead of the game
    int bullets = 0;                      // ?bullets=N: a timed run with N bullets in flight
    bool ads = true;                      // ?ads=0: no ads (no consent question, banner or interstitials)
};

// Reads the page once (call first in main); Options() answers it after.
void ReadOptions();
const PageOptions& Options();

} // namespace Zibber::WebPage
