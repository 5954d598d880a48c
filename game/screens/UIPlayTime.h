#pragma once
// The running time: follows the play manager's clock and writes it in the running time's format
// (RecordText::PlayTimeFormat), so it counts during a run, stands at the final time on the
// result and is empty at 0. The text is built into storage kept between frames. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/ObservableType.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Zibber {

class UIPlayTime : public Tolvan::CachedBehaviour {
public:
    // The label (scene setting); may be missing.
    Engine::Ref<Engine::UI::Text> m_txtPlayTime;

    // Writes the clock's value into the label.
    void OnPlayTime(Tolvan::ObservableType::ObEncFloat& playTime);

protected:
    // Follows the clock with an immediate call.
    void Start() override;
    void OnDestroy() override;

private:
    std::string m_szText;
};

} // namespace Zibber
