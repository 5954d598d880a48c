/*
 * Builds a canvas with three hidden pieces, a banner strip, a full-screen page and a consent
 * question, then each frame shows or hides them from a snapshot read from the ad surface. Create
 * makes the root, hands over the surface and runs Build, which stores the references that Update
 * works on. Taps go the other way: the listeners only call the surface, and the picture changes
 * when a later snapshot says so. Update compares the new snapshot with the last one to decide
 * which texts and positions to redo, and also keeps the game's pause and the flag behind
 * coversScreen in step.
 */
#include "framework/ads/AdOverlay.h"

#include "framework/ui/RectLayout.h"
#include "framework/ui/UIFocusObject.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace Tolvan {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;
using Platform::Ads::AdPage;
using Platform::Ads::BannerPosition;

RectTransform* Rect(Engine::SceneObject* object) { return object->GetComponent<RectTransform>(); }

// With takesTouches false the image is no raycast target, so touches on it reach whatever lies
// below; the banner strip uses this.
Engine::SceneObject* Panel(const char* name, Engine::Transform* parent, Color color, bool takesTouches = true) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->color(color);
    image->raycastTarget(takesTouches);
    return object;
}

// min and max are fractions of the parent: {0.05, 0.62} to {0.95, 0.75} covers 90% of its width
// and 13% of its height. The text is no raycast target, so it does not catch taps meant for the
// button under it.
Engine::UI::Text* Label(const char* name, Engine::Transform* parent, Vector2 min, Vector2 max, int size,
                        Color color, const std::string& text) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    RectLayout::Stretch(Rect(object), min, max);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->fontSize(size);
    label->color(color);
    label->alignment(Engine::UI::TextAnchor::MiddleCenter);
    label->raycastTarget(false);
    label->text(text);
    return label;
}

Engine::SceneObject* ActionButton(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 position,
                                  Vector2 size, Color color, const std::string& text, std::function<void()> onClick) {
    Engine::SceneObject* object = Panel(name, parent, color);
    RectLayout::Place(Rect(object), anchor, position, size);
    object->AddComponent<Engine::UI::Button>()->onClick().AddListener(std::move(onClick));
    // The label has to stay the first child: Build finds the text of the Close button with
    // GetChild(0).
    Label("Label", object->transform(), Vector2::zero(), Vector2::one(), 18, Color::white(), text);
    return object;
}

// One flag for all overlays, so coversScreen can answer without an instance. Update rewrites it
// and OnDestroy clears it.
bool& Covering() {
    static bool covering = false;
    return covering;
}

const Color kInk{0.93f, 0.95f, 1.0f, 1.0f};
const Color kMuted{0.70f, 0.76f, 0.88f, 1.0f};
const Color kAccept{0.20f, 0.58f, 0.32f, 1.0f};
const Color kDecline{0.42f, 0.44f, 0.52f, 1.0f};

} // namespace

AdOverlay* AdOverlay::Create(std::shared_ptr<Platform::Ads::AdSurface> surface) {
    // The buttons get no taps without an event system, so one is made if the scene has none.
    if (Engine::UI::EventSystem::current() == nullptr)
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* root = Engine::SceneObject::Create("AdOverlay");
    auto* scaler = root->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The reference is 360 by 640 units, but a match of 0 scales by width alone. On a screen 1080
    // pixels wide the factor is 3, so a banner of 320 by 50 points covers 960 by 150 pixels.
    scaler->referenceResolution({REFERENCE_WIDTH, REFERENCE_WIDTH * 16.0f / 9.0f});
    scaler->matchWidthOrHeight(0.0f);
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder(SORTING_ORDER);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->m_surface = std::move(surface);
    overlay->Build();
    return overlay;
}

