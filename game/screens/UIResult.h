#pragma once
// The result screen: when a run ends it writes the run's time and the best time (which already
// includes the run) into every one of its labels, one per layout, and opens; it closes when the
// next run starts or the player leaves. Its close button and its back-key action leave the run
// for the lobby. Main thread only.

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UIPopupGlobal.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Zibber {

class UIResult : public Tolvan::UIPopupGlobal<UIResult> {
public:
    // The best time's and the run's time's labels (scene settings); missing ones are skipped.
    std::vector<Engine::Ref<Engine::UI::Text>> m_txtBestRecord;
    std::vector<Engine::Ref<Engine::UI::Text>> m_txtRecord;
    // The title's labels and its identifiers: a hit, or the end of the spawn table.
    std::vector<Engine::Ref<Engine::UI::Text>> m_txtTitle;
    std::string m_szTitleHit = "TXT_HIT";
    std::string m_szTitleLevelEnd = "TXT_LEVEL_END";

    // The back key leaves the run (OnClickClose, bound by the scene) instead of only hiding.
    UIResult() { m_bCloseOnEscape = false; }

    // Writes both times into their labels.
    void SetResult();
    // SetResult, then opens.
    void OnPlayResult();
    // Close, after the close delay when there is one.
    void OnPlayStarted();
    void OnPlayFinished();
    // The close button: PlayManager::ReqExitPlay().
    void OnClickClose();
    // The spawn table ran out: the run that ends now ended with the level.
    void OnTimelineEnd();

    // A language change rewrites the shown times in the new language's words.
    void OnLanguage(Tolvan::StringLocalizer::LANGUAGE language);

protected:
    // Follows the run's start, result and exit, then closes silently.
    void Start() override;
    void OnDestroy() override;

private:
    bool m_bTableEnded = false;
};

} // namespace Zibber
