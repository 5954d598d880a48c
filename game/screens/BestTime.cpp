#include "game/screens/BestTime.h"

#include "game/run/PlayManager.h"

#include "framework/behaviour/StaticReset.h"

namespace Zibber {

namespace {

Tolvan::ObservableType::ObEncFloat& StandIn() {
    static auto* best = [] {
        Tolvan::RegisterStaticReset([] { StandIn().Value(0.0f); });
        return new Tolvan::ObservableType::ObEncFloat(0.0f);
    }();
    return *best;
}

void OnRecordPlay(float argPlayTime) {
    if (argPlayTime > StandIn().Value())
        StandIn().Value(argPlayTime);
}

} // namespace

Tolvan::ObservableType::ObEncFloat& BestTime::bestRecord() {
    return StandIn();
}

void BestTime::Follow() {
    // The event refuses a handler it holds already.
    PlayManager::onRecordPlay().Add(&OnRecordPlay);
}

} // namespace Zibber
