#include "engine/backend/sdl/SdlBackend.h"

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/SpriteRaster.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/UiRenderer.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "platform/clock/FramePacer.h"
#include "platform/fonts/FontLookup.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h> // PNG captures; a page is captured by its browser
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine::Sdl {

namespace {

double RealNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back key
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_F11:
        return KeyCode::F11;
    default:
        return KeyCode::None;
    }
}

bool SameSprite(const SpriteDesc& a, const SpriteDesc& b) {
    return a.shape == b.shape && a.fill == b.fill && a.outline == b.outline && a.thickness == b.thickness &&
           a.cornerRadius == b.cornerRadius && a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight;
}

struct CachedSprite {
    SpriteDesc desc;                // as registered (a sized texture keeps the original too)
    SDL_Texture* texture = nullptr; // owned; nullptr when it could not be made
    bool sized = false;             // rasterised at a drawn size rather than the described one
    BlendImage blend;               // sized textures on the software renderer: the pixels the
                                    // backend blends itself
    std::shared_ptr<const Texture2D> picture; // the pixels of a Texture sprite, as rasterised
};

// The software renderer copies a scaled, blended texture through a temporary surface on every
// call, ten times the cost of a same-size copy; so there sprites get textures rasterised at the
// size they are drawn, up to this many pixels a side and this many sizes per sprite (past
// that, the described texture is scaled as on other renderers).
constexpr int kMaxSizedPixels = 256;
constexpr int kMaxSizedVariants = 16;

// SDL's subsystems for the backend's life; SDL_Quit only when the last user leaves.
struct SdlVideo {
    bool ok = false;
    bool sensors = false;
    std::string error; // why video did not start
    // `driver` names SDL's video driver ("dummy", "offscreen", ...); empty lets SDL choose. The
    // SDL_VIDEODRIVER environment variable wins over it.
    explicit SdlVideo(const std::string& driver) {
        const bool asked = !driver.empty() || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
        if (!driver.empty())
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
#if defined(__linux__) && !defined(__ANDROID__)
        // Without a display server SDL would try each driver in turn (printing their complaints)
        // and settle for one that shows nothing.
        if (!asked) {
            const bool x11 = SDL_getenv("DISPLAY") != nullptr;
            const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
            if (!x11 && !wayland) {
                error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
                return;
            }
            // Only the display servers named, in SDL's own order of preference.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
        }
#endif
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!ok) {
            error = SDL_GetError();
            return;
        }
        // A driver that draws into memory only (offscreen, dummy) is a window nobody sees: taken
        // when asked for, never by SDL's own choice.
        const std::string chosen = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!asked && (chosen == "offscreen" || chosen == "dummy")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            ok = false;
            error = "no display (SDL found only its " + chosen + " video driver)";
            return;
        }
        // Sensors are optional: most desktops have none.
        sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    }
    ~SdlVideo() {
        if (sensors)
            SDL_QuitSubSystem(SDL_INIT_SENSOR);
        if (ok)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

} // namespace

struct SdlBackend::State {
    explicit State(const BackendDesc& d) : desc(d), video(d.videoDriver) {}

    BackendDesc desc;
    SdlVideo video;
    bool ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    bool canVsync = false;
    bool vsyncOn = false; // the renderer presents in step with the display
    Platform::FramePacer pacer{0.0};
    SDL_Sensor* accelerometer = nullptr;
    bool quit = false;
    bool fullScreen = false;
    int outputWidth = 0;
    int outputHeight = 0;
    double lastEvent = -1.0; // Now() of the last event read
    double fixedClock = 0.0; // seconds, with a fixed step

    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<Platform::FontLookup> fonts;
    std::unique_ptr<FontSet> fontSet;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<SdlTextMeasurer> measurer; // the UI measures text with the fonts it is drawn with
    std::vector<TextDrawItem> labels;
    UI::DrawList ui; // rebuilt every frame, capacity kept

    std::unordered_map<std::string, CachedSprite> sprites; // by name, or name and drawn size
    std::unordered_map<std::string, int> sizedVariants;    // sized textures per sprite name
    std::string spriteKey;                                 // lookup scratch: no allocation per draw
    std::uint64_t spriteGeneration = 0;
    std::size_t spritesRasterized = 0;

