/*
 * Chooses which side of the reference resolution the canvas scaler keeps for a published screen
 * size. Awake reads the reference from the scaler into state shared by all scalers; Start then
 * subscribes, and OnResolution applies the answer of MatchFor. The static reference helpers read
 * the same shared state.
 */
#include "framework/ui/UICanvasScaler.h"

#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIStatic.h"

namespace Tolvan {

namespace {
struct Reference {
    Engine::Vector2 resolution = Engine::Vector2::zero();
    float aspect = 1.0f;
};

Reference& Shared() { return UIStatic<UICanvasScaler, Reference>(); }
} // namespace

Engine::Vector2 UICanvasScaler::s_referenceResolution() { return Shared().resolution; }
float UICanvasScaler::GetReferenceAspectRatio() { return Shared().aspect; }
float UICanvasScaler::GetReferenceReverseAspectRatio() {
    const float aspect = Shared().aspect;
    return aspect > 0.0f ? 1.0f / aspect : 0.0f;
}

float UICanvasScaler::GetAspectRatio(Engine::Vector2 argResolution) {
    return argResolution.x > 0.0f ? argResolution.y / argResolution.x : 0.0f;
}

float UICanvasScaler::GetReverseAspectRatio(Engine::Vector2 argResolution) {
    return argResolution.y > 0.0f ? argResolution.x / argResolution.y : 0.0f;
}

// Aspects here are height over width. With a 1080 by 1920 reference (1.78), a 1080 by 2400 screen
// (2.22) gives 0 and a 1536 by 2048 one (1.33) gives 1; equal aspects give 0.
float UICanvasScaler::MatchFor(Engine::Vector2 resolution) {
    return GetReferenceAspectRatio() > GetAspectRatio(resolution) ? 1.0f : 0.0f;
}

float UICanvasScaler::GetAspectRatioMultiplier() {
    const Engine::Vector2 screen = UIEventManager::resolution();
    const Engine::Vector2 reference = Shared().resolution;
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    return MatchFor(screen) > 0.0f ? reference.y / screen.y : reference.x / screen.x;
}

void UICanvasScaler::Awake() {
    m_canvasScaler = GetComponent<Engine::UI::CanvasScaler>();
    // The reference is stored here and not in Start, because the immediate call that Start asks
    // for already compares against the shared aspect.
    if (const Engine::UI::CanvasScaler* scaler = m_canvasScaler.Get()) {
        Shared().resolution = scaler->referenceResolution();
        Shared().aspect = GetAspectRatio(Shared().resolution);
    }
}

void UICanvasScaler::Start() {
    UIEventManager::onScreenResolution().AddObserver(EventEx::Bind<&UICanvasScaler::OnResolution>(this), true);
}

void UICanvasScaler::OnDestroy() {
    UIEventManager::onScreenResolution().DelObserver(EventEx::Bind<&UICanvasScaler::OnResolution>(this));
}

void UICanvasScaler::OnResolution(Engine::Vector2 resolution) {
    Engine::UI::CanvasScaler* scaler = m_canvasScaler.Get();
    if (scaler == nullptr)
        return;
    const float match = MatchFor(resolution);
    // MatchFor returns exactly 0 or 1, so this comparison needs no tolerance.
    if (scaler->matchWidthOrHeight() != match)
        scaler->matchWidthOrHeight(match);
}

} // namespace Tolvan
