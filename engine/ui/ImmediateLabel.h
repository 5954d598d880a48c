#pragma once
// Labels drawn for one frame only, without any scene object (frame-rate counters, debug
// overlays): call Draw every frame the label should show. They draw after every canvas but the
// overlays sorted at Canvas::kAboveImmediateLabels or above (popups). Main thread only.

#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace Engine::UI {

class DrawList;

class ImmediateLabel {
public:
    // Queues a line of text for the current frame: `position` in screen pixels (bottom-left
    // origin), `pivot` the point of the label's box placed there ((0, 0) bottom-left), `pixelSize`
    // the font size in pixels. Labels of earlier frames are dropped; past 4096 in one frame, further
    // labels are ignored.
    static void Draw(std::string_view text, Vector2 position, int pixelSize = 16,
                     Color color = Color::white(), Vector2 pivot = {0.0f, 0.0f},
                     std::string_view language = {});
    // Appends the current frame's labels to `out`, in the order drawn.
    static void AppendTo(DrawList& out);
    // Labels queued for the current frame.
    static int count();
};

} // namespace Engine::UI
