#include "framework/events/EventEx.h"

#include "framework/diagnostics/DebugEmpty.h"

#include <cstdio>
#include <cstring>

namespace Tolvan::EventEx::detail {

std::string ExtractTemplateArgument(const char* prettyFunction) {
    // GCC: "... [with auto F = &Foo::Bar; ...]" or "[with T = int; ...]"; Clang: "... [F = &Foo::Bar]".
    // The first " = " after the last top-level '[' belongs to our one template parameter; GCC may add
    // more ("; std::string = ...") after it.
    const std::string text(prettyFunction);
    const std::size_t open = text.rfind('[');
    std::size_t start = text.find(" = ", open == std::string::npos ? 0 : open);
    if (start == std::string::npos)
        return text;
    start += 3;
    std::size_t end = text.size();
    int depth = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' || c == '<' || c == '(')
            ++depth;
        else if ((c == ']' || c == '>' || c == ')') && depth > 0)
            --depth;
        else if ((c == ']' || c == ';') && depth == 0) {
            end = i;
            break;
        }
    }
    return text.substr(start, end - start);
}

std::string FreeFunctionText(const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "function %p", address);
    return buffer;
}

std::string ToLogString(const std::string& target, const std::string& method, const std::string* typeNames,
                        std::size_t count) {
    std::string types;
    for (std::size_t i = 0; i < count; ++i) {
        types += i == 0 ? "<" : ", ";
        types += typeNames[i];
    }
    if (count > 0)
        types += ">";
    return FormatIndexed("'EventOn{2} : Target = [{0}], Method = [{1}]'", target, method, types);
}

} // namespace Tolvan::EventEx::detail
