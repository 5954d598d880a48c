#include "engine/ui/ImmediateLabel.h"

#include "engine/core/Time.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine::UI {

namespace {

struct Queue {
    DrawList labels; // keeps its texts' storage from frame to frame
    int frame = -1;
};

// The queue of the current frame: the first use in a new frame drops the old labels, so a
// backend that never draws (headless) keeps at most one frame of them.
Queue& Current() {
    static Queue queue;
    if (queue.frame != Time::frameCount()) {
        queue.labels.Clear();
        queue.frame = Time::frameCount();
    }
    return queue;
}

} // namespace

void ImmediateLabel::Draw(std::string_view text, Vector2 position, int pixelSize, Color color, Vector2 pivot,
                          std::string_view language) {
    // A caller drawing in a loop without frames (no frame loop runs) cannot grow the queue forever.
    constexpr std::size_t MaxLabelsPerFrame = 4096;
    Queue& queue = Current();
    if (text.empty() || pixelSize <= 0 || queue.labels.size() >= MaxLabelsPerFrame)
        return;
    const TextMeasurer& measurer = TextMeasurer::Current();
    const float width = measurer.Width(text, language, pixelSize);
    const float height = measurer.LineHeight(language, pixelSize);
    DrawText& label = queue.labels.AddText();
    label.text.assign(text);
    label.language.assign(language);
    label.pixelSize = pixelSize;
    label.color = color;
    label.box = Rect{position.x - pivot.x * width, position.y - pivot.y * height, width, height};
    label.align = HorizontalAlign::Center;
}

void ImmediateLabel::AppendTo(DrawList& out) {
    for (const DrawText& label : Current().labels.texts())
        out.AddText() = label; // assigned, so the strings reuse the item's storage
}

int ImmediateLabel::count() {
    return static_cast<int>(Current().labels.size());
}

} // namespace Engine::UI
