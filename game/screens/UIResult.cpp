/*
 * Fills and shows the result window from the run's events. A timeline end during play sets a flag,
 * the result event writes times and title and opens the window, and the exit or the next start
 * closes it. SetResult reads the current values each time, so the language handler can use it
 * again while the window is open.
 */
#include "game/screens/UIResult.h"

#include "game/bullets/SpawnManager.h"
#include "game/run/PlayManager.h"
#include "game/screens/BestTime.h"
#include "game/screens/RecordText.h"

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/TextEx.h"

namespace Zibber {

namespace {

// Empty references in the list are passed over, so a scene may leave entries unset.
void SetTextAll(const std::vector<Engine::Ref<Engine::UI::Text>>& labels, const std::string& text) {
    for (const Engine::Ref<Engine::UI::Text>& label : labels)
        if (Engine::UI::Text* element = label.Get())
            Tolvan::TextEx::SetTextInLanguageFace(*element, text);
}

} // namespace

void UIResult::Start() {
    UIPopupGlobal::Start();
    Tolvan::StringLocalizer::onLanguage().Add(Tolvan::EventEx::Bind<&UIResult::OnLanguage>(this));
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&UIResult::OnPlayStarted>(this));
    PlayManager::onPlayResult().Add(Tolvan::EventEx::Bind<&UIResult::OnPlayResult>(this));
    PlayManager::onPlayExit().Add(Tolvan::EventEx::Bind<&UIResult::OnPlayFinished>(this));
    SpawnManager::onTimelineEnd().Add(Tolvan::EventEx::Bind<&UIResult::OnTimelineEnd>(this));
    // The window has nothing to show before the first result, so it begins closed.
    CloseSilently();
}

void UIResult::OnDestroy() {
    UIPopupGlobal::OnDestroy();
    Tolvan::StringLocalizer::onLanguage().Delete(Tolvan::EventEx::Bind<&UIResult::OnLanguage>(this));
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&UIResult::OnPlayStarted>(this));
    PlayManager::onPlayResult().Delete(Tolvan::EventEx::Bind<&UIResult::OnPlayResult>(this));
    PlayManager::onPlayExit().Delete(Tolvan::EventEx::Bind<&UIResult::OnPlayFinished>(this));
    SpawnManager::onTimelineEnd().Delete(Tolvan::EventEx::Bind<&UIResult::OnTimelineEnd>(this));
}

void UIResult::SetResult() {
    SetTextAll(m_txtBestRecord, RecordText::Record(static_cast<float>(BestTime::bestRecord())));
    SetTextAll(m_txtRecord, RecordText::Record(static_cast<float>(PlayManager::playTime())));
    // Without title labels the lookup of the localized title is skipped.
    if (!m_txtTitle.empty())
        SetTextAll(m_txtTitle,
                   Tolvan::StringLocalizer::GetLocalizedString(m_bTableEnded ? m_szTitleLevelEnd : m_szTitleHit));
}

void UIResult::OnPlayResult() {
    // Written before opening, so the window does not come up with the previous run's times.
    SetResult();
    Open();
}

// The flag has to be set before the result event arrives, because SetResult picks the title from
// it at that moment.
void UIResult::OnTimelineEnd() {
    // The spawner says so every frame until the exit; only the end of a run still playing counts.
    if (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING)
        m_bTableEnded = true;
}

void UIResult::OnPlayStarted() {
    // Cleared for each run; otherwise one run that reached the timeline's end would give its title
    // to the results after it.
    m_bTableEnded = false;
    ReqClose();
}

void UIResult::OnPlayFinished() {
    ReqClose();
}

void UIResult::OnClickClose() {
    // Only asks for the exit; the window closes when onPlayExit comes back through OnPlayFinished.
    PlayManager::ReqExitPlay();
}

void UIResult::OnLanguage(Tolvan::StringLocalizer::LANGUAGE) {
    // A closed window needs no rewrite, as OnPlayResult looks the texts up again in the language
    // then current.
    if (isOpend())
        SetResult();
}

} // namespace Zibber
