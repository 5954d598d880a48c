#pragma once
// Builds the online components' panels into a canvas from code, in the message boxes' style: the
// cross-promotion popup (the promoted game's name, its picture, a link button and a close
// button), the screenshot panel (the capture in a frame, save, share and cancel), the leaderboard
// view (title, ten rows, the player's rank) and the share notice. Each panel starts hidden and
// fills its parent. Main thread only.

#include "framework/online/CrossPromotion.h"
#include "framework/online/UILeaderboardView.h"
#include "framework/online/UIScreenShot.h"
#include "framework/online/UIShareNotice.h"
#include "framework/ui/UIMessageBoxBuilder.h"

#include <vector>

namespace Tolvan {

class OnlinePanelsBuilder {
public:
    // The panel under `parent` with its component on a holder object; nullptr without a parent.
    // Transient.
    static CrossPromotion* BuildCrossPromotion(Engine::Transform* parent, const UIMessageBoxStyle& style = {});
    // The objects listed are hidden while the screen is captured (the button that asked, say).
    static UIScreenShot* BuildScreenShot(Engine::Transform* parent,
                                         std::vector<Engine::Ref<Engine::SceneObject>> hideWhileCapturing,
                                         const UIMessageBoxStyle& style = {});
    static UILeaderboardView* BuildLeaderboard(Engine::Transform* parent, const UIMessageBoxStyle& style = {});
    static UIShareNotice* BuildShareNotice(Engine::Transform* parent, const UIMessageBoxStyle& style = {});
};

} // namespace Tolvan
