/*
 * Turns a row of values into form fields by column position, then posts them from a coroutine that
 * yields until the request leaves the running state.
 */
#include "framework/diagnostics/GoogleFormLog.h"

#include "platform/http/HttpRequest.h"

namespace Tolvan {

GoogleFormLog::GoogleFormLog(std::string argUrl, const std::vector<int>* argFieldIDs) : m_szUrl(std::move(argUrl)) {
    if (argFieldIDs != nullptr)
        m_lstFieldIDs = *argFieldIDs;
}

std::vector<std::pair<std::string, std::string>> GoogleFormLog::FormOf(const std::vector<std::string>& argValues) const {
    std::vector<std::pair<std::string, std::string>> fields;
    fields.reserve(m_lstFieldIDs.size());
    // The field numbers set the count: with fields 11 and 12 and the single value "a", entry.11
    // carries "a" and entry.12 is empty. Values beyond the last field are left out.
    for (std::size_t i = 0; i < m_lstFieldIDs.size(); ++i)
        fields.emplace_back("entry." + std::to_string(m_lstFieldIDs[i]), i < argValues.size() ? argValues[i] : "");
    return fields;
}

Engine::Routine GoogleFormLog::CoPost(std::vector<std::string> argValues) const {
    Platform::HttpRequest request(m_szUrl, Platform::HttpPost::Form(FormOf(argValues)));
    while (request.Poll() == Platform::HttpRequest::State::Running)
        co_yield nullptr;
}

} // namespace Tolvan
