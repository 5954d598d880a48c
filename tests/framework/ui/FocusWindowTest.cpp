/*
 * Opens, shows and closes sibling windows and checks which one holds the focus. The windows share
 * one parent, and their sibling order is the drawing order, so the last showing sibling is the one
 * on top and has the focus. A Recorder on each window writes focus changes into a shared log,
 * where the order of entries matters as much as their content.
 */
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "framework/ui/UIFocusWindow.h"
#include "framework/ui/UIWindowComponent.h"

#include <string>
#include <vector>

namespace {

using Engine::SceneObject;
using Tolvan::UIFocusWindow;

// A window piece that writes down what its window tells it.
class Recorder : public Tolvan::UIWindowComponent {
public:
    std::vector<std::string>* log = nullptr;
    void OnFocused() override { Note("+"); }
    void OnUnfocused() override { Note("-"); }

private:
    void Note(const char* sign) {
        // Guards against a message that comes before the log is assigned, since the pointer is set
        // after the component is added.
        if (log != nullptr)
            log->push_back(sign + name());
    }
};

class FocusWindows : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_parent = SceneObject::Create("Windows");
    }
    // A hidden window under the common parent.
    UIFocusWindow* Window(const char* name) {
        SceneObject* object = SceneObject::Create(name, m_parent->transform());
        // Hidden before the components are added, so that building a window neither takes the
        // focus nor writes to the log.
        object->SetActive(false);
        auto* window = object->AddComponent<UIFocusWindow>();
        object->AddComponent<Recorder>()->log = &m_log;
        return window;
    }
    SceneObject* m_parent = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(FocusWindows, TheLastShownWindowHoldsTheFocusAndHidingItGivesItBack) {
    UIFocusWindow* a = Window("A");
    UIFocusWindow* b = Window("B");
    a->OpenWindow();
    b->OpenWindow();
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), b);
    // The old holder is told first, so two windows never believe they have the focus at the same
    // time.
    EXPECT_EQ(m_log, (std::vector<std::string>{"+A", "-A", "+B"}));

    m_log.clear();
    b->CloseWindow();
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), a);
    EXPECT_EQ(m_log, (std::vector<std::string>{"-B", "+A"}));

    // Opening A again while it shows and holds the focus tells nobody.
    m_log.clear();
    a->OpenWindow();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(FocusWindows, AWindowShownBelowAShowingLaterSiblingDoesNotTakeTheFocus) {
    UIFocusWindow* a = Window("A");
    UIFocusWindow* b = Window("B");
    // B is shown first, so it already has the focus when A appears beneath it.
    b->sceneObject()->SetActive(true);
    a->sceneObject()->SetActive(true); // enabled, but B is drawn above it
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), b);
    EXPECT_FALSE(a->isFocused());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);

    // OpenWindow draws it last first, so it takes the focus.
    a->OpenWindow();
    EXPECT_TRUE(a->isFocused());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST_F(FocusWindows, ShowingAWindowWhoseLaterSiblingsAreHiddenDrawsItOnTop) {
    UIFocusWindow* a = Window("A");
    // Stays hidden; it is here to occupy the place after A.
    Window("B");
    a->sceneObject()->SetActive(true);
    EXPECT_TRUE(a->isFocused());
    // A moves from 0 to 1, past the hidden B, so B would not be drawn over it if shown in that
    // place.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST_F(FocusWindows, CloseAllClosesOnlyTheWindowsThatAskForIt) {
    UIFocusWindow* a = Window("A");
    UIFocusWindow* b = Window("B");
    UIFocusWindow* c = Window("C");
    // Opts B out of closing all. C is on top and closes, so the focus must fall to B, the one
    // still showing.
    b->m_bCloseAll = false;
    a->OpenWindow();
    b->OpenWindow();
    c->OpenWindow();
    UIFocusWindow::CloseAllWindow();
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    EXPECT_TRUE(b->sceneObject()->activeSelf());
    EXPECT_FALSE(c->sceneObject()->activeSelf());
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), b);
}

} // namespace
