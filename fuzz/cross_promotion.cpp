// The cross-promotion list read from arbitrary text: no crash, at most the item limit, and every
// picture name it leads to stays inside the cache folder.

#include "framework/online/CrossImageCache.h"
#include "framework/online/CrossPromotion.h"
#include "framework/online/CrossPromotionInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built with the explicit size, because the bytes carry no terminator and may hold NULs.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    Tolvan::CrossPromotionInfo::ReadReport report;
    const auto info = Tolvan::CrossPromotionInfo::FromJson(text, error, &report);
    // A refused text is a valid outcome and leaves no list to check.
    if (!info)
        return 0;
    // An accepted list must have its items present, even if there are none in it; this also guards
    // the dereferences below.
    if (!info->items || info->items->size() > Tolvan::CrossPromotionInfo::kMaxItems)
        std::abort();
    // The folder itself, against which the path of each picture is compared.
    const std::filesystem::path folder = Tolvan::CrossImageCache::GetImageSavePath();
    for (const auto& item : *info->items) {
        const auto target = info->GetItem(item.targetProductName());
        (void)target.GetReferrerUrl("CrossPromotion", "popup", "com.tolvan.zibber");
        for (auto kind : {Tolvan::CrossPromotion::ImageKind::Standard, Tolvan::CrossPromotion::ImageKind::Banner}) {
            const std::filesystem::path file =
                Tolvan::CrossImageCache::GetImageSavePath(Tolvan::CrossPromotion::GetSavedImageFileName(item, kind));
            // An empty path passes as no picture. Otherwise the direct parent must be the folder:
            // a name like a/b would give folder/a and abort.
            if (!file.empty() && file.parent_path() != folder)
                std::abort();
        }
    }
    return 0;
}
