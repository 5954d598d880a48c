#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/device/Screen.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

HeadlessBackend::HeadlessBackend(const HeadlessDesc& desc) : m_desc(desc) {
    if (!(m_desc.fixedStep > 0.0))
        m_desc.fixedStep = 1.0 / 60.0; // a clock that never moves would freeze every wait
    Screen::SetResolution(m_desc.width, m_desc.height);
}

HeadlessBackend* HeadlessBackend::Install(const HeadlessDesc& desc) {
    return static_cast<HeadlessBackend*>(Runtime::SetBackend(std::make_unique<HeadlessBackend>(desc)));
}

void HeadlessBackend::InjectAt(int frame, std::function<void()> inject) {
    if (inject)
        m_pending.push_back(Injection{frame, std::move(inject)});
}

void HeadlessBackend::Inject(std::function<void()> inject) { InjectAt(m_frames + 1, std::move(inject)); }

void HeadlessBackend::PollEvents() {
    ++m_frames;
    // The step of a frame is a whole number of fixed steps from zero, so no drift accumulates.
    m_now = m_frames * m_desc.fixedStep;
    InputFeed::BeginFrame();
    // Injections may queue more; take the due ones out first, keeping their order.
    std::vector<Injection> due;
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                       [this](const Injection& i) { return i.frame > m_frames; });
    std::move(split, m_pending.end(), std::back_inserter(due));
    m_pending.erase(split, m_pending.end());
    for (const Injection& injection : due)
        injection.inject();
}

} // namespace Engine
