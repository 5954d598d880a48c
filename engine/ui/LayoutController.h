#pragma once
// Components that arrange UI rectangles when a canvas updates (grid layouts, scroll views). The
// canvas calls SetLayout on every one below it, parents first, and then AfterLayout on every one,
// so a step that depends on finished child positions (a scroll view's clamping) sees them.

namespace Engine::UI {

// Implemented next to a component base by anything the canvas should run in its layout pass.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    // Controllers of one object run by this order, lowest first (a size fitter, 0, before the
    // layout groups, 1, that place children inside the fitted size).
    virtual int layoutOrder() const { return 1; }
    // Places the children.
    virtual void SetLayout() {}
    // Runs once every controller of the canvas has placed its children.
    virtual void AfterLayout() {}
};

} // namespace Engine::UI
