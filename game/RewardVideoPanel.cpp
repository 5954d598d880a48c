/*
 * Builds a small canvas with one reward button and keeps it in step with the run. Build creates
 * the objects, hands the inner face to the rewarded-video component and keeps references to what
 * later changes. From then on Update shows or hides the offer by the play status, and the
 * component's completion event leads to OnRewardComplete, which counts and rewrites the lower
 * text.
 */
#include "game/RewardVideoPanel.h"

#include "game/PlayManager.h"

#include "framework/ui/RectLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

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
    // The texts lie over the button's face, so they take no pointer hits and leave the press to
    // it.
    label->raycastTarget(false);
    label->text(text);
    return label;
}

} // namespace

RewardVideoPanel* RewardVideoPanel::Build() {
    Engine::SceneObject* root = Engine::SceneObject::Create("RewardVideoCanvas");
    auto* scaler = root->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({360.0f, 640.0f});
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder(10);
    auto* panel = root->AddComponent<RewardVideoPanel>();

    Engine::SceneObject* offer = Engine::UI::CreateUIObject("Offer", root->transform());
    Tolvan::RectLayout::Place(offer->GetComponent<Engine::UI::RectTransform>(), {1.0f, 1.0f}, {-70.0f, -40.0f},
                              {124.0f, 56.0f});
    // Two nested objects keep two switches apart: Update turns the outer offer on and off by
    // status, while the video component gets this inner face as its button object.
    Engine::SceneObject* face = Engine::UI::CreateUIObject("Face", offer->transform());
    Tolvan::RectLayout::Stretch(face->GetComponent<Engine::UI::RectTransform>());
    face->AddComponent<Engine::UI::Image>()->color({0.55f, 0.25f, 0.70f, 1.0f});
    auto* button = face->AddComponent<Engine::UI::Button>();
    Label("Label", face->transform(), {0.0f, 0.45f}, {1.0f, 1.0f}, 15, "Watch a video");
    panel->m_txtThanks = Label("Thanks", face->transform(), {0.0f, 0.0f}, {1.0f, 0.5f}, 12, "for a reward");

    auto* rv = offer->AddComponent<Tolvan::UIButtonRV>();
    rv->m_uiHandle.m_objButton = face;
    rv->m_uiHandle.m_btnReward = button;
    rv->m_isHideUnloaded = true;
    rv->m_isRewardAgain = true;
    rv->m_szLogValue = "LobbyReward";
    // The listener holds a Ref and looks it up at each reward, so a completion that arrives after
    // the panel is gone does nothing.
    const Engine::Ref<RewardVideoPanel> self(panel);
    rv->m_eventOnRewardComplete.AddListener([self] {
        if (RewardVideoPanel* live = self.Get())
            live->OnRewardComplete();
    });
    panel->m_objOffer = offer;
    panel->m_button = rv;
    return panel;
}

void RewardVideoPanel::Update() {
    Engine::SceneObject* offer = m_objOffer.Get();
    if (offer == nullptr)
        return;
    const PLAY_STATUS status = PlayManager::playStatus().value();
    const bool lobby = status == PLAY_STATUS::NONE || status == PLAY_STATUS::FINISHED;
    if (offer->activeSelf() != lobby)
        offer->SetActive(lobby);
}

void RewardVideoPanel::OnRewardComplete() {
    // The count does not depend on the text: with the label gone the reward is still counted.
    ++m_iRewards;
    if (Engine::UI::Text* thanks = m_txtThanks.Get())
        thanks->text("rewards: " + std::to_string(m_iRewards));
}

} // namespace Zibber
