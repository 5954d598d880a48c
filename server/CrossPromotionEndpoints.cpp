/*
 * Serves a game list and pictures computed pixel by pixel. A picture name splits into a game key,
 * which picks the colours in kLooks, and a suffix, which picks the size; Draw then fills an RGBA
 * buffer and EncodePng packs it. Pictures are not kept, so each request draws its own. The list's
 * handler holds a copy of the text and fills in the host per request.
 */
#include "server/CrossPromotionEndpoints.h"

#include "engine/backend/sdl/TextureCodec.h"
#include "engine/core/Resources.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Zibber::Server {

namespace {

// Channels run from 0 to 1 until Byte converts them.
struct Rgb {
    float r, g, b;
};

// The look of each sister game's pictures: a sky from top to bottom and a round emblem.
struct GameLook {
    std::string_view key;
    Rgb top, bottom, emblem, ring;
};

// The image route admits only a to z and underscores, at most 40 characters with the suffix, so a
// key outside that cannot be requested. "plinkodrift_standard" takes 20.
constexpr std::array<GameLook, 3> kLooks = {{
    {"zibber", {0.05f, 0.07f, 0.20f}, {0.20f, 0.10f, 0.35f}, {1.00f, 0.85f, 0.20f}, {1.0f, 0.35f, 0.45f}},
    {"mosshopper", {0.10f, 0.35f, 0.20f}, {0.55f, 0.80f, 0.40f}, {0.95f, 0.95f, 0.70f}, {0.20f, 0.45f, 0.15f}},
    {"plinkodrift", {0.35f, 0.10f, 0.45f}, {0.95f, 0.45f, 0.30f}, {0.40f, 0.90f, 1.00f}, {1.0f, 1.0f, 1.0f}},
}};

// Clamped before scaling, so the result fits a byte; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// A sky gradient, a row of little pegs, and an emblem with a ring, smooth at its edges.
Engine::Texture2D Draw(const GameLook& look, int width, int height) {
    Engine::Texture2D picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const float cx = width * 0.5f;
    const float cy = height * 0.5f;
    const float radius = height * 0.32f;
    std::uint8_t* out = picture.rgba.data();
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the top row to 1 in the last; the max avoids dividing by zero for a
        // height of 1.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(height - 1, 1));
        for (int x = 0; x < width; ++x, out += 4) {
            Rgb c{Mix(look.top.r, look.bottom.r, t), Mix(look.top.g, look.bottom.g, t),
                  Mix(look.top.b, look.bottom.b, t)};
            // Pegs every 24 pixels on a staggered grid.
            const int row = y / 24;
            // Odd rows shift by 12, half a cell: peg centres lie at x = 12, 36 in row 0 and at x =
            // 0, 24 in row 1.
            const float px = static_cast<float>((x + (row % 2) * 12) % 24) - 12.0f;
            const float py = static_cast<float>(y % 24) - 12.0f;
            // Full strength up to 2 pixels from the centre, gone at 3, and never more than 35%
            // white.
            const float peg = std::clamp(3.0f - std::hypot(px, py), 0.0f, 1.0f) * 0.35f;
            c = {Mix(c.r, 1.0f, peg), Mix(c.g, 1.0f, peg), Mix(c.b, 1.0f, peg)};
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // For a height of 200 the radius is 64, so the ring peaks at 80 and fades out at 77
            // and 83.
            const float ring = std::clamp(1.0f - std::fabs(d - radius * 1.25f) / 3.0f, 0.0f, 1.0f);
            c = {Mix(c.r, look.ring.r, ring), Mix(c.g, look.ring.g, ring), Mix(c.b, look.ring.b, ring)};
            // Full half a pixel inside the radius and zero half a pixel outside. Mixed in last, so
            // the emblem covers sky and pegs.
            const float body = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            // Darkens the emblem from 1.0 at its top to 0.65 at its bottom.
            const float shade = 1.0f - 0.35f * std::clamp((y - (cy - radius)) / (2.0f * radius), 0.0f, 1.0f);
            c = {Mix(c.r, look.emblem.r * shade, body), Mix(c.g, look.emblem.g * shade, body),
                 Mix(c.b, look.emblem.b * shade, body)};
            out[0] = Byte(c.r);
            out[1] = Byte(c.g);
            out[2] = Byte(c.b);
            out[3] = 255;
        }
    }
    return picture;
}

// A Host header fit to stand in a JSON text and an address: host name or address and port.
bool IsPlainHost(const std::string& host) {
    if (host.empty() || host.size() > 255)
        return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement containing `from` is not
    // expanded again. `from` must not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string CrossPromotionPicture(std::string_view name) {
    for (const GameLook& look : kLooks) {
        // substr stops at the end of a shorter name, which then just differs from the key.
        // "zibber_banner" matches the first key and leaves "_banner".
        if (name.substr(0, look.key.size()) != look.key)
            continue;
        const std::string_view kind = name.substr(look.key.size());
        if (kind == "_standard")
            return Engine::Sdl::EncodePng(Draw(look, 360, 200));
        if (kind == "_banner")
            return Engine::Sdl::EncodePng(Draw(look, 360, 90));
    }
    return {};
}

void AddCrossPromotionEndpoints(httplib::Server& server) {
    const std::optional<std::string> list = Engine::Resources::LoadText("CrossPromotion/games.json");
    server.Get("/cross/games.json", [list](const httplib::Request& req, httplib::Response& res) {
        const std::string host = req.get_header_value("Host");
        if (!list || !IsPlainHost(host)) {
            // A missing list answers 404 even when the host is unfit too.
            res.status = list ? 400 : 404;
            return;
        }
        res.set_content(ReplaceAll(*list, "{SERVER}", "http://" + host), "application/json");
    });
    server.Get(R"(/cross/images/([a-z_]{1,40})\.png)", [](const httplib::Request& req, httplib::Response& res) {
        const std::string png = CrossPromotionPicture(req.matches[1].str());
        if (png.empty()) {
            res.status = 404;
            return;
        }
        res.set_content(png, "image/png");
    });
}

} // namespace Zibber::Server
