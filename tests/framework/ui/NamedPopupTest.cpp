/*
 * Checks popups that are created from a registered template and then found again by name. Each
 * test starts with a template and two parent objects in place, calls the static create functions,
 * and reads the result back through the popup's labels, its button and the name lookups. Creating
 * under a name already in use hands back the same popup with new contents, while a failed or
 * destroyed one leaves the name unused. Objects are removed by a frame step, so the tests run one
 * before checking what is gone.
 */
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/TextEx.h"
#include "framework/ui/UIPopupSingle.h"

#include <string>
#include <vector>

namespace {

using Engine::SceneObject;
using Engine::UI::Text;
using Tolvan::UIPopup;
using Tolvan::UIPopupSingle;

constexpr const char* kTemplate = "Popups/Single";

// The one-button popup's template: a window with a title, a message and a labelled button.
void BuildSingle(SceneObject& root) {
    root.AddComponent<Tolvan::UIFocusWindow>();
    auto* popup = root.AddComponent<UIPopupSingle>();
    popup->m_uiPopup.m_txtTitle = Engine::UI::CreateUIObject("Title", root.transform())->AddComponent<Text>();
    popup->m_uiPopup.m_txtMessage = Engine::UI::CreateUIObject("Message", root.transform())->AddComponent<Text>();
    SceneObject* button = Engine::UI::CreateUIObject("Ok", root.transform());
    popup->m_uiButton.m_btnOK = button->AddComponent<Engine::UI::Button>();
    popup->m_uiButton.m_txtButton = Engine::UI::CreateUIObject("Label", button->transform())->AddComponent<Text>();
}

class NamedPopups : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The template is registered anew for each test and removed in TearDown, so the name does
        // not carry over into the next test.
        Engine::Templates::Register(kTemplate, &BuildSingle);
        m_first = SceneObject::Create("FirstParent");
        m_second = SceneObject::Create("SecondParent");
    }
    void TearDown() override {
        Engine::Templates::Unregister(kTemplate);
        WorldFixture::TearDown();
    }
    // Calls the button's click handler directly with default event data, so no pointer position or
    // raycast is involved. The button reference is used unchecked and must be set.
    static void Click(UIPopupSingle* popup) {
        Engine::UI::PointerEventData data;
        popup->m_uiButton.m_btnOK.Get()->OnPointerClick(data);
    }
    static std::string Shown(const Engine::Ref<Text>& label) { return label.Get()->text(); }

    SceneObject* m_first = nullptr;
    SceneObject* m_second = nullptr;
    std::vector<std::string> m_heard;
};

TEST_F(NamedPopups, ASecondCreateReusesThePopupUnderTheNewParentOnTopWithTheNewTexts) {
    UIPopupSingle* first = UIPopupSingle::CreatePopup(kTemplate, m_first->transform(), "notice", "TITLE_A", "MSG_A",
                                                      "OK_A", [this] { m_heard.emplace_back("first"); });
    ASSERT_NE(first, nullptr);
    // Takes index 0 under the second parent. Without it the moved popup would be at index 0
    // wherever it was inserted, and the check for index 1 could not show that it went last.
    SceneObject::Create("Sibling", m_second->transform());
    // A placement unlike the default, so that a move which reset the local position would be
    // noticed.
    first->transform()->localPosition({3.0f, 4.0f, 0.0f});

    UIPopupSingle* second = UIPopupSingle::CreatePopup(kTemplate, m_second->transform(), "notice", "TITLE_B",
                                                       "MSG_B", "OK_B", [this] { m_heard.emplace_back("second"); });
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->transform()->parent(), m_second->transform());
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 1) << "brought to the front";
    EXPECT_EQ(second->transform()->localPosition().x, 3.0f) << "its local placement kept";
    Engine::Runtime::Step(); // labels render at their first frame
    EXPECT_EQ(Shown(second->m_uiPopup.m_txtTitle), "TITLE_B");
    EXPECT_EQ(Shown(second->m_uiPopup.m_txtMessage), "MSG_B");
    EXPECT_EQ(Shown(second->m_uiButton.m_txtButton), "OK_B");
    EXPECT_TRUE(UIPopup::IsPopupOpened("notice"));

    // Only the latest caller's callback runs, after the popup has closed and cleared.
    Click(second);
    // The first callback was replaced, not queued: one click leaves one entry.
    EXPECT_EQ(m_heard, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(UIPopup::IsPopupOpened("notice"));
    EXPECT_EQ(Shown(second->m_uiPopup.m_txtTitle), "");
    // A listener left behind would run the old callback again at the popup's next use.
    EXPECT_EQ(second->m_uiButton.m_btnOK.Get()->onClick().listenerCount(), 0u);
}

TEST_F(NamedPopups, AMissingTemplateOrOneWithoutThePopupGivesNone) {
    EXPECT_EQ(UIPopupSingle::CreatePopup("Popups/DoesNotExist", m_first->transform(), "lost", "T", "M", "OK", {}),
              nullptr);
    EXPECT_FALSE(UIPopup::IsPopupOpened("lost"));
    UIPopup::ClosePopup("lost"); // nothing to close

    // This builder adds nothing, so a copy can be made but holds no popup component to return.
    Engine::Templates::Register("Popups/Bare", [](SceneObject&) {});
    EXPECT_EQ(UIPopup::InitPopup<UIPopupSingle>("Popups/Bare", "bare", m_first->transform()), nullptr);
    // The count is read after a frame, which leaves the removal free to wait until then.
    Engine::Runtime::Step();
    EXPECT_EQ(m_first->transform()->childCount(), 0) << "the useless copy is gone";
    // TearDown removes only the fixture's own template, so this one is taken out here.
    Engine::Templates::Unregister("Popups/Bare");
}

TEST_F(NamedPopups, ADestroyedPopupLeavesItsNameFreeForANewCopy) {
    UIPopupSingle* first = UIPopupSingle::CreatePopup(kTemplate, m_first->transform(), "notice", "T", "M", "OK", {});
    ASSERT_NE(first, nullptr);
    // Destroyed while still open and without a close, so the name has to be freed by the
    // destruction itself.
    Engine::Destroy(first->sceneObject());
    Engine::Runtime::Step();
    EXPECT_EQ(UIPopup::FindPopup("notice"), nullptr);
    EXPECT_NE(UIPopupSingle::CreatePopup(kTemplate, m_first->transform(), "notice", "T", "M", "OK", {}), nullptr);
}

} // namespace