void AdOverlay::Build() {
    Engine::Transform* root = transform();
    // The listeners hold a Ref instead of a bare this, and look up the overlay and its surface at
    // each tap. A tap that comes after the overlay is gone, or without a surface, does nothing.
    const Engine::Ref<AdOverlay> self(this);
    auto toSurface = [self](void (Platform::Ads::AdSurface::*press)()) {
        return [self, press] {
            if (AdOverlay* live = self.Get(); live != nullptr && live->m_surface)
                ((*live->m_surface).*press)();
        };
    };

    // Banner strip: its size and place follow the SDK's banner.
    Engine::SceneObject* banner = Panel("Banner", root, {0.98f, 0.80f, 0.22f, 1.0f}, false);
    Label("Text", banner->transform(), Vector2::zero(), Vector2::one(), 14, {0.10f, 0.08f, 0.02f, 1.0f},
          "AD  Zibber Deluxe: no ads, twice the bullets");
    banner->SetActive(false);
    m_banner = banner;

    // Full-screen page: takes every touch meant for the game below.
    Engine::SceneObject* page = Panel("Page", root, {0.05f, 0.06f, 0.10f, 0.97f});
    RectLayout::Stretch(Rect(page));
    m_pageTitle = Label("Title", page->transform(), {0.05f, 0.62f}, {0.95f, 0.75f}, 28, kInk, "Advertisement");
    Label("Body", page->transform(), {0.08f, 0.45f}, {0.92f, 0.60f}, 18, kMuted,
          "Dodge in style: Zibber Deluxe has no ads and twice the bullets.");
    m_pageCount = Label("Count", page->transform(), {0.1f, 0.32f}, {0.9f, 0.42f}, 20, kMuted, "");
    Engine::SceneObject* close = ActionButton("Close", page->transform(), {0.5f, 0.2f}, Vector2::zero(), {160.0f, 48.0f},
                                              kDecline, "Close", toSurface(&Platform::Ads::AdSurface::PressClose));
    m_closeLabel = close->transform()->GetChild(0)->sceneObject()->GetComponent<Engine::UI::Text>();
    m_close = close;
    // The page is itself a button, so a tap on it outside Close counts as a tap on the ad.
    page->AddComponent<Engine::UI::Button>()->onClick().AddListener(toSurface(&Platform::Ads::AdSurface::PressAd));
    page->SetActive(false);
    m_page = page;

    // Consent question over a dimmed game.
    Engine::SceneObject* consent = Panel("Consent", root, {0.0f, 0.0f, 0.0f, 0.65f});
    RectLayout::Stretch(Rect(consent));
    Engine::SceneObject* panel = Panel("Panel", consent->transform(), {0.11f, 0.12f, 0.18f, 1.0f});
    RectLayout::Place(Rect(panel), {0.5f, 0.5f}, Vector2::zero(), {320.0f, 300.0f});
    Label("Title", panel->transform(), {0.05f, 0.80f}, {0.95f, 0.95f}, 22, {1.0f, 0.92f, 0.35f, 1.0f},
          "Your data, your choice");
    Label("Message", panel->transform(), {0.06f, 0.42f}, {0.94f, 0.80f}, 15, kInk,
          "Zibber is free because it shows ads. May our ad partners use data from this device to show ads "
          "that suit you? You can still play either way.");
    m_privacy = Label("Privacy", panel->transform(), {0.04f, 0.30f}, {0.96f, 0.42f}, 12, kMuted, "");
    // On the 320 unit panel the anchors 0.27 and 0.73 put the button centres at 86.4 and 233.6. At
    // 130 wide they leave a gap of 17.2 units, and they end 68 units above the bottom edge, below
    // the privacy text that starts at 90.
    ActionButton("Agree", panel->transform(), {0.27f, 0.0f}, {0.0f, 44.0f}, {130.0f, 48.0f}, kAccept, "Agree",
                 [self] {
                     if (AdOverlay* live = self.Get(); live != nullptr && live->m_surface)
                         live->m_surface->AnswerConsent(true);
                 });
    ActionButton("Disagree", panel->transform(), {0.73f, 0.0f}, {0.0f, 44.0f}, {130.0f, 48.0f}, kDecline, "Disagree",
                 [self] {
                     if (AdOverlay* live = self.Get(); live != nullptr && live->m_surface)
                         live->m_surface->AnswerConsent(false);
                 });
    consent->AddComponent<UIFocusObject>()->AddOnEscape(
        EventEx::On<>(toSurface(&Platform::Ads::AdSurface::DismissConsent)));
    consent->SetActive(false);
    m_consent = consent;
}

