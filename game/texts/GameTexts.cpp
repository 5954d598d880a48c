#include "game/texts/GameTexts.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

namespace Zibber {

using Tolvan::StringLocalizer;
using LANGUAGE = StringLocalizer::LANGUAGE;

std::vector<StringLocalizer::Option> GameTexts::FontOptions() {
    // The CJK languages share characters whose shapes differ by region: each needs its own face.
    return {{LANGUAGE::KOREAN, "ko"},
            {LANGUAGE::ENGLISH, ""},
            {LANGUAGE::CHINESE_SIMPLIFIED, "zh-cn"},
            {LANGUAGE::CHINESE_TRADITIONAL, "zh-tw"},
            {LANGUAGE::JAPANESE, "ja"}};
}

StringLocalizer* GameTexts::EnsureLocalizer() {
    if (StringLocalizer::IsInstantiated())
        return StringLocalizer::Instance();
    Engine::SceneObject* object = Engine::SceneObject::Create("StringLocalizer");
    object->SetActive(false); // the tables are set before it wakes and loads them
    auto* localizer = object->AddComponent<StringLocalizer>();
    localizer->m_textAsset = Engine::Resources::LoadText(TABLE_PATH);
    localizer->m_textBannedWord = Engine::Resources::LoadText(BANNED_WORD_PATH);
    localizer->m_lstLangOptions = FontOptions();
    object->SetActive(true);
    return localizer;
}

} // namespace Zibber
