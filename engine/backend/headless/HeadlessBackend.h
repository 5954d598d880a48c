#pragma once
// The backend without a window or audio device: a fixed step per frame, a fixed screen size and
// input injected by the caller. Deterministic, so a test can play a whole run in milliseconds.
// Main thread only.

#include "engine/core/Runtime.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Definition record of a headless backend, with its defaults.
struct HeadlessDesc {
    double fixedStep = 1.0 / 60.0; // seconds of clock per frame
    int width = 720;               // screen pixels
    int height = 1280;
};

class HeadlessBackend final : public Backend {
public:
    // Reports the screen size to Engine::Screen; the clock starts at 0.
    explicit HeadlessBackend(const HeadlessDesc& desc = {});
    // Makes one and installs it in the runtime (which owns it). Transient result.
    static HeadlessBackend* Install(const HeadlessDesc& desc = {});

    // Queues input for the frame numbered `frame` (Time::frameCount() during that frame); it
    // runs at that frame's poll, in the order queued. Frames already past run at the next poll.
    // `inject` writes through InputFeed.
    void InjectAt(int frame, std::function<void()> inject);
    // Queues input for the next frame.
    void Inject(std::function<void()> inject);
    // Makes ShouldQuit answer true from now on.
    void RequestQuit() { m_quit = true; }
    // Frames polled so far.
    int frames() const { return m_frames; }

    // Backend: starts the input frame, advances the clock one step, runs the due injections.
    void PollEvents() override;
    // Backend: nothing is drawn or shown.
    void Render() override {}
    void Present() override {}
    // Backend: seconds, a whole number of fixed steps since start-up.
    double Now() override { return m_now; }
    // Backend: true after RequestQuit.
    bool ShouldQuit() override { return m_quit; }
    // Backend: the fixed screen size, pixels.
    int ScreenWidth() const override { return m_desc.width; }
    int ScreenHeight() const override { return m_desc.height; }

private:
    struct Injection {
        int frame = 0;
        std::function<void()> inject;
    };
    HeadlessDesc m_desc;
    double m_now = 0.0;
    int m_frames = 0;
    bool m_quit = false;
    std::vector<Injection> m_pending;
};

} // namespace Engine
