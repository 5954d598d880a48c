#pragma once
// A settings asset type T loaded from a JSON text resource into one static instance. T is
// default-constructible and read by nlohmann-json (from_json). Main thread only. Header only;
// users link Zibber::engine_core (or Zibber::tolvan_persistence).

#include "engine/core/Resources.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvan {

template <class T> class TemplateSettings {
public:
    // The loaded settings; a default instance until a load. Lives for the process.
    static T& s_settings() {
        static T settings{};
        return settings;
    }

    // Loads the settings from the resource at `argPath` and answers true. When there is none, or
    // it is no T, the settings become a default instance, the failure is logged with the type and
    // the path, and the answer is false.
    static bool LoadSettings(std::string_view argPath) {
        const std::optional<std::string> text = Engine::Resources::LoadText(argPath);
        if (text) {
            try {
                s_settings() = nlohmann::json::parse(*text).template get<T>();
                return true;
            } catch (const std::exception&) {
            }
        }
        s_settings() = T{};
        DebugEmpty::LogErrorFormat("TemplateSettings<{0}>.LoadSettings({1}) - failed, using the defaults",
                                   EventEx::detail::TypeName<T>(), argPath);
        return false;
    }
};

} // namespace Tolvan
