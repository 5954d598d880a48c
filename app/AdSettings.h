#pragma once
// The game's ads as the data folder's "settings.json" may set them: an object "adUnits" with
// "interstitial", "banner" and "rewarded" texts, each replacing the game's own unit, and
// "adInterstitialInterval", the run starts between interstitials (a whole number from 1).

#include "game/ads/GameAds.h"

namespace Zibber::App {

// `ads` with what the settings file sets. A setting of the wrong kind is said once on standard
// error and changes nothing; a unit that is not 32 hexadecimal digits is kept as written, and
// the ad manager refuses it at start.
GameAdsDesc AdsFromSettings(GameAdsDesc ads);

} // namespace Zibber::App
