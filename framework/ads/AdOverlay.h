#pragma once
// Draws the local ad SDK's screen over the game with the UI toolkit and passes the player's taps
// back to it: the consent question with its privacy-policy address, the banner strip at its
// position, and the full-screen interstitial and rewarded-video pages with their count-down and
// close button. The SDK decides what shows; this only mirrors its snapshot every frame. A
// full-screen page holds one pause of the game, as the player's activity pauses on a phone.
// The back key on the consent question puts it away unanswered. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/time/TimeManager.h"

#include "platform/ads/AdSurface.h"

#include "engine/core/Object.h"

#include <memory>

namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI

namespace Tolvan {

class AdOverlay : public CachedBehaviour {
public:
    // Canvas units: the overlay is laid out for a screen REFERENCE_WIDTH points wide, so the
    // SDK's point sizes are canvas units.
    static constexpr float REFERENCE_WIDTH = 360.0f;
    static constexpr int SORTING_ORDER = 1000; // above every game canvas

    // Builds the overlay canvas and its pieces (all hidden) on a new root object. Transient.
    static AdOverlay* Create(std::shared_ptr<Platform::Ads::AdSurface> surface);

    // True while a live overlay shows the consent question or a full-screen page: the game's
    // own screen texts and start keys stand aside.
    static bool coversScreen();

    // The snapshot shown this frame.
    const Platform::Ads::AdScreen& shown() const { return m_shown; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void PlaceBanner(Platform::Ads::BannerPosition position, Platform::Ads::AdSize size);

    std::shared_ptr<Platform::Ads::AdSurface> m_surface;
    Platform::Ads::AdScreen m_shown;
    Platform::Ads::AdScreen m_next; // read into, then swapped with m_shown: no allocation a frame
    int m_shownSeconds = -1;
    TimeManager::PauseHandler m_pause;

    Engine::Ref<Engine::SceneObject> m_consent;
    Engine::Ref<Engine::SceneObject> m_banner;
    Engine::Ref<Engine::SceneObject> m_page;
    Engine::Ref<Engine::SceneObject> m_close;
    Engine::Ref<Engine::UI::Text> m_pageTitle;
    Engine::Ref<Engine::UI::Text> m_pageCount;
    Engine::Ref<Engine::UI::Text> m_closeLabel;
    Engine::Ref<Engine::UI::Text> m_privacy;
};

} // namespace Tolvan
