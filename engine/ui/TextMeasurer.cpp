/*
 * Keeps one shared pointer to the installed measurer and falls back to a fixed-advance one while
 * it is null.
 */
#include "engine/ui/TextMeasurer.h"

namespace Engine::UI {

namespace {
// Returns a reference to the pointer so that Install can replace it.
const TextMeasurer*& Installed() {
    static const TextMeasurer* installed = nullptr;
    return installed;
}
} // namespace

const TextMeasurer& TextMeasurer::Current() {
    static const FixedAdvanceTextMeasurer fallback;
    const TextMeasurer* installed = Installed();
    return installed != nullptr ? *installed : fallback;
}

void TextMeasurer::Install(const TextMeasurer* measurer) {
    Installed() = measurer;
}

int FixedAdvanceTextMeasurer::CodePoints(std::string_view text) {
    int count = 0;
    // Continuation bytes have the form 10xxxxxx, so a two-byte letter such as C3 A9 counts once.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

float FixedAdvanceTextMeasurer::Width(std::string_view text, std::string_view, int size) const {
    return static_cast<float>(CodePoints(text)) * m_advance * static_cast<float>(size);
}

float FixedAdvanceTextMeasurer::LineHeight(std::string_view, int size) const {
    return m_lineHeight * static_cast<float>(size);
}

} // namespace Engine::UI
