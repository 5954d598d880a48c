/*
 * Turns the downloaded JSON text into a list of items and answers lookups on it. FromJson parses
 * the text, builds one item per accepted entry through ReadItem and ReadMember, and tallies what
 * it had to pass over. The lookups return copies, so a caller's item stays valid when the list is
 * replaced. They also work while the list is absent, falling back to a freshly made item.
 */
#include "framework/online/CrossPromotionInfo.h"

#include "engine/core/JsonRead.h"
#include "engine/device/Application.h"
#include "engine/device/Random.h"
#include "framework/diagnostics/DebugEmpty.h"

#include <nlohmann/json.hpp>

namespace Tolvan {

namespace {

// Reads one member into `field` when present; a member of another type counts as wrong.
template <class T>
void ReadMember(const nlohmann::json& object, const char* key, T& field, int& wrongTypes) {
    const auto found = object.find(key);
    // An explicit null is treated like a missing member: the field keeps its default and nothing
    // is counted.
    if (found == object.end() || found->is_null())
        return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (found->is_string()) {
            field = found->get<std::string>();
            return;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (found->is_boolean()) {
            field = found->get<bool>();
            return;
        }
    } else {
        // The range is checked before the narrowing get, so 3000000000 counts as wrong instead of
        // wrapping. A number written as 2.0 is a floating-point value in the parser and counts as
        // wrong too.
        if (found->is_number_integer() && *found >= std::numeric_limits<int>::min() &&
            *found <= std::numeric_limits<int>::max()) {
            field = found->get<int>();
            return;
        }
    }
    // Reached only by a present, non-null member that no branch accepted; the field is still
    // untouched here.
    ++wrongTypes;
}

// The counter is shared by the whole document, so it adds up over the items; one bad member does
// not discard its item.
CrossPromotionInfo::Item ReadItem(const nlohmann::json& object, int& wrongTypes) {
    CrossPromotionInfo::Item item;
    ReadMember(object, "name", item.name, wrongTypes);
    ReadMember(object, "version", item.version, wrongTypes);
    ReadMember(object, "imageUrl", item.imageUrl, wrongTypes);
    ReadMember(object, "imageUrlBanner", item.imageUrlBanner, wrongTypes);
    ReadMember(object, "urlAppStore", item.urlAppStore, wrongTypes);
    ReadMember(object, "urlGooglePlay", item.urlGooglePlay, wrongTypes);
    ReadMember(object, "urlOneStore", item.urlOneStore, wrongTypes);
    ReadMember(object, "enable_GooglePlay", item.enable_GooglePlay, wrongTypes);
    ReadMember(object, "targetProductName_GooglePlay", item.targetProductName_GooglePlay, wrongTypes);
    ReadMember(object, "enable_AppStore", item.enable_AppStore, wrongTypes);
    ReadMember(object, "targetProductName_AppStore", item.targetProductName_AppStore, wrongTypes);
    ReadMember(object, "enable_OneStore", item.enable_OneStore, wrongTypes);
    ReadMember(object, "targetProductName_OneStore", item.targetProductName_OneStore, wrongTypes);
    return item;
}

} // namespace

CrossPromotionInfo::Item::Item(std::string newName)
    : name(std::move(newName)), enable_GooglePlay(true), enable_AppStore(true), enable_OneStore(true) {}

std::string CrossPromotionInfo::Item::GetReferrerUrl(std::string_view campaignSource, std::string_view campaignMedium,
                                                     std::string_view campaignContent) const {
    return GenerateReferrerUrl(urlGooglePlay, campaignSource, campaignMedium, campaignContent);
}

CrossPromotionInfo::Item CrossPromotionInfo::GetItem(std::string_view szName) const {
    // A linear search in document order, so of two items with the same name the earlier one wins.
    if (items)
        for (const Item& item : *items)
            if (item.name == szName)
                return item;
    return Item(std::string(szName));
}

CrossPromotionInfo::Item CrossPromotionInfo::GetItem_RandomBanner() const {
    // Points into items to avoid copying each candidate; the pointers need to last only until the
    // chosen item is copied out on return.
    std::vector<const Item*> banners;
    if (items)
        for (const Item& item : *items)
            if (!item.imageUrlBanner.empty() && item.name != Engine::Application::productName())
                banners.push_back(&item);
    if (banners.empty())
        return Item();
    if (banners.size() == 1)
        return *banners.front();
    // The count is passed as the upper bound, so this relies on Range excluding it: with 3 banners
    // the valid indices are 0 to 2.
    return *banners[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(banners.size())))];
}

std::string CrossPromotionInfo::GenerateReferrerUrl(std::string_view marketUrl, std::string_view campaignSource,
                                                    std::string_view campaignMedium,
                                                    std::string_view campaignContent) {
    // The pattern begins with "&", so marketUrl must already carry a query part. Its %3D and %26
    // are an encoded "=" and "&", which keeps the three utm values inside the single referrer
    // parameter.
    return std::string(marketUrl) + FormatIndexed(REFERRER_URL, campaignSource, campaignMedium, campaignContent);
}

std::optional<CrossPromotionInfo> CrossPromotionInfo::FromJson(std::string_view text, std::string& error,
                                                               ReadReport* report) {
    nlohmann::json document;
    try {
        document = Engine::ParseJsonLimited(text);
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "the document is not a JSON object";
        return std::nullopt;
    }
    ReadReport found;
    CrossPromotionInfo info;
    // Engages the list even when it stays empty, so a document that was read differs from no
    // download at all.
    info.items.emplace();
    const auto list = document.find("items");
    // Unlike a null member of an item, a null "items" counts as a wrong type here.
    if (list != document.end() && !list->is_array())
        ++found.wrongTypes;
    if (list != document.end() && list->is_array()) {
        for (const nlohmann::json& entry : *list) {
            // The limit counts kept items, so entries that are not objects use up no places. The
            // loop goes on past it to complete the tally: 300 objects give 256 items and 44
            // skipped.
            if (!entry.is_object() || info.items->size() >= kMaxItems) {
                ++found.skippedItems;
                continue;
            }
            info.items->push_back(ReadItem(entry, found.wrongTypes));
        }
    }
    // Written only on success; after either early return the caller's report is unchanged.
    if (report != nullptr)
        *report = found;
    return info;
}

} // namespace Tolvan