    std::vector<Camera*> cameras;
    RenderQueue queue;

    std::array<SDL_FingerID, Input::MaxTouches> fingers{};
    std::array<bool, Input::MaxTouches> fingerUsed{};

    std::filesystem::path capturePath;
    std::function<void(bool)> captureDone;
    bool captureRequested = false;

    ~State() {
        audio.reset(); // clears AudioDevice::current first
        measurer.reset();
        texts.reset();
        fontSet.reset();
        for (auto& [name, sprite] : sprites)
            SDL_DestroyTexture(sprite.texture);
        if (accelerometer)
            SDL_SensorClose(accelerometer);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (ttf)
            TTF_Quit();
    }

    // Window points to drawable pixels (they differ on high-density screens).
    Vector2 PointsToPixels(float x, float y) const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const float sx = w > 0 ? static_cast<float>(outputWidth) / static_cast<float>(w) : 1.0f;
        const float sy = h > 0 ? static_cast<float>(outputHeight) / static_cast<float>(h) : 1.0f;
        return {x * sx, static_cast<float>(outputHeight) - y * sy};
    }

    void UpdateOutputSize() {
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
            SDL_GetWindowSize(window, &w, &h);
        if (w == outputWidth && h == outputHeight)
            return;
        outputWidth = w;
        outputHeight = h;
        Screen::SetResolution(w, h); // also sets the orientation from the shape, and a whole-screen safe area
        ApplySafeArea();
        float dpi = 0.0f;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0)
            Screen::SetDpi(dpi);
    }

    // The emulated insets, from window points to pixels with a bottom-left origin.
    void ApplySafeArea() {
        const SafeInsets& in = desc.safeInsets;
        const Vector2 topLeft = PointsToPixels(static_cast<float>(in.left), static_cast<float>(in.top));
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const Vector2 bottomRight =
            PointsToPixels(static_cast<float>(w - in.right), static_cast<float>(h - in.bottom));
        // Insets that overlap leave an empty area rather than an inverted one.
        const float width = std::max(bottomRight.x - topLeft.x, 0.0f);
        const float height = std::max(topLeft.y - bottomRight.y, 0.0f);
        Screen::SetSafeArea(Rect{topLeft.x, bottomRight.y, width, height});
    }

    void ApplyFullScreen(bool on) {
        if (on == fullScreen)
            return;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            fullScreen = on;
        else
            std::fprintf(stderr, "zibber: cannot switch full screen: %s\n", SDL_GetError());
        Screen::fullScreen(fullScreen);
    }

    // A small id for an SDL finger, stable while it is down; -1 when all are taken.
    int FingerSlot(SDL_FingerID id, bool claim) {
        for (int i = 0; i < Input::MaxTouches; ++i)
            if (fingerUsed[i] && fingers[i] == id)
                return i;
        if (!claim)
            return -1;
        for (int i = 0; i < Input::MaxTouches; ++i) {
            if (!fingerUsed[i]) {
                fingerUsed[i] = true;
                fingers[i] = id;
                return i;
            }
        }
        return -1;
    }

    void HandleWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const int oldW = outputWidth;
            const int oldH = outputHeight;
            UpdateOutputSize();
            if (oldW != outputWidth || oldH != outputHeight)
                Runtime::SendRectTransformDimensionsChange();
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetFocused(true); // tells the components on a real change
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (Application::isFocused()) {
                // Keys held while the focus leaves never report their release.
                InputFeed::Reset();
                fingerUsed.fill(false);
                Application::SetFocused(false);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A minimised desktop window is the application in the background, as on a phone.
            Application::SetPaused(true); // tells the components on a real change
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Application::SetPaused(false);
            break;
        default:
            break;
        }
    }

    void HandleEvent(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::SetPaused(true); // tells the components on a real change
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetPaused(false);
            break;
        case SDL_TEXTINPUT:
            InputFeed::TypedText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                InputFeed::TypedText("\b"); // repeats too, like typed characters
            if (e.key.repeat)
                break;
            const KeyCode key = ToKeyCode(e.key.keysym.sym);
            if (key == KeyCode::F11)
                Screen::fullScreen(!fullScreen); // applied below, like any other request
            if (key != KeyCode::None)
                InputFeed::KeyDown(key);
            break;
        }
        case SDL_KEYUP: {
            const KeyCode key = ToKeyCode(e.key.keysym.sym);
            if (key != KeyCode::None)
                InputFeed::KeyUp(key);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                InputFeed::MouseMove(
                    PointsToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break; // the touch itself arrives as a finger event
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0)
                break;
            const Vector2 at = PointsToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                InputFeed::MouseButtonDown(button, at);
            else
                InputFeed::MouseButtonUp(button, at);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 at{e.tfinger.x * static_cast<float>(outputWidth),
                             (1.0f - e.tfinger.y) * static_cast<float>(outputHeight)};
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0)
                break;
            if (e.type == SDL_FINGERDOWN) {
                InputFeed::TouchDown(slot, at);
            } else if (e.type == SDL_FINGERMOTION) {
                InputFeed::TouchMove(slot, at);
            } else {
                InputFeed::TouchUp(slot, at);
                fingerUsed[static_cast<std::size_t>(slot)] = false;
            }
            break;
        }
        default:
            break;
        }
    }

    void RefreshSprites() {
        const std::uint64_t generation = SpriteRegistry::generation();
        if (generation == spriteGeneration)
            return;
        spriteGeneration = generation;
        // Keep every texture whose description did not change; only changed ones are redone.
        for (auto it = sprites.begin(); it != sprites.end();) {
            const SpriteDesc* now = SpriteRegistry::Find(it->second.desc.name);
            if (now && SameSprite(*now, it->second.desc) &&
                SpriteRegistry::FindTexture(now->name) == it->second.picture) {
                ++it;
                continue;
            }
            if (it->second.sized)
                --sizedVariants[it->second.desc.name];
            SDL_DestroyTexture(it->second.texture);
            it = sprites.erase(it);
        }
    }

    // The texture of `desc`, for the UI.
    SDL_Texture* SpriteTexture(const SpriteDesc& desc) {
        const CachedSprite* sprite = Sprite(desc, 0, 0);
        return sprite ? sprite->texture : nullptr;
    }

    // The cached sprite of `desc`; with a drawn size (width, height > 0) one rasterised at that
    // size when the limits allow (its `sized` tells). Transient: valid until the cache changes.
    const CachedSprite* Sprite(const SpriteDesc& desc, int width, int height) {
        bool sized = width > 0 && height > 0 && width <= kMaxSizedPixels && height <= kMaxSizedPixels;
        spriteKey.assign(desc.name);
        if (sized) { // "\x1f<w>x<h>"; short texts, so no allocation and no printf in a per-sprite lookup
            spriteKey += '\x1f';
            spriteKey += std::to_string(width);
            spriteKey += 'x';
            spriteKey += std::to_string(height);
        }
        if (auto found = sprites.find(spriteKey); found != sprites.end())
            return &found->second;
        if (sized && sizedVariants[desc.name] >= kMaxSizedVariants)
            return Sprite(desc, 0, 0);
        SpriteDesc drawn = desc;
        if (sized) {
            drawn.pixelWidth = width;
            drawn.pixelHeight = height;
            ++sizedVariants[desc.name];
        }
        const SpriteImage image = RasterizeSprite(drawn);
        // ARGB8888 is every renderer's native order; the software renderer blends it on its fast
        // path, while other orders take a per-pixel conversion on every draw.
        std::vector<std::uint8_t> argb(image.rgba.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 image.width, image.height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, argb.data(), image.width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            ++spritesRasterized;
        }
        // A failed texture is remembered too, so it is not retried every frame.
        CachedSprite entry{desc, texture, sized, {}, SpriteRegistry::FindTexture(desc.name)};
        if (sized && software)
            entry.blend = BlendImage::FromRgba(image.width, image.height, image.rgba);
        return &sprites.emplace(spriteKey, std::move(entry)).first->second;
    }

    // The window's pixels for the backend's own sprite copies, after the renderer has drawn what
    // it queued: only for the software renderer on a 32-bit xRGB window, else none.
    bool BeginDirectBlend(const SDL_Rect& clip, BlendTarget& target) {
        if (!software)
            return false;
        // The software renderer draws into this same surface. One that needs locking would refuse
        // the renderer's own copies while locked, so it keeps to the renderer's path.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || SDL_MUSTLOCK(surface) ||
            (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
             surface->format->format != SDL_PIXELFORMAT_ARGB8888))
            return false;
        if (SDL_RenderFlush(renderer) != 0)
            return false;
        const int x0 = std::max(clip.x, 0);
        const int y0 = std::max(clip.y, 0);
        target = BlendTarget{static_cast<std::uint32_t*>(surface->pixels),
                             surface->pitch,
                             x0,
                             y0,
                             std::min(clip.x + clip.w, surface->w) - x0,
                             std::min(clip.y + clip.h, surface->h) - y0};
        return true;
    }

    void DrawCamera(Camera& camera) {
        const Rect view = camera.pixelRect();
        const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(outputHeight - view.yMax()),
                            static_cast<int>(view.width), static_cast<int>(view.height)};
        SDL_RenderSetClipRect(renderer, &clip);
        const Color bg = camera.backgroundColor();
        SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
        // The background replaces what is there; a blended fill costs a blend per pixel.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

        const float pixelsPerUnit = view.height / (2.0f * camera.orthographicSize());
        queue.Build(camera);
        BlendTarget direct;
        const bool canBlend = BeginDirectBlend(clip, direct);
        for (const SpriteDrawItem& item : queue.items()) {
            if (!item.sprite)
                continue;
            const Vector3 centre = camera.WorldToScreenPoint(item.position);
            float w = item.size.x * pixelsPerUnit;
            float h = item.size.y * pixelsPerUnit;
            const CachedSprite* sprite = software ? Sprite(*item.sprite, static_cast<int>(std::lround(w)),
                                                           static_cast<int>(std::lround(h)))
                                                  : Sprite(*item.sprite, 0, 0);
            SDL_Texture* texture = sprite ? sprite->texture : nullptr;
            if (!texture)
                continue;
            const bool exact = sprite->sized;
            float left = centre.x - w * 0.5f;
            float top = static_cast<float>(outputHeight) - centre.y - h * 0.5f;
            if (exact) {
                // Whole pixels, so the renderer copies the texture as it is instead of scaling it.
                w = std::round(w);
                h = std::round(h);
                left = std::round(centre.x - w * 0.5f);
                top = std::round(static_cast<float>(outputHeight) - centre.y - h * 0.5f);
            }
            const bool plain =
                item.rotation == 0.0f && !item.flipX && !item.flipY && item.color == Color::white();
            if (canBlend && exact && plain && !sprite->blend.pixels.empty()) {
                BlendOnto(direct, sprite->blend, static_cast<int>(left), static_cast<int>(top));
                continue;
            }
            const SDL_FRect dst{left, top, w, h};
            SDL_SetTextureColorMod(texture, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b));
            SDL_SetTextureAlphaMod(texture, ToByte(item.color.a));
            const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
            // Unturned, unflipped sprites (nearly all bullets) take the plain copy: the software
            // renderer's general path builds a turned copy of the texture for every call.
            if (item.rotation == 0.0f && flip == 0) {
                SDL_RenderCopyF(renderer, texture, nullptr, &dst);
            } else {
                // SDL turns clockwise on a y-down screen; the engine counter-clockwise with y up.
                SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -item.rotation, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            }
            if (canBlend)
                SDL_RenderFlush(renderer); // drawn now, under the direct copies that follow
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void DrawLabels() {
        for (const TextDrawItem& label : labels) {
            const TextTexture* text = texts->Get(label.text, label.language, label.pixelSize, label.color);
            if (!text)
                continue;
            const float left = label.position.x - label.pivot.x * static_cast<float>(text->width);
            const float bottom = label.position.y - label.pivot.y * static_cast<float>(text->height);
            const SDL_FRect dst{left,
                                static_cast<float>(outputHeight) - bottom - static_cast<float>(text->height),
                                static_cast<float>(text->width), static_cast<float>(text->height)};
            SDL_RenderCopyF(renderer, text->texture, nullptr, &dst);
        }
        labels.clear();
    }

    bool Capture(const std::filesystem::path& path) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return false;
        bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                       surface->pitch) == 0;
