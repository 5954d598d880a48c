/*
 * Lays the ad settings of the data folder's JSON file over the description passed in and returns
 * the result. When there is no such file, or its text does not parse to an object, the input comes
 * back as it was. The two settings are judged apart, so a bad "adUnits" still lets a good interval
 * through, and the other way round.
 */
#include "app/AdSettings.h"

#include "engine/core/TextFile.h"
#include "engine/device/Application.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace Zibber::App {

namespace {

// The three units of "adUnits" into `ads`; false (and `ads` unchanged) when it is not an object
// of texts.
bool ReadUnits(const nlohmann::json& units, GameAdsDesc& ads) {
    if (!units.is_object())
        return false;
    // Filled as a copy, so a wrong kind met late also drops the texts before it: with a text for
    // "interstitial" and a number for "banner", neither reaches `ads`. A key that is absent keeps
    // its present unit.
    GameAdsDesc read = ads;
    const std::pair<const char*, std::string*> slots[] = {
        {"interstitial", &read.interstitialUnit}, {"banner", &read.bannerUnit}, {"rewarded", &read.rewardedUnit}};
    for (const auto& [key, slot] : slots) {
        const auto found = units.find(key);
        if (found == units.end())
            continue;
        if (!found->is_string())
            return false;
        *slot = found->get<std::string>();
    }
    ads = std::move(read);
    return true;
}

} // namespace

GameAdsDesc AdsFromSettings(GameAdsDesc ads) {
    const std::filesystem::path path = Engine::Application::persistentDataPath() / "settings.json";
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return ads;
    const std::optional<std::string> text = Engine::TextFile::Read(path);
    // With exceptions off, malformed text gives a discarded value. A failed read becomes empty
    // text, which is malformed too, so both leave by the return below.
    const nlohmann::json json = nlohmann::json::parse(text.value_or(std::string()), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return ads; // the services setting reads the same file and tells of it
    if (const auto units = json.find("adUnits"); units != json.end() && !ReadUnits(*units, ads))
        std::fprintf(stderr, "zibber: \"adUnits\" in %s is not an object of texts; playing with the game's own ad units\n",
                     path.string().c_str());
    if (const auto interval = json.find("adInterstitialInterval"); interval != json.end()) {
        if (interval->is_number_integer() && interval->get<std::int64_t>() >= 1 && interval->get<std::int64_t>() <= 1000)
            ads.interstitialInterval = interval->get<int>();
        else
            std::fprintf(stderr, "zibber: \"adInterstitialInterval\" in %s is not a whole number from 1 to 1000; "
                                 "an interstitial every %d run starts\n",
                         path.string().c_str(), ads.interstitialInterval);
    }
    return ads;
}

} // namespace Zibber::App
