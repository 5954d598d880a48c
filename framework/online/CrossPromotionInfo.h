#pragma once
// The studio's list of its games, as downloaded for cross promotion: for each game its pictures,
// its store pages and the game it promotes. Read from one JSON object {"items": [...]}.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

struct CrossPromotionInfo {
    static constexpr const char* REFERRER_URL =
        "&referrer=utm_source%3D{0}%26utm_medium%3D{1}%26utm_campaign%3D{2}";
    // Most items read from one document; the rest are dropped.
    static constexpr std::size_t kMaxItems = 256;

    struct Item {
        std::string name;
        int version = 0;
        std::string imageUrl;
        std::string imageUrlBanner;
        std::string urlAppStore;
        std::string urlGooglePlay;
        std::string urlOneStore;
        // Read from a document, a missing flag is false: such a game promotes nothing.
        bool enable_GooglePlay = false;
        std::string targetProductName_GooglePlay;
        bool enable_AppStore = false;
        std::string targetProductName_AppStore;
        bool enable_OneStore = false;
        std::string targetProductName_OneStore;

        Item() = default;
        // A game known only by name: version 0, no addresses, every store enabled.
        explicit Item(std::string newName);

        const std::string& marketUrl() const { return urlGooglePlay; }
        // The game promoted on the Android store, or "" when it promotes none there.
        std::string targetProductName() const { return enable_GooglePlay ? targetProductName_GooglePlay : ""; }
        std::string GetReferrerUrl(std::string_view campaignSource, std::string_view campaignMedium,
                                   std::string_view campaignContent) const;
    };

    // Absent until the first successful download.
    std::optional<std::vector<Item>> items;

    // The first item named szName; a new Item(szName) when there is none.
    Item GetItem(std::string_view szName) const;
    // A random item with a banner that is not this application; an empty item when none is.
    Item GetItem_RandomBanner() const;

    // marketUrl followed by REFERRER_URL with the three values put in.
    static std::string GenerateReferrerUrl(std::string_view marketUrl, std::string_view campaignSource,
                                           std::string_view campaignMedium, std::string_view campaignContent);

    // What reading a document found besides its items.
    struct ReadReport {
        int wrongTypes = 0;    // members of another type than the field's, left at their defaults
        int skippedItems = 0;  // entries of `items` that are not objects, or past kMaxItems
    };
    // The list of a document; nullopt with the reason when the text is no JSON object (or nests
    // too deep). A document without an `items` array gives an empty list.
    static std::optional<CrossPromotionInfo> FromJson(std::string_view text, std::string& error,
                                                      ReadReport* report = nullptr);
};

} // namespace Tolvan
