#pragma once
// Cross promotion: downloads the studio's list of games when the scene starts and, for sure on
// the first start of a new day of the month and otherwise with chance ShowRate, opens a popup
// with the game this one promotes and its picture; tapping it opens that game's store page with a
// referrer naming the campaign. Pictures are cached under "CrossImage" once per version. Every
// failure (no address, a network or HTTP error, an empty or unreadable list, a picture that is
// none) is logged and the popup simply does not appear. Main thread only.

#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/behaviour/StaticBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/online/CrossPromotionInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace Tolvan {

class CrossPromotion : public StaticBehaviour<CrossPromotion> {
public:
    enum class ImageKind { Standard = 0, Banner = 1 };

    static constexpr const char* PlayerPrefKey_CrossPromotion = "CrossPromotion";
    static constexpr const char* EventClickCross = "CROSS_PROMOTION_CLICKED";
    static constexpr const char* ParameterCrossName = "CROSS_PROMOTION_NAME";
    static constexpr const char* ParameterCrossUrl = "CROSS_PROMOTION_URL";
    static constexpr const char* CROSS_IMAGE_PATH = "CrossImage";

    // The list's address: configuration. Empty (the default) means no list and no popup.
    static const std::string& CONFIG_URL();
    static void CONFIG_URL(std::string url);

    // Raised by Initialize() with CONFIG_URL; the live component loads that list.
    static EventEx::Type<std::string>& onInitialize();
    // Raised when the popup opens.
    static EventEx::Type<>& onOpenedCrossPromotion();
    // The list of the last successful download (its items absent before one).
    static const CrossPromotionInfo& info();
    // The list address and the game whose picture are being loaded ("" when none).
    static const std::string& s_szLoadingConfigUrl();
    static const std::string& s_szLoadingCrossName();

    // Scene settings.
    Engine::Ref<Engine::SceneObject> m_objPopup;
    Engine::Ref<Engine::UI::Text> m_txtCrossGame;
    Engine::Ref<Engine::UI::Image> ImgCrossGame;
    Engine::Ref<Engine::UI::Button> m_btnCrossLink;
    float ShowRate = 0.0f; // chance, 0..1, of showing the popup again on the same day
    std::string m_szCampaignSource = "CrossPromotion";
    std::string m_szCampaignMedium = "popup";

    // The day of the month of the last sure showing (the preference "CrossPromotion", 0).
    static int CrossPromotionDay();
    bool isLoading() const;
    const CrossPromotionInfo::Item& currentCrossItem() const { return m_currentCrossItem; }
    const std::string& referrerUrl() const { return m_szReferrerUrl; }

    static void Initialize();
    // The daily choice: load the list, and show the popup afterwards when the rules say so.
    void ShowCrossPromotion(const std::string& szConfigUrl);
    // Loads the list unless the same address is already loading; `onLoaded` after a success.
    void LoadConfig(const std::string& szConfigUrl, std::function<void()> onLoaded);
    // After a loaded list: the promoted game's name and picture, then the popup.
    void ShowCrossPromotion();
    void OnImageLoaded(ImageKind kind);
    void SetTexture(ImageKind kind, std::shared_ptr<const Engine::Texture2D> texture);
    std::shared_ptr<const Engine::Texture2D> GetTexture(ImageKind kind) const;
    void OnClickClose();
    void OnClickCrossLink();

    // The picture cache: "{name}_Standard" / "{name}_Banner" ("" for another kind).
    static std::string GetSavedImageFileName(const CrossPromotionInfo::Item& info, ImageKind kind);
    // Writes picture bytes under the item's file name and records its version, unless that
    // version is already recorded; nothing for empty bytes or name. A failed write records nothing.
    static void SaveImage(const std::string& bytesImage, const CrossPromotionInfo::Item& info, ImageKind kind);
    static void LogClickCross(const CrossPromotionInfo::Item& clickItem);
    // The name of the sprite the popup's picture shows.
    static std::string SpriteName(ImageKind kind);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CoLoadConfig(std::string szConfigUrl, std::function<void()> onLoaded);
    Engine::Routine CoGetRequest(std::string uri, std::function<void()> onSuccess,
                                 std::function<void(const std::string&)> onFailed);
    Engine::Routine CoLoadPromoted(CrossPromotionInfo::Item item);
    Engine::Routine CoLoadImage(CrossPromotionInfo::Item info, ImageKind kind, std::function<void(ImageKind)> onSuccess,
                                std::function<void(const std::string&)> onFailed);
    void LoadSavedImage(const CrossPromotionInfo::Item& info, ImageKind kind);

    std::string m_szReferrerUrl;
    CrossPromotionInfo::Item m_currentCrossItem;
    std::shared_ptr<const Engine::Texture2D> m_texCrossItem;
    std::shared_ptr<const Engine::Texture2D> m_texCrossItem_Banner;
    Engine::RoutineHandle m_coConfig;
    Engine::RoutineHandle m_coImage;
};

} // namespace Tolvan
