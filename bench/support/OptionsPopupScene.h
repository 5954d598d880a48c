#pragma once
// The options popup as a phone shows it, headless: the localiser over the shipped text table, an
// overlay canvas scaled from 720 x 1280 to a 1080 x 1920 screen with an event system, and the
// options popup built by UISettingsPopupBuilder, open. Shared by the benchmark of its frame and
// the test that counts its allocations. Needs the resources root set.

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UICanvasScaler.h"
#include "framework/ui/UISettingsPopupBuilder.h"

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace BenchSupport {

inline Tolvan::UIOptionBase* BuildOptionsPopupScene(Tolvan::StringLocalizer::LANGUAGE language) {
    Engine::Screen::SetResolution(1080, 1920);
    Engine::SceneObject* texts = Engine::SceneObject::Create("StringLocalizer");
    texts->SetActive(false);
    auto* localizer = texts->AddComponent<Tolvan::StringLocalizer>();
    localizer->m_textAsset = Engine::Resources::LoadText("Tables/Localization");
    localizer->m_lstLangOptions = {{Tolvan::StringLocalizer::LANGUAGE::KOREAN, "ko"},
                                   {Tolvan::StringLocalizer::LANGUAGE::JAPANESE, "ja"}};
    texts->SetActive(true);
    Tolvan::StringLocalizer::currentLanguage(language);

    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* root = Engine::UI::CreateUIObject("Canvas");
    auto* scaler = root->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({720.0f, 1280.0f});
    root->AddComponent<Tolvan::UICanvasScaler>();
    root->AddComponent<Engine::UI::Canvas>();
    Tolvan::UIOptionBase* options = Tolvan::UISettingsPopupBuilder::BuildOptions(root->transform());
    Engine::Runtime::Step(); // it starts hidden
    options->Open();
    return options;
}

} // namespace BenchSupport
