// Costs of the localiser: one label text looked up in the loaded language (the shipped table),
// and one language switch with 200 bound labels, which reloads the table's column and renders
// every label again. The preference store lives in memory, in a scratch data folder.

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/StringLocalizer.h"
#include "framework/ui/TextEx.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

using Tolvan::StringLocalizer;
using LANGUAGE = StringLocalizer::LANGUAGE;

// A fresh world with the game's text table loaded in English and an in-memory store.
class LocalizedWorld {
public:
    LocalizedWorld() {
        m_folder =
            std::filesystem::temp_directory_path() / ("zibber-bench-l10n-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        Engine::Application::persistentDataPath(m_folder);
        Engine::PlayerPrefs::Open(std::filesystem::path());
        Tolvan::SecurePrefs::Reset();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        Engine::SceneObject* object = Engine::SceneObject::Create("StringLocalizer");
        object->SetActive(false);
        auto* localizer = object->AddComponent<StringLocalizer>();
        localizer->m_textAsset = Engine::Resources::LoadText("Tables/Localization");
        localizer->m_textBannedWord = Engine::Resources::LoadText("Tables/BannedWord");
        localizer->m_lstLangOptions = {{LANGUAGE::KOREAN, "ko"},
                                       {LANGUAGE::CHINESE_SIMPLIFIED, "zh-cn"},
                                       {LANGUAGE::CHINESE_TRADITIONAL, "zh-tw"},
                                       {LANGUAGE::JAPANESE, "ja"}};
        object->SetActive(true);
        StringLocalizer::currentLanguage(LANGUAGE::ENGLISH);
    }
    ~LocalizedWorld() {
        Engine::Runtime::Reset();
        Tolvan::ResetBehaviourStatics();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Application::persistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    LocalizedWorld(const LocalizedWorld&) = delete;
    LocalizedWorld& operator=(const LocalizedWorld&) = delete;

private:
    std::filesystem::path m_folder;
};

void BM_LocalizedLookup(benchmark::State& state) {
    LocalizedWorld world;
    for (auto _ : state) {
        std::string text = StringLocalizer::GetLocalizedString("TXT_PROMPT_START");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LocalizedLookup);

// Each iteration switches to the next of the five languages; the labels render in each.
void BM_LanguageSwitch(benchmark::State& state) {
    LocalizedWorld world;
    static constexpr std::array<const char*, 4> kIds = {"TXT_PROMPT_START", "TXT_HIT", "TXT_CONTROLLER_PAD",
                                                        "TXT_MONDAY"};
    const int labels = static_cast<int>(state.range(0));
    std::vector<Engine::UI::Text*> bound;
    for (int i = 0; i < labels; ++i) {
        auto* label = Engine::SceneObject::Create("Label")->AddComponent<Engine::UI::Text>();
        Tolvan::TextEx::SetLocalizedText(*label, kIds[static_cast<std::size_t>(i) % kIds.size()]);
        bound.push_back(label);
    }
    Engine::Runtime::Step(); // the bindings start and follow the language from here on
    static constexpr std::array<LANGUAGE, 5> kOrder = {LANGUAGE::KOREAN, LANGUAGE::CHINESE_SIMPLIFIED,
                                                       LANGUAGE::CHINESE_TRADITIONAL, LANGUAGE::JAPANESE,
                                                       LANGUAGE::ENGLISH};
    std::size_t next = 0;
    for (auto _ : state) {
        StringLocalizer::currentLanguage(kOrder[next]);
        next = (next + 1) % kOrder.size();
        benchmark::DoNotOptimize(bound.front()->text().data());
    }
    if (bound.front()->text() == kIds[0])
        state.SkipWithError("the labels were not localised");
    state.counters["labels"] = labels;
}
BENCHMARK(BM_LanguageSwitch)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
