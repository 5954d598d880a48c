/*
 * Builds the rewarded-video offer in code and keeps it in step with the play status and the daily
 * count. Build creates the canvas, the counter and the button, and wires them together. Update
 * then refreshes the counter and shows the offer only between runs, while a completed reward comes
 * back through the button's event and takes one from the count. The panel owns the counter and the
 * button only borrows it, which fixes the order of teardown.
 */
#include "game/ads/RewardVideoPanel.h"

#include "game/run/PlayManager.h"

#include "framework/time/TimeManager.h"
#include "framework/ui/RectLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zibber {

namespace {

Engine::UI::Text* Label(const char* name, Engine::Transform* parent, Engine::Vector2 min, Engine::Vector2 max, int size,
                        const char* text) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    Tolvan::RectLayout::Stretch(object->GetComponent<Engine::UI::RectTransform>(), min, max);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->fontSize(size);
    label->color({1.0f, 0.95f, 0.75f, 1.0f});
    label->alignment(Engine::UI::TextAnchor::MiddleCenter);
    // The text lies over the button's image, so it must not catch the taps meant for the button.
    label->raycastTarget(false);
    label->text(text);
    return label;
}

Engine::SceneObject* Look(const char* name, Engine::Transform* parent, Engine::Color color) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    Tolvan::RectLayout::Stretch(object->GetComponent<Engine::UI::RectTransform>());
    object->AddComponent<Engine::UI::Image>()->color(color);
    return object;
}

} // namespace

// The only place that fills m_dailyCount, which Update and OnRewardComplete use without a null
// check, so a panel has to be made through this call.
RewardVideoPanel* RewardVideoPanel::Build() {
    Engine::SceneObject* root = Engine::SceneObject::Create("RewardVideoCanvas");
    auto* scaler = root->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({360.0f, 640.0f});
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder(10);
    // On the root and not on the offer: Update switches the offer off during a run, and has to
    // keep running to switch it on again.
    auto* panel = root->AddComponent<RewardVideoPanel>();
    panel->m_dailyCount = std::make_unique<Tolvan::CloudDailyObEncInt>(
        CLOUD_KEY, Tolvan::CloudPersistence::LATEST, DAILY_VIDEOS, DAILY_VIDEOS,
        Tolvan::EventEx::Check<Tolvan::DateTime>(&Tolvan::TimeManager::LocalNow), 0.0f);

    // Offer (shown in the lobby) > Face (shown while a video is ready) > the in-count look (a
    // button with the videos left) or the no-count look (the time to tomorrow's videos).
    // The upper left corner: the lobby's options button has the right one.
    Engine::SceneObject* offer = Engine::UI::CreateUIObject("Offer", root->transform());
    Tolvan::RectLayout::Place(offer->GetComponent<Engine::UI::RectTransform>(), {0.0f, 1.0f}, {70.0f, -40.0f},
                              {124.0f, 56.0f});
    Engine::SceneObject* face = Engine::UI::CreateUIObject("Face", offer->transform());
    Tolvan::RectLayout::Stretch(face->GetComponent<Engine::UI::RectTransform>());
    Engine::SceneObject* inCount = Look("InCount", face->transform(), {0.55f, 0.25f, 0.70f, 1.0f});
    auto* button = inCount->AddComponent<Engine::UI::Button>();
    Label("Label", inCount->transform(), {0.0f, 0.45f}, {1.0f, 1.0f}, 15, "Watch a video");
    Engine::UI::Text* count = Label("Count", inCount->transform(), {0.0f, 0.0f}, {1.0f, 0.5f}, 12, "");
    Engine::SceneObject* noCount = Look("NoCount", face->transform(), {0.25f, 0.22f, 0.30f, 1.0f});
    Label("Label", noCount->transform(), {0.0f, 0.45f}, {1.0f, 1.0f}, 13, "No videos left");
    Engine::UI::Text* reset = Label("Reset", noCount->transform(), {0.0f, 0.0f}, {1.0f, 0.5f}, 12, "");

    // Sits on the offer, one level above the face it is given to hide, so hiding the face does not
    // deactivate this component as well.
    auto* rv = offer->AddComponent<Tolvan::UIButtonRvDailyCount>();
    rv->m_uiHandle.m_objButton = face;
    rv->m_uiHandle.m_btnReward = button;
    rv->m_isHideUnloaded = true;
    rv->m_isRewardAgain = true;
    rv->m_szLogValue = "LobbyReward";
    rv->m_szRemainCountFormat = "CUR_VALUE/MAX_VALUE today";
    rv->m_txtRemainCount = count;
    rv->m_objInCount = inCount;
    rv->m_objNoCount = noCount;
    rv->m_txtInitTime = reset;
    // The listener holds a Ref and looks the panel up at each call, so a reward that completes
    // after the panel is gone does nothing.
    const Engine::Ref<RewardVideoPanel> self(panel);
    rv->m_eventOnRewardComplete.AddListener([self] {
        if (RewardVideoPanel* live = self.Get())
            live->OnRewardComplete();
    });
    panel->m_dailyCount->Update(); // today's count before the button first shows it
    rv->SetDailyValue(panel->m_dailyCount.get());
    panel->m_objOffer = offer;
    panel->m_button = rv;
    return panel;
}

void RewardVideoPanel::Update() {
    // Refreshed before the offer is looked at, so the count also follows the day during a run,
    // when the offer is hidden.
    m_dailyCount->Update();
    Engine::SceneObject* offer = m_objOffer.Get();
    if (offer == nullptr)
        return;
    const PLAY_STATUS status = PlayManager::playStatus().value();
    const bool lobby = status == PLAY_STATUS::NONE || status == PLAY_STATUS::FINISHED;
    // SetActive is called only when the state has to change, not on every frame.
    if (offer->activeSelf() != lobby)
        offer->SetActive(lobby);
}

void RewardVideoPanel::OnDestroy() {
    // The counter is still alive at this point, as the member is freed only with the panel itself.
    if (Tolvan::UIButtonRvDailyCount* button = m_button.Get())
        button->Clear(); // the counter goes with this panel
}

void RewardVideoPanel::OnRewardComplete() {
    ++m_iRewards;
    // The count stops at 0 while m_iRewards goes on: from 3, four rewards give 2, 1, 0 and 0, with
    // m_iRewards at 4.
    if (m_dailyCount->value() > 0)
        m_dailyCount->value(m_dailyCount->value() - 1);
}

} // namespace Zibber
