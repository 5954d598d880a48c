#include "platform/http/HttpRequest.h"

namespace Platform {
namespace {

// Percent-encodes every byte but the unreserved letters, digits and "-._~", as a form value needs.
std::string Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

} // namespace

// Shared by the native and the browser request: a form is text either way.
HttpPost HttpPost::Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    HttpPost post{"application/x-www-form-urlencoded", {}};
    for (const auto& [name, value] : fields) {
        if (!post.body.empty())
            post.body += '&';
        post.body += Escape(name) + "=" + Escape(value);
    }
    return post;
}

} // namespace Platform
