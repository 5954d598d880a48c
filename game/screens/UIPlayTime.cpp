/*
 * Observes the play manager's clock and rewrites the label whenever a new value gives a different
 * text.
 */
#include "game/screens/UIPlayTime.h"

#include "game/run/PlayManager.h"
#include "game/screens/RecordText.h"

#include "framework/time/DurationText.h"

namespace Zibber {

void UIPlayTime::Start() {
    CachedBehaviour::Start();
    PlayManager::playTime().AddObserver(Tolvan::EventEx::Bind<&UIPlayTime::OnPlayTime>(this), true);
}

void UIPlayTime::OnDestroy() {
    PlayManager::playTime().DelObserver(Tolvan::EventEx::Bind<&UIPlayTime::OnPlayTime>(this));
    CachedBehaviour::OnDestroy();
}

void UIPlayTime::OnPlayTime(Tolvan::ObservableType::ObEncFloat& playTime) {
    Engine::UI::Text* label = m_txtPlayTime.Get();
    if (label == nullptr)
        return;
    // The formatter appends, so without clearing, each time would be added behind the previous
    // one; clearing a string in practice keeps its storage for reuse.
    m_szText.clear();
    Tolvan::FloatExtensions::AppendRemainSeconds(static_cast<float>(playTime), RecordText::PlayTimeFormat(), m_szText);
    if (m_szText != label->text())
        label->text(m_szText);
}

} // namespace Zibber
