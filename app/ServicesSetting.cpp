/*
 * Settles the back end's address, with an empty string standing for none.
 */
#include "app/ServicesSetting.h"

#include "engine/core/TextFile.h"
#include "engine/device/Application.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace Zibber::App {

std::string ServicesUrl(const std::string& commandLine) {
    if (!commandLine.empty())
        return commandLine;
    const std::filesystem::path path = Engine::Application::persistentDataPath() / "settings.json";
    // With an error code, a failed lookup counts as "no file" instead of throwing.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return {};
    const std::optional<std::string> text = Engine::TextFile::Read(path);
    // Exceptions are off, so malformed or empty text comes back discarded and ends at the message
    // below.
    const nlohmann::json json = nlohmann::json::parse(text.value_or(std::string()), nullptr, false);
    if (!json.is_discarded() && json.is_object()) {
        const auto found = json.find("services");
        // A missing key is a valid choice and stays quiet, while {"services": 5} falls through to
        // the message.
        if (found == json.end())
            return {};
        if (found->is_string())
            return found->get<std::string>();
    }
    std::fprintf(stderr, "zibber: %s is not a JSON object with a text \"services\"; playing without the back end\n",
                 path.string().c_str());
    return {};
}

} // namespace Zibber::App