#ifndef __EMSCRIPTEN__
        if (ok)
            ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
#else
        ok = false;
        SDL_SetError("a page is captured by its browser");
#endif
        if (!ok)
            std::fprintf(stderr, "zibber: cannot capture the frame to %s: %s\n", path.string().c_str(),
                         SDL_GetError());
        SDL_FreeSurface(surface);
        return ok;
    }
};

namespace {

// Says why the backend could not start: to `whyNot` when given, else one line on stderr.
std::nullptr_t Refuse(const std::string& why, std::string* whyNot) {
    if (whyNot)
        *whyNot = why;
    else
        std::fprintf(stderr, "zibber: %s\n", why.c_str());
    return nullptr;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendDesc& desc, std::string* whyNot) {
    auto state = std::make_unique<State>(desc);
    if (!state->video.ok)
        return Refuse(state->video.error, whyNot);
    // A touch is a finger, a mouse is a mouse: no synthetic copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (desc.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    state->window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(desc.width, 1), std::max(desc.height, 1), flags);
    if (!state->window)
        return Refuse(std::string("cannot open a window: ") + SDL_GetError(), whyNot);
    state->fullScreen = desc.fullScreen;

    if (!desc.softwareRenderer) {
        state->renderer = SDL_CreateRenderer(
            state->window, -1, SDL_RENDERER_ACCELERATED | (desc.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    if (!state->renderer) {
        state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
        if (!state->renderer)
            return Refuse(std::string("cannot create a renderer: ") + SDL_GetError(), whyNot);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state->renderer, &info);
    state->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    state->canVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    state->vsyncOn = state->canVsync;
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);

    for (int i = 0; i < SDL_NumSensors() && !state->accelerometer; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            state->accelerometer = SDL_SensorOpen(i);
    }

    state->ttf = TTF_Init() == 0;
    if (!state->ttf)
        std::fprintf(stderr, "zibber: no text: %s\n", TTF_GetError());
    state->fonts = desc.fontConfigFile.empty() ? std::make_unique<Platform::FontLookup>()
                                               : std::make_unique<Platform::FontLookup>(desc.fontConfigFile);
    state->fontSet = std::make_unique<FontSet>(*state->fonts);
    state->texts = std::make_unique<TextCache>(state->renderer, *state->fontSet, desc.textCacheCapacity);
    state->measurer = std::make_unique<SdlTextMeasurer>(*state->fontSet);

    if (desc.audio) {
        state->audio = SdlAudio::Open();
        if (state->audio)
            AudioDevice::current(state->audio.get());
    }

    state->UpdateOutputSize();
    Screen::fullScreen(state->fullScreen);
    Application::SetFocused(true);
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

SdlBackend::SdlBackend(std::unique_ptr<State> state) : m_state(std::move(state)) {}

SdlBackend::~SdlBackend() {
    if (m_state && m_state->captureDone)
        m_state->captureDone(false);
}

void SdlBackend::PollEvents() {
    State& s = *m_state;
    // Fed events are queued; the input frame that the loop starts next applies them.
    if (s.desc.fixedStep > 0.0)
        s.fixedClock += s.desc.fixedStep;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        s.HandleEvent(event);
        s.lastEvent = Now();
    }
    s.ApplyFullScreen(Screen::fullScreen());
    s.UpdateOutputSize();
    if (s.audio)
        s.audio->Update();
    if (s.accelerometer) {
        std::array<float, 3> data{};
        if (SDL_SensorGetData(s.accelerometer, data.data(), 3) == 0) {
            // SDL reports m/s^2 with the reaction to gravity (+z lying face up); the engine reads
            // units of g with gravity itself (-z lying face up).
            InputFeed::Acceleration(Vector3{-data[0], -data[1], -data[2]} / SDL_STANDARD_GRAVITY);
        }
    }
}

void SdlBackend::Render() {
    State& s = *m_state;
    s.RefreshSprites();
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    Camera::GetAllCameras(s.cameras);
    for (Camera* camera : s.cameras)
        s.DrawCamera(*camera);
    s.cameras.clear(); // transient pointers: not kept past this call
    s.DrawLabels();
    UI::Canvas::BuildDrawList(s.ui);
    RenderUi(s.renderer, s.ui, *s.texts, [&s](const SpriteDesc& sprite) { return s.SpriteTexture(sprite); });
}

void SdlBackend::Present() {
    State& s = *m_state;
    if (s.captureRequested) {
        s.captureRequested = false;
        const bool ok = s.Capture(s.capturePath);
        if (auto done = std::move(s.captureDone)) {
            s.captureDone = nullptr;
            done(ok);
        }
    }
    SDL_RenderPresent(s.renderer);
    if (s.desc.fixedStep > 0.0 || s.desc.hostPaced)
        return; // a fixed step runs flat out; the host paces a page's frames
    // The game's vertical-sync count switches the renderer's; a target frame rate needs it off.
    const bool vsync = s.desc.vsync && s.canVsync && Time::vSyncCount() > 0;
    if (s.canVsync && vsync != s.vsyncOn && SDL_RenderSetVSync(s.renderer, vsync ? 1 : 0) == 0)
        s.vsyncOn = vsync;
    if (s.vsyncOn)
        return; // vertical sync paced the present itself
    // No vertical sync to wait for: keep to the target frame rate instead of spinning.
    const int target = Application::targetFrameRate();
    s.pacer.framesPerSecond(target > 0 ? target : s.desc.vsync ? 60 : 0);
    s.pacer.Wait();
}

double SdlBackend::Now() {
    return m_state->desc.fixedStep > 0.0 ? m_state->fixedClock : RealNow();
}

bool SdlBackend::ShouldQuit() {
    return m_state->quit;
}
int SdlBackend::ScreenWidth() const {
    return m_state->outputWidth;
}
int SdlBackend::ScreenHeight() const {
    return m_state->outputHeight;
}

bool SdlBackend::WaitForEvent(double seconds) {
    // The event is taken in here, as PollEvents would: merely peeking can leave it behind SDL's
    // end-of-poll marker, so the next poll would stop short of it.
    const int ms = seconds > 0.0 ? static_cast<int>(std::ceil(seconds * 1000.0)) : 0;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) != 1)
        return false;
    m_state->HandleEvent(event);
    m_state->lastEvent = Now();
    return true;
}

double SdlBackend::lastEventTime() const {
    return m_state->lastEvent;
}

void SdlBackend::DrawText(TextDrawItem item) {
    m_state->labels.push_back(std::move(item));
}

void SdlBackend::RequestCapture(std::filesystem::path path, std::function<void(bool)> done) {
    State& s = *m_state;
    if (auto earlier = std::move(s.captureDone)) {
        s.captureDone = nullptr;
        earlier(false);
    }
    s.capturePath = std::move(path);
    s.captureDone = std::move(done);
    s.captureRequested = true;
}

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(m_state->window, std::max(width, 1), std::max(height, 1));
}

