#pragma once
// The real window backend on SDL2: a resizable window (portrait 450 x 800 by default), a
// hardware renderer with a software fallback, sprites rasterised from their descriptions once
// and cached as textures, text through SDL_ttf with a label cache, mouse, touch, keys and the
// accelerometer fed to the engine's input, window size, orientation, focus and full screen kept
// in step with the engine's Screen and Application, typed text, PNG capture of the rendered frame, and
// opening addresses in the browser. Main thread only; one backend per process.

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine::Sdl {

class SdlAudio;

// Edges of the window kept clear of play, in window points from each side (a phone's notch and
// home bar, emulated on a desktop). Applied to Screen's safe area after every size change.
struct SafeInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// How to open the window. Defaults suit a desktop run of the game.
struct BackendDesc {
    std::string title = "Zibber";
    int width = 450; // window size in screen points at start
    int height = 800;
    bool fullScreen = false;              // start full screen (the Screen flag follows)
    bool vsync = true;                    // pace Present by vertical sync (or by the target
                                          // frame rate where the renderer cannot sync)
    bool softwareRenderer = false;        // skip the hardware renderer
    bool hidden = false;                  // do not show the window (tests, capture tools)
    std::filesystem::path fontConfigFile; // fontconfig file for text; empty = the system's
    std::size_t textCacheCapacity = 512;  // labels kept rasterised
    bool audio = true;                    // open the audio device and make it current
    double fixedStep = 0.0;               // > 0: the clock advances exactly this many seconds per
                                          // frame and Present never waits (deterministic captures)
    bool hostPaced = false;               // the host paces the frames (a browser's animation
                                          // frames): Present never waits
    SafeInsets safeInsets;                // cut-outs to emulate on a desktop window
    std::string videoDriver;              // SDL video driver ("dummy": no display at all);
                                          // empty lets SDL choose one that shows a window
                                          // (none: Create fails); SDL_VIDEODRIVER wins
};

// One label to draw this frame, over the sprites, in the order given.
struct TextDrawItem {
    std::string text;     // UTF-8 (plain literals are UTF-8; u8"" ones are char8_t)
    std::string language; // fontconfig tag: "" or "en", "ko", "ja", "zh-cn", "zh-tw"
    int pixelSize = 32;   // font size in pixels
    Color color = Color::white();
    Vector2 position;          // screen pixels, bottom-left origin
    Vector2 pivot{0.5f, 0.5f}; // point of the label's box placed at `position`:
                               // (0, 0) bottom-left .. (1, 1) top-right
};

class SdlBackend final : public Backend {
public:
    // Starts SDL's video, events and sensors, opens the window and a renderer, reports the size
    // to Screen. Nullptr when no window or renderer can be made, which includes having no
    // display unless a driver was asked for (desc.videoDriver or SDL_VIDEODRIVER); the reason
    // goes to `whyNot` when given, else in one line to stderr.
    static std::unique_ptr<SdlBackend> Create(const BackendDesc& desc = {}, std::string* whyNot = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Backend: feeds every pending SDL event to the input queue, Screen and Application (see the
    // .cpp for the mapping), applies a changed Screen full-screen flag, reads the accelerometer
    // and lets the audio device retire ended voices.
    void PollEvents() override;
    // Backend: clears, draws every camera's sprites, this frame's labels, then the UI (every
    // canvas and the immediate labels) on top.
    void Render() override;
    // Backend: writes a requested capture, then shows the frame and paces it: by vertical sync
    // where the renderer has it and vsync was asked for, otherwise to Application's target frame
    // rate (60 when vsync was asked for and no target is set); no pacing with a fixed step.
    void Present() override;
    // Backend: seconds since an arbitrary start; with a fixed step, frames x step.
    double Now() override;
    bool ShouldQuit() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;

    // Sleeps until an event (input, window, quit) arrives or `seconds` have passed, whichever
    // comes first, and takes the event in as PollEvents does (input shows in the next frame).
    // Answers whether one came. For a loop that has nothing to draw until something happens.
    bool WaitForEvent(double seconds);
    // Now() when PollEvents last read an event; -1 before the first.
    double lastEventTime() const;

    // Queues a label for this frame's Render; dropped after it.
    void DrawText(TextDrawItem item);
    // Asks Present to write the rendered frame to a PNG file at `path` before showing it, then
    // to call `done` (when given) with whether it was written. A later request in the same frame
    // replaces an earlier one (whose `done` gets false).
    void RequestCapture(std::filesystem::path path, std::function<void(bool)> done = {});

    // The pixels rendered so far this frame (after Render, before Present), or nullptr.
    std::shared_ptr<const Texture2D> ReadPixels() const;

    // Resizes the window, in screen points; Screen hears of it on the next PollEvents.
    void SetWindowSize(int width, int height);
    // Changes the emulated cut-outs; Screen's safe area follows at once.
    void SetSafeInsets(SafeInsets insets);

    // Opens an address in the system's browser or store app, without a shell. Only http, https,
    // mailto, market and itms-apps addresses without spaces or control characters are opened;
    // false for others and when the system refuses.
    static bool OpenURL(std::string_view url);
    // Whether OpenURL would pass `url` on to the system.
    static bool IsOpenableURL(std::string_view url);

    // The audio device this backend opened and made AudioDevice::current(), or nullptr when
    // audio was not asked for or could not be opened at all. Owned by the backend.
    SdlAudio* audio() const;

    // The SDL renderer's name ("opengl", "software", ...), and whether it is the software one.
    std::string rendererName() const;
    bool isSoftwareRenderer() const;
    // Whether an accelerometer was found and is read each frame.
    bool hasAccelerometer() const;
    // Whether the window is full screen now.
    bool isFullScreen() const;
    // Sprite textures and labels rasterised so far (each happens once per unchanged input).
    std::size_t spriteRasterizeCount() const;
    std::size_t textRasterizeCount() const;

private:
    struct State;
    explicit SdlBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace Engine::Sdl
