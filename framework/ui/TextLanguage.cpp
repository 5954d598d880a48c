/*
 * Picks one language's text out of a string that may be JSON or plain.
 */
#include "framework/ui/TextLanguage.h"

#include <nlohmann/json.hpp>

namespace Tolvan {

std::optional<std::string> TextLanguage::GetText(StringLocalizer::LANGUAGE language, std::string_view text) {
    // With exceptions turned off, malformed input yields a discarded value instead of throwing,
    // and so counts as plain text.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::string(text);
    const char* field = language == StringLocalizer::LANGUAGE::KOREAN ? "kor" : "eng";
    const auto found = json.find(field);
    if (found == json.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace Tolvan