void SdlBackend::SetSafeInsets(SafeInsets insets) {
    m_state->desc.safeInsets = insets;
    m_state->ApplySafeArea();
}

bool SdlBackend::IsOpenableURL(std::string_view url) {
    static constexpr std::array<std::string_view, 5> kSchemes = {"http://", "https://",
                                                                 "mailto:", "market://", "itms-apps://"};
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    for (std::string_view scheme : kSchemes) {
        if (url.size() <= scheme.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (same)
            return true;
    }
    return false;
}

bool SdlBackend::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url))
        return false;
    const std::string text(url);
    return SDL_OpenURL(text.c_str()) == 0;
}

std::shared_ptr<const Texture2D> SdlBackend::ReadPixels() const {
    const int width = m_state->outputWidth;
    const int height = m_state->outputHeight;
    if (width <= 0 || height <= 0)
        return nullptr;
    auto texture = std::make_shared<Texture2D>();
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(m_state->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, texture->rgba.data(), width * 4) != 0)
        return nullptr;
    return texture;
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_state->renderer, &info);
    return info.name ? info.name : "";
}

SdlAudio* SdlBackend::audio() const {
    return m_state->audio.get();
}

bool SdlBackend::isSoftwareRenderer() const {
    return m_state->software;
}
bool SdlBackend::hasAccelerometer() const {
    return m_state->accelerometer != nullptr;
}
bool SdlBackend::isFullScreen() const {
    return m_state->fullScreen;
}
std::size_t SdlBackend::spriteRasterizeCount() const {
    return m_state->spritesRasterized;
}
std::size_t SdlBackend::textRasterizeCount() const {
    return m_state->texts->rasterizedCount();
}

} // namespace Engine::Sdl
