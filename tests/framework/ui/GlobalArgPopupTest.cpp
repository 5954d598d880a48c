/*
 * Checks popups that are opened by static requests on their class: a request answers false while
 * no instance exists, reaches the live one together with its arguments, and answers false again
 * once that instance is destroyed. Two small popups cover the one-argument and the two-argument
 * base.
 */
#include "PopupMaker.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "framework/ui/UIPopupGlobalArg.h"

#include <string>

namespace {

using Tolvan::EventEx::On;

// Shows the number it was opened with.
class CountPopup : public Tolvan::UIPopupGlobalArg<CountPopup, int> {
public:
    int shown = 0;
    // Replaces the base version, which would drop the argument. onClose goes on to Open, so the
    // later RequestClose raises it and takes closed from 0 to 1.
    void OpenArg(const int& arg, const On<>& onClose) override {
        shown = arg;
        Open(onClose);
    }
};

// Keeps the base OpenArg, which opens and ignores the arguments.
class PairPopup : public Tolvan::UIPopupGlobalArg2<PairPopup, std::string, int> {};

class GlobalArgPopups : public TestSupport::WorldFixture {};

TEST_F(GlobalArgPopups, ArgumentRequestsReachTheLiveInstanceOnly) {
    EXPECT_FALSE(CountPopup::RequestOpen(3, {}));
    EXPECT_FALSE(PairPopup::RequestOpen("gold", 5, {}));

    CountPopup* count = UITest::MakePopup<CountPopup>("Count");
    PairPopup* pair = UITest::MakePopup<PairPopup>("Pair");
    int closed = 0;
    EXPECT_TRUE(CountPopup::RequestOpen(7, On<>([&closed] { ++closed; })));
    EXPECT_TRUE(count->isOpend());
    EXPECT_EQ(count->shown, 7);
    EXPECT_TRUE(CountPopup::RequestClose());
    EXPECT_EQ(closed, 1);

    EXPECT_TRUE(PairPopup::RequestOpen("gold", 5, {}));
    EXPECT_TRUE(pair->isOpend());
    EXPECT_TRUE(PairPopup::RequestOpen()) << "the plain request still opens it";

    Engine::Destroy(count->sceneObject());
    Engine::Runtime::Step();
    EXPECT_FALSE(CountPopup::RequestOpen(1, {})) << "the destroyed popup no longer hears requests";
}

} // namespace
