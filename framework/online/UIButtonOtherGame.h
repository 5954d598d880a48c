#pragma once
// A small button showing a random other game of the cross-promotion list with its banner picture;
// tapping it opens that game's store page with a referrer. Each enabling picks again. Banners
// are cached by the file name of their address (made safe), without a version. Main thread only.

#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/behaviour/CachedBehaviour.h"
#include "framework/online/CrossPromotionInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tolvan {

class UIButtonOtherGame : public CachedBehaviour {
public:
    static constexpr const char* CROSS_IMAGE_PATH = "CrossImage";

    // Scene settings.
    Engine::Ref<Engine::SceneObject> m_objButton;
    Engine::Ref<Engine::UI::Image> m_imgCrossGame;
    Engine::Ref<Engine::UI::Button> m_btnCrossLink;
    std::string m_szSelfItemName; // this game's name in the list, left out of the choice
    std::string m_szCampaignSource = "CrossPromotion";
    std::string m_szCampaignMedium = "UIButtonOtherGame";

    const CrossPromotionInfo::Item& currentCrossItem() const { return m_currentCrossItem; }
    std::shared_ptr<const Engine::Texture2D> texture() const { return m_texCrossItem; }
    bool isLoading() const { return IsRoutineRunning(m_coImage); }

    // Hides the button, then picks a game and loads its banner (see the header comment).
    void Initialize();
    void OnImageLoaded();
    void OnClickCrossLink();
    // Writes a banner's bytes under the file name of its address; nothing for empty ones.
    static void SaveImage(const std::string& bytesImage, const std::string& url);
    // The name of the sprite the button's picture shows.
    static constexpr const char* SPRITE_NAME = "UIButtonOtherGame_Banner";

protected:
    void OnEnable() override;

private:
    Engine::Routine CoLoadImage(std::string url);
    void LoadSavedImage(const std::string& szUrl);

    std::optional<std::vector<CrossPromotionInfo::Item>> m_lstCrossItems;
    std::shared_ptr<const Engine::Texture2D> m_texCrossItem;
    Engine::RoutineHandle m_coImage;
    CrossPromotionInfo::Item m_currentCrossItem;
};

} // namespace Tolvan
