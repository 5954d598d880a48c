/*
 * Compares the chosen clock with a stored due time on each Update and calls the actions once that
 * time is reached.
 */
#include "framework/routines/IntervalProcessor.h"

#include "engine/core/Time.h"

namespace Tolvan {

float IntervalProcessor::currentTime() const {
    return m_bRealtime ? Engine::Time::realtimeSinceStartup() : Engine::Time::time();
}

// A true answer uses up the turn: with a positive interval, a second call in the same frame gets
// false, so another caller would take the turn from Update.
bool IntervalProcessor::isUpdateTime() {
    const float now = currentTime();
    if (m_fNextUpdateTime > now)
        return false;
    // Counts from now, not from the missed due time: with interval 0.5 and a call due at 10.5, a
    // frame at 10.7 sets 11.2. A changed interval applies from the next scheduling.
    m_fNextUpdateTime = now + m_fInterval;
    return true;
}

void IntervalProcessor::AddProcessor(const EventEx::On<>& action) {
    if (!action.isEmpty())
        m_eventProcessors.Add(action);
}

void IntervalProcessor::RemoveProcessor(const EventEx::On<>& action) {
    m_eventProcessors.Delete(action);
}

void IntervalProcessor::ClearProcessor() {
    m_eventProcessors.DeleteAll();
}

IntervalProcessor* IntervalProcessor::CreateProcessor(Engine::SceneObject* argObject, float argInterval,
                                                      const std::vector<EventEx::On<>>& argActions) {
    if (argObject == nullptr)
        return nullptr;
    auto* processor = argObject->AddComponent<IntervalProcessor>();
    processor->interval(argInterval);
    for (const EventEx::On<>& action : argActions)
        processor->AddProcessor(action);
    return processor;
}

void IntervalProcessor::Update() {
    if (isUpdateTime())
        m_eventProcessors.Call();
}

} // namespace Tolvan
