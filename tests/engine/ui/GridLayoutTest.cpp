/*
 * Checks where a grid layout puts its children and what size it asks for, then how that size
 * drives other components. The tests build rectangles on a canvas, let a forced canvas update or a
 * runtime step run the layout, and only then read the positions back through CellCorners. In the
 * last test the sizes form a chain: the grid's rows set the fitter's height, which sets the
 * content's height and so the scroll range.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <vector>

namespace UiTest {
namespace {

using Grid = GridLayoutGroup;

// Top-left corners of the children, measured from the grid's top-left corner (x right, y down).
std::vector<Vector2> CellCorners(RectTransform* grid) {
    // Corner 1 is the top left. World y grows upwards, hence the reversed subtraction for y below.
    // The offsets are in world units, and inactive children are included, so a caller has to drop
    // those itself.
    const Vector3 origin = grid->GetWorldCorners()[1];
    std::vector<Vector2> corners;
    for (int i = 0; i < grid->transform()->childCount(); ++i) {
        auto* child = grid->transform()->GetChild(i)->sceneObject()->GetComponent<RectTransform>();
        const Vector3 topLeft = child->GetWorldCorners()[1];
        corners.push_back({topLeft.x - origin.x, origin.y - topLeft.y});
    }
    return corners;
}

// One cell step is 110 across and 55 down. In the second case five children in two rows need three
// columns, and filling starts at the bottom right: x = 5 + 2 x 110 = 225, y = 7 + 55 = 62. In the
// free case x = 5 + (400 - 5 - 320) / 2 = 42.5 and y = 7 + (300 - 7 - 105) / 2 = 101; its count of
// 1 does not limit the columns.
TEST_F(UiTest, GridPlacesChildrenByCornerAxisConstraintAndAlignment) {
    struct Case {
        const char* name;
        Grid::Corner corner;
        Grid::Axis axis;
        Grid::Constraint constraint;
        int count;
        TextAnchor alignment;
        std::vector<Vector2> expected; // five children
    };
    // Cells 100 x 50, spacing 10 x 5, padding left 5 and top 7, in a 400 x 300 rectangle.
    const Case cases[] = {
        {"rows of two",
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         Grid::Constraint::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         {{5, 7}, {115, 7}, {5, 62}, {115, 62}, {5, 117}}},
        {"columns of two from the bottom right",
         Grid::Corner::LowerRight,
         Grid::Axis::Vertical,
         Grid::Constraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         {{225, 62}, {225, 7}, {115, 62}, {115, 7}, {5, 62}}},
        // Free: three columns fit (5 + 3 x 100 + 2 x 10 <= 400); the 320 x 105 grid is centred
        // in the space left after the padding.
        {"free and centred",
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         Grid::Constraint::Flexible,
         1,
         TextAnchor::MiddleCenter,
         {{42.5f, 101}, {152.5f, 101}, {262.5f, 101}, {42.5f, 156}, {152.5f, 156}}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        RectTransform* rect = MakeRect(canvas, c.name, {0.5f, 0.5f}, {}, {400.0f, 300.0f});
        auto* grid = rect->sceneObject()->AddComponent<Grid>();
        grid->cellSize({100.0f, 50.0f});
        grid->spacing({10.0f, 5.0f});
        grid->padding(RectOffset{5.0f, 0.0f, 7.0f, 0.0f});
        grid->startCorner(c.corner);
        grid->startAxis(c.axis);
        grid->constraint(c.constraint);
        grid->constraintCount(c.count);
        grid->childAlignment(c.alignment);
        for (int i = 0; i < 5; ++i)
            MakeRect(rect, "Cell", {0.5f, 0.5f}, {}, {10.0f, 10.0f});
        // The hidden child has to be created last: pop_back() below drops the last corner and
        // relies on it being this one.
        MakeRect(rect, "Hidden", {0.5f, 0.5f}, {}, {10.0f, 10.0f})->sceneObject()->SetActive(false);
        Canvas::ForceUpdateCanvases();
        std::vector<Vector2> got = CellCorners(rect);
        got.pop_back(); // the inactive child is not placed
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3f) << c.name << " child " << i;
        }
        // The cases share one canvas, so the finished grid is switched off before the next is
        // built.
        rect->sceneObject()->SetActive(false);
    }
}

TEST_F(UiTest, GridPreferredSizeHoldsEveryActiveChild) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect(canvas, "List", {0.5f, 0.5f}, {}, {230.0f, 10.0f});
    auto* grid = rect->sceneObject()->AddComponent<Grid>();
    grid->cellSize({100.0f, 50.0f});
    grid->spacing({10.0f, 5.0f});
    // The order is left, right, top, bottom. Two columns need 5 + 5 + 200 + 10 = 220 of the 230
    // available; a third would need 330.
    grid->padding(RectOffset{5.0f, 5.0f, 7.0f, 3.0f});
    for (int i = 0; i < 5; ++i)
        MakeRect(rect, "Cell", {0.5f, 0.5f}, {}, {10.0f, 10.0f});
    // Two columns fit the width; five children need three rows.
    EXPECT_EQ(grid->preferredSize(), (Vector2{220.0f, 7.0f + 3.0f + 150.0f + 10.0f}));
    Runtime::Step(); // every frame lays the canvases out, without an explicit update
    // Index 3 is the second column of the second row: 5 + 110 = 115 and 7 + 55 = 62.
    EXPECT_EQ(CellCorners(rect)[3], (Vector2{115.0f, 62.0f}));
}

TEST_F(UiTest, AFitterSizesAListToItsGridAndTheScrollViewFollows) {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage(canvas, "View", {0.0f, 0.0f}, {400.0f, 400.0f}); // y 760..1160
    auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
    scroll->movementType(ScrollRect::MovementType::Clamped);
    // Anchor and pivot both sit at the top edge, so a growing height extends downwards and a
    // positive anchored y means the content has been scrolled up.
    RectTransform* content = MakeRect(view, "Content", {0.5f, 1.0f}, {}, {400.0f, 10.0f}, {0.5f, 1.0f});
    auto* grid = content->sceneObject()->AddComponent<Grid>();
    auto* fitter = content->sceneObject()->AddComponent<ContentSizeFitter>(); // added later, runs first
    fitter->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    grid->cellSize({400.0f, 100.0f});
    grid->constraint(Grid::Constraint::FixedColumnCount);
    grid->constraintCount(1);
    scroll->content(content);
    std::vector<SceneObject*> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(MakeImage(content, "Row", {}, {10.0f, 10.0f})->sceneObject());
    Runtime::Step();
    EXPECT_FLOAT_EQ(content->rect().height, 600.0f);
    EXPECT_EQ(CellCorners(content)[5], (Vector2{0.0f, 500.0f}));

    scroll->verticalNormalizedPosition(0.0f); // the bottom end
    // The content is 600 high and the view 400, so the bottom end lies 600 - 400 = 200 up.
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1e-3f);
    for (int i = 0; i < 4; ++i)
        rows[static_cast<std::size_t>(i)]->SetActive(false);
    Runtime::Step(); // two rows left: shorter than the view, back to the top
    EXPECT_FLOAT_EQ(content->rect().height, 200.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);

    Text* label =
        MakeRect(canvas, "Badge", {0.5f, 0.5f}, {}, {10.0f, 10.0f})->sceneObject()->AddComponent<Text>();
    label->fontSize(10);
    label->text("twelve chars");
    auto* labelFit = label->sceneObject()->AddComponent<ContentSizeFitter>();
    labelFit->horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFit->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Runtime::Step();
    // Twelve characters in 60 units make 5 per character, half the font size, and the single line
    // is 10 high.
    EXPECT_EQ(label->rectTransform()->rect().size(), (Vector2{60.0f, 10.0f}));
}

} // namespace
} // namespace UiTest
