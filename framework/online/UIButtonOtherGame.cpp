/*
 * Picks one random entry from a promotion list on each enabling and shows its banner as a button
 * that opens the entry's link. Initialize hides the button and starts CoLoadImage, which takes the
 * picture from the cache or downloads and saves it, then hands over to OnImageLoaded, the one
 * place that shows the button again. The chosen entry and its texture are members, so a later
 * click uses the entry picked at that time.
 */
#include "framework/online/UIButtonOtherGame.h"

#include "engine/device/Application.h"
#include "engine/device/Random.h"
#include "engine/render/Sprite.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/online/AddressOpening.h"
#include "framework/online/ButtonBinding.h"
#include "framework/online/CacheFileName.h"
#include "framework/online/CrossImageCache.h"
#include "framework/online/CrossPromotion.h"
#include "framework/online/Download.h"

namespace Tolvan {

void UIButtonOtherGame::OnEnable() { Initialize(); }

void UIButtonOtherGame::Initialize() {
    if (Engine::SceneObject* button = m_objButton.Get())
        button->SetActive(false);
    const CrossPromotionInfo& info = CrossPromotion::info();
    // While an earlier load is running its choice stands, and that load shows the button when it
    // finishes. With no list or an empty one the button stays hidden.
    if (IsRoutineRunning(m_coImage) || !info.items || info.items->empty())
        return;
    // The filtered copy is built once, from the first list that has entries, and later enablings
    // reuse it. An engaged but empty optional therefore means that the list held only this game.
    if (!m_lstCrossItems) {
        m_lstCrossItems.emplace();
        for (const CrossPromotionInfo::Item& item : *info.items)
            if (item.name != m_szSelfItemName)
                m_lstCrossItems->push_back(item);
    }
    if (m_lstCrossItems->empty())
        return;
    // The size is passed as the upper bound, so this relies on Range leaving it out: with 3
    // entries the index is 0, 1 or 2.
    m_currentCrossItem =
        (*m_lstCrossItems)[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_lstCrossItems->size())))];
    BindOnlyClick<&UIButtonOtherGame::OnClickCrossLink>(m_btnCrossLink.Get(), this);
    m_coImage = StartRoutine(CoLoadImage(m_currentCrossItem.imageUrlBanner));
}

// The address is taken by value because the routine goes on after its caller has returned, when a
// reference could be dangling. An empty address or a failed download ends it without
// OnImageLoaded, so the button stays hidden.
Engine::Routine UIButtonOtherGame::CoLoadImage(std::string url) {
    m_texCrossItem = nullptr;
    if (url.empty())
        co_return;
    LoadSavedImage(url);
    if (m_texCrossItem) {
        OnImageLoaded();
        co_return;
    }
    PictureDownload picture;
    co_yield CoDownloadPicture(url, picture);
    if (!picture.download.ok) {
        DebugEmpty::LogErrorFormat("CrossPromotion.CoLoadImage({0}) is failed! - {1}", url, picture.download.error);
        co_return;
    }
    DebugEmpty::LogFormat("CrossPromotion.CoLoadImage({0}) is success", url);
    // The downloaded bytes are stored as they came. A failed write is only logged, and the banner
    // is still shown from the texture in memory.
    SaveImage(picture.download.body, url);
    m_texCrossItem = picture.texture;
    OnImageLoaded();
}

// Leaves m_texCrossItem null on a miss, which is how CoLoadImage knows that it must download.
void UIButtonOtherGame::LoadSavedImage(const std::string& szUrl) {
    m_texCrossItem = nullptr;
    const std::string file = CacheFileName::GetFileNameFromUrl(szUrl);
    if (file.empty())
        return;
    std::string error;
    m_texCrossItem = CrossImageCache::Read(file, error);
    if (m_texCrossItem)
        DebugEmpty::LogFormat("CrossPromotion.CoLoadSavedImage({0}) is success - {1}", szUrl,
                              CrossImageCache::GetImageSavePath(file).string());
    else
        DebugEmpty::LogFormat("CrossPromotion.CoLoadSavedImage({0}) is failed! - {1}", szUrl, error);
}

void UIButtonOtherGame::SaveImage(const std::string& bytesImage, const std::string& url) {
    const std::string file = CacheFileName::GetFileNameFromUrl(url);
    if (bytesImage.empty() || file.empty())
        return;
    std::string error;
    if (CrossImageCache::Write(file, bytesImage, error))
        DebugEmpty::LogFormat("CrossPromotion.SaveImage({0}) is success.", url);
    else
        DebugEmpty::LogErrorFormat("CrossPromotion.SaveImage({0}) is failed! path = {1}, error = {2}", url,
                                   CrossImageCache::GetImageSavePath(file).string(), error);
}

void UIButtonOtherGame::OnImageLoaded() {
    if (Engine::UI::Image* image = m_imgCrossGame.Get()) {
        // The sprite is assigned only once the texture is registered under its name. The picture's
        // object follows the texture alone, while the button below appears in either case.
        if (m_texCrossItem && Engine::SpriteRegistry::RegisterTexture(SPRITE_NAME, m_texCrossItem))
            image->sprite(SPRITE_NAME);
        if (Engine::SceneObject* object = image->sceneObject())
            object->SetActive(m_texCrossItem != nullptr);
    }
    if (Engine::SceneObject* button = m_objButton.Get())
        button->SetActive(true);
}

void UIButtonOtherGame::OnClickCrossLink() {
    const std::string link = m_currentCrossItem.GetReferrerUrl(m_szCampaignSource, m_szCampaignMedium,
                                                                Engine::Application::identifier());
    OpenPlayerAddress(link, "UIButtonOtherGame.OnClickCrossLink()");
    CrossPromotion::LogClickCross(m_currentCrossItem);
}

} // namespace Tolvan