void AdOverlay::PlaceBanner(BannerPosition position, Platform::Ads::AdSize size) {
    Engine::SceneObject* banner = m_banner.Get();
    if (banner == nullptr)
        return;
    Vector2 anchor{0.5f, 0.0f};
    switch (position) {
    case BannerPosition::TopLeft: anchor = {0.0f, 1.0f}; break;
    case BannerPosition::TopCenter: anchor = {0.5f, 1.0f}; break;
    case BannerPosition::TopRight: anchor = {1.0f, 1.0f}; break;
    case BannerPosition::Centered: anchor = {0.5f, 0.5f}; break;
    case BannerPosition::BottomLeft: anchor = {0.0f, 0.0f}; break;
    case BannerPosition::BottomCenter: anchor = {0.5f, 0.0f}; break;
    case BannerPosition::BottomRight: anchor = {1.0f, 0.0f}; break;
    }
    // The offset is from the anchor to the strip's centre. For 320 by 50 at TopLeft, anchor (0,
    // 1), it is (160, -25); at BottomCenter it is (0, 25); at Centered it is zero.
    const Vector2 extent{static_cast<float>(size.width), static_cast<float>(size.height)};
    // The strip's edge lies on the screen's edge at its anchor.
    const Vector2 centre{(0.5f - anchor.x) * extent.x, (0.5f - anchor.y) * extent.y};
    RectLayout::Place(Rect(banner), anchor, centre, extent);
}

void AdOverlay::Update() {
    if (!m_surface)
        return;
    // After the swap below, m_next holds the snapshot from two frames back, so ReadScreen has to
    // write every field or old values would show again.
    m_surface->ReadScreen(m_next);
    const Platform::Ads::AdScreen& screen = m_next;
    if (Engine::SceneObject* consent = m_consent.Get()) {
        if (screen.consentDialog && screen.privacyPolicyUrl != m_shown.privacyPolicyUrl)
            if (Engine::UI::Text* privacy = m_privacy.Get())
                privacy->text("Privacy policy: " + screen.privacyPolicyUrl);
        consent->SetActive(screen.consentDialog);
    }
    if (Engine::SceneObject* banner = m_banner.Get()) {
        // Placed before it is switched on, so the strip does not appear for a frame at its former
        // position.
        if (screen.banner && (!m_shown.banner || screen.bannerPosition != m_shown.bannerPosition))
            PlaceBanner(screen.bannerPosition, screen.bannerSize);
        banner->SetActive(screen.banner);
    }
    const bool onPage = screen.page != AdPage::None;
    if (Engine::SceneObject* page = m_page.Get()) {
        page->SetActive(onPage);
        // Rounded up, so 4.2 s left reads as 5 and 0 appears only when the time has run out.
        const int seconds = static_cast<int>(std::ceil(screen.secondsLeft));
        // The texts are rebuilt when the kind of page, the whole second or the reward changes,
        // about once a second instead of every frame. A reopened page counts as a change, because
        // the snapshot before it had none.
        if (onPage && (screen.page != m_shown.page || seconds != m_shownSeconds ||
                       screen.rewardEarned != m_shown.rewardEarned)) {
            const bool video = screen.page == AdPage::RewardedVideo;
            if (Engine::UI::Text* title = m_pageTitle.Get())
                title->text(video ? "Rewarded video" : "Advertisement");
            if (Engine::UI::Text* count = m_pageCount.Get())
                count->text(video ? (screen.rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s")
                                  : (seconds > 0 ? "You can close this in " + std::to_string(seconds) + " s" : ""));
            if (Engine::UI::Text* label = m_closeLabel.Get())
                label->text(video && !screen.rewardEarned ? "Skip (no reward)" : "Close");
            m_shownSeconds = seconds;
        }
        if (Engine::SceneObject* close = m_close.Get())
            close->SetActive(screen.closeButton);
    }
    // A banner alone does not count as covering. The consent question does, yet it does not pause
    // the game; only a page does.
    Covering() = onPage || screen.consentDialog;
    // Runs every frame, so the handler must treat repeated calls as a single pause or resume.
    if (onPage)
        m_pause.Pause();
    else
        m_pause.Resume();
    // Must come last: the comparisons above need m_shown to be the previous frame's snapshot.
    std::swap(m_shown, m_next);
}

// An overlay destroyed with a page open would otherwise leave the game paused and its own texts
// hidden.
void AdOverlay::OnDestroy() {
    m_pause.Resume();
    Covering() = false;
}

bool AdOverlay::coversScreen() { return Covering(); }

} // namespace Tolvan
