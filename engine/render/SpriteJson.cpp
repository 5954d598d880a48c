// Sprite descriptions read from JSON text (SpriteRegistry::LoadJson).
#include "engine/core/JsonRead.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace Engine {

namespace {

using nlohmann::json;

// Compares ASCII text regardless of case. The sizes must match first, because this form of
// std::equal reads as many characters from b as a has. The lambda takes unsigned char since
// std::tolower is undefined for negative values.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Case does not matter, so "roundedbox" gives RoundedBox. "texture" is not in the table and throws
// like an unknown word; such sprites come from RegisterTexture, which has the picture. LoadJson
// turns the exception into an error line.
SpriteShape ShapeOf(const std::string& name) {
    static const std::array<std::pair<const char*, SpriteShape>, 7> shapes = {{
        {"circle", SpriteShape::Circle},
        {"ring", SpriteShape::Ring},
        {"glow", SpriteShape::Glow},
        {"box", SpriteShape::Box},
        {"roundedBox", SpriteShape::RoundedBox},
        {"triangle", SpriteShape::Triangle},
        {"arrow", SpriteShape::Arrow},
    }};
    for (const auto& [text, shape] : shapes)
        if (SameText(name, text))
            return shape;
    throw std::invalid_argument("unknown shape \"" + name + "\"");
}

// Answers 0..15, or -1 for a character that is no hex digit. 'C' is lowered to 'c' and gives 2 +
// 10 = 12.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

Color ColorOf(const json& value) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1, so "#RRGGBB" is opaque.
            std::array<float, 4> channels = {0.0f, 0.0f, 0.0f, 1.0f};
            bool valid = true;
            // Steps over digit pairs behind the '#': seven characters give i = 0, 2, 4 and fill
            // red, green and blue, nine add i = 6 for alpha. "#FF8000" becomes 1, 128 / 255 (about
            // 0.502) and 0.
            for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                const int high = HexDigit(text[i + 1]);
                const int low = HexDigit(text[i + 2]);
                // A bad digit only clears the flag; the channel computed from it is dropped with
                // the others when the exception is thrown below.
                valid = valid && high >= 0 && low >= 0;
                channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (valid)
                return {channels[0], channels[1], channels[2], channels[3]};
        }
        throw std::invalid_argument("colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        std::array<float, 4> channels = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number())
                throw std::invalid_argument("colour channels must be numbers");
            // Numbers may lie outside the range, so 1.5 becomes 1; a hex pair cannot exceed 255 /
            // 255.
            channels[i] = Mathf::Clamp01(value[i].get<float>());
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    throw std::invalid_argument("a colour is \"#RRGGBB\" or [r, g, b(, a)]");
}

// Reports each misfit by exception: at() throws for a missing key and get() for a wrong type, and
// both derive from std::exception, which LoadJson catches. Absent optional keys keep SpriteDesc's
// defaults.
SpriteDesc DescOf(const json& entry) {
    if (!entry.is_object())
        throw std::invalid_argument("an entry must be an object");
    SpriteDesc desc;
    desc.name = entry.at("name").get<std::string>();
    // Register would refuse an empty name too, but only by answering false, which leaves no line
    // in errors.
    if (desc.name.empty())
        throw std::invalid_argument("empty name");
    desc.shape = ShapeOf(entry.at("shape").get<std::string>());
    if (const auto it = entry.find("fill"); it != entry.end())
        desc.fill = ColorOf(*it);
    if (const auto it = entry.find("outline"); it != entry.end())
        desc.outline = ColorOf(*it);
    if (const auto it = entry.find("thickness"); it != entry.end())
        desc.thickness = it->get<float>();
    if (const auto it = entry.find("cornerRadius"); it != entry.end())
        desc.cornerRadius = it->get<float>();
    if (const auto it = entry.find("pixels"); it != entry.end()) {
        if (!it->is_array() || it->size() != 2)
            throw std::invalid_argument("pixels must be [width, height]");
        // Sizes are not limited to 1..4096 here; Register clamps them, as it does thickness and
        // cornerRadius.
        desc.pixelWidth = JsonInteger<int>((*it)[0], "pixels");
        desc.pixelHeight = JsonInteger<int>((*it)[1], "pixels");
    }
    return desc;
}

} // namespace

SpriteLoadResult SpriteRegistry::LoadJson(std::string_view text) {
    SpriteLoadResult result;
    // The final false turns off parse exceptions, so bad text comes back as a discarded value.
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        result.errors.emplace_back("sprites: the text is not JSON");
        return result;
    }
    // Points into document, which outlives the loop. An object without "sprites" stays selected
    // and fails the array check.
    const json* list = &document;
    if (document.is_object() && document.contains("sprites"))
        list = &document["sprites"];
    if (!list->is_array()) {
        result.errors.emplace_back("sprites: expected {\"sprites\": [...]} or an array");
        return result;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        // One try per entry, so a bad one is skipped while those before and after it are
        // registered. A name that appears twice counts twice in loaded, and the later entry wins.
        try {
            if (Register(DescOf((*list)[i])))
                ++result.loaded;
        } catch (const std::exception& error) {
            result.errors.push_back("sprites[" + std::to_string(i) + "]: " + error.what());
        }
    }
    return result;
}

SpriteLoadResult SpriteRegistry::LoadResource(std::string_view path) {
    if (const auto text = Resources::LoadText(path))
        return LoadJson(*text);
    SpriteLoadResult result;
    result.errors.push_back("sprites: no text resource \"" + std::string(path) + "\"");
    return result;
}

} // namespace Engine
