#pragma once
// A 2D world of trigger shapes (circles and boxes) that reports which pairs began and ended
// touching in each step. It knows nothing of scene objects: each shape carries an owner id that
// its creator chooses. Contacts are buffered by Step() and read after it, so no caller code runs
// while the world is being stepped. A steady-state step allocates nothing (buffers are reused).
// Main thread only.

#include "engine/math/Math.h"
#include "engine/physics/PhysicsLayers.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Identity of a shape in one PhysicsWorld: slot index and generation; generation 0 means none.
// Stays safe to use after the shape is destroyed (the world then ignores it).
struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool operator==(const ShapeId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

// The kind of a trigger shape.
enum class ShapeType : uint8_t { Circle, Box };

// Everything a shape is: world placement, size, layer and owner. Defaults make a unit circle at
// the origin on layer 0 ("Default").
struct ShapeDef {
    ShapeType type = ShapeType::Circle;
    // Centre in world units.
    Vector2 position;
    // Circle radius in world units (negative counts as its magnitude).
    float radius = 0.5f;
    // Box width and height in world units (negative counts as its magnitude).
    Vector2 size{1.0f, 1.0f};
    // Box rotation, degrees counter-clockwise; circles ignore it.
    float angle = 0.0f;
    // Physics layer, 0..31; a shape on another value touches nothing.
    int layer = 0;
    // Caller's id of whatever the shape stands for; reported with its contacts.
    uint64_t owner = 0;
    // A disabled shape is out of the world: it touches nothing and its contacts end.
    bool enabled = true;
    // Two shapes touch only when at least one of them is a trigger (this world has no solid
    // collisions to report for the others).
    bool isTrigger = true;
    // An area (a large trigger that many shapes pass through): the world keeps no pair between it
    // and the shapes inside it, only one bit per shape, so what stays inside costs no pair record
    // and no diff. Contacts are reported exactly as for any other shape, also across a switch of
    // mode. Up to kMaxAreas shapes are areas at a time; further ones act as ordinary shapes.
    bool isArea = false;

    // A circle of this radius at `center`.
    static ShapeDef MakeCircle(float argRadius, Vector2 center = {});
    // A box of this full size at `center`.
    static ShapeDef MakeBox(Vector2 argSize, Vector2 center = {});
};

// Two shapes that began (or ended) touching, with their owners as they were at the step.
// shapeA was created before shapeB.
struct TriggerContact {
    ShapeId shapeA;
    ShapeId shapeB;
    uint64_t ownerA = 0;
    uint64_t ownerB = 0;
};

class PhysicsWorld {
public:
    // Shapes that can be areas at the same time (see ShapeDef::isArea).
    static constexpr int kMaxAreas = 32;

    // A world that filters contacts through `layers`, which must outlive it (by default the
    // project's settings).
    explicit PhysicsWorld(const PhysicsLayers& layers = PhysicsLayers::Project());
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds a shape; it takes part in contacts from the next Step(). The shapes are kept in one
    // dense array: a new shape takes the place after the last (place shapeCount() - 1).
    ShapeId CreateShape(const ShapeDef& def);
    // Makes room for `shapes` shapes at once and for the contacts of a step among them, so that
    // the steps up to that many allocate nothing (a step with more pairs than shapes may still).
    void Reserve(size_t shapes);
    // Removes a shape; its contacts are reported as ended by the next Step(). Stale ids are
    // ignored. The last shape moves into the removed one's place.
    void DestroyShape(ShapeId id);
    // Whether the id names a live shape of this world.
    bool IsValid(ShapeId id) const {
        return id.generation != 0 && id.index < m_slots.size() && m_slots[id.index].serial != 0 &&
               m_slots[id.index].generation == id.generation;
    }
    // Number of live shapes (enabled or not).
    int shapeCount() const { return static_cast<int>(m_live.size()); }

    // The shape's definition, or nullptr for a stale id. Transient: valid until the next
    // CreateShape or DestroyShape.
    const ShapeDef* GetShape(ShapeId id) const;
    // The shape's definition to change in place (as SetShape would), or nullptr for a stale id.
    // Transient: valid until the next CreateShape or DestroyShape.
    ShapeDef* EditShape(ShapeId id) { return IsValid(id) ? &m_defs[m_slots[id.index].liveIndex] : nullptr; }
    // As EditShape, for a caller that keeps its own list in the world's order (see CreateShape and
    // DestroyShape): the definition at `place` when that is the shape `id`, else nullptr. Reads
    // only the dense arrays, so walking the places in order streams through them.
    ShapeDef* EditShapeAt(int place, ShapeId id) {
        return place >= 0 && static_cast<size_t>(place) < m_live.size() && m_live[static_cast<size_t>(place)] == id
                   ? &m_defs[static_cast<size_t>(place)]
                   : nullptr;
    }
    // Replaces a shape's definition; stale ids are ignored. Changes take effect at the next Step().
    void SetShape(ShapeId id, const ShapeDef& def);
    // Moves a shape's centre (world units); stale ids are ignored.
    void SetPosition(ShapeId id, Vector2 position);
    // Takes a shape in or out of the world; stale ids are ignored.
    void SetEnabled(ShapeId id, bool enabled);

    // Edge of a broadphase grid cell in world units; 0 (the default) chooses it each step from
    // the shapes' sizes. Negative or non-finite values count as 0.
    float cellSize() const { return m_cellSize; }
    void cellSize(float worldUnits);

    // Finds the pairs of enabled shapes, at least one a trigger, whose layers collide and that touch now, and
    // buffers the pairs that began touching since the previous step and those that stopped (including pairs
    // whose shape was destroyed, disabled or moved to a layer it may not touch).
    void Step();

    // Pairs that began touching in the last Step(), ordered by (shapeA, shapeB) creation. Each
    // contact is reported once until the pair separates and touches again. Valid until the next Step().
    const std::vector<TriggerContact>& beginContacts() const { return m_begins; }
    // Pairs that stopped touching in the last Step(), in the same order. Valid until the next Step().
    const std::vector<TriggerContact>& endContacts() const { return m_ends; }
    // Number of pairs touching after the last Step() (pairs with an area included).
    int touchingCount() const { return static_cast<int>(m_pairs.size()) + m_areaTouching; }

private:
    static constexpr uint8_t kNoArea = 0xFF;
    struct Slot {
        uint32_t generation = 1;
        uint32_t serial = 0;     // creation number; 0 while the slot is free
        uint32_t liveIndex = 0;  // place in the dense arrays while the slot holds a shape
    };
    // One enabled shape as seen by a step: what the exact test and the pair record need.
    struct Proxy {
        float cx, cy;   // centre
        float ex, ey;   // half extents of the bounding box
        float hx, hy;   // half extents of the shape (circle: radius, radius)
        float cos, sin; // box rotation
        int32_t cellX, cellY;
        uint32_t place; // in the dense arrays
        uint32_t serial;
        uint32_t mask; // layers it may touch
        uint32_t layerBit;
        ShapeType type;
        uint8_t layer;
        bool trigger;
        bool large; // bigger than a cell: queries the grid instead of entering it
        uint8_t area; // its area bit, or kNoArea for an ordinary shape
    };
    // A grid shape's bounding box, kept apart from its proxy in cell order: the candidate sweep
    // reads nothing else, so it streams through 16 bytes a shape.
    struct Bounds {
        float loX, loY, hiX, hiY;
    };
    // What the proxy build gathers of one layer's proxies for the grid: the extreme centres and
    // the largest half extent, which bound every shape's size test against the cell. Spares the
    // grid a pass over the layer's proxies when none of them can be larger than a cell.
    struct LayerExtent {
        float minX, minY, maxX, maxY;
        float maxHalf; // largest half extent of a bounding box

        static LayerExtent Empty();
        void Widen(const Proxy& p);
    };
    struct Pair {
        uint64_t key; // (lower serial << 32) | higher serial
        TriggerContact contact;
    };

    // The grid of one layer's shapes no bigger than a cell: dense over the cells they occupy
    // when those are few enough, otherwise hashed into 2^hashBits buckets (shapes far apart).
    // A dense grid's rows are width + 1 cells long and it has one row more than it needs: the
    // spare column and row stay empty, so every cell has all the neighbours the sweep reads,
    // without edge tests. Kept between steps so that a steady-state step allocates nothing.
    struct Grid {
        bool dense = true;
        int64_t x0 = 0, y0 = 0, width = 0, height = 0; // the layer's occupied cells, set every step
        unsigned hashBits = 0;
        uint32_t count = 0; // grid shapes of the layer this step
        // The rest is built only for layers that are swept or looked up cell by cell.
        std::vector<uint32_t> cellStart; // per cell (or bucket), where its proxies begin in cell order
        std::vector<uint32_t> order;     // the layer's grid shapes in cell order (indices into m_proxies)
        std::vector<uint32_t> orderCell; // per entry of order, its cell
        std::vector<Bounds> orderBounds; // per entry of order, its bounding box

        // Index of the cell (x, y) in cellStart, or kNoCell when the dense grid lacks it.
        uint32_t CellIndex(int64_t x, int64_t y) const;
    };

    static bool BoundsOverlap(const Proxy& a, const Proxy& b) {
        return !(a.cx + a.ex < b.cx - b.ex || b.cx + b.ex < a.cx - a.ex || a.cy + a.ey < b.cy - b.ey ||
                 b.cy + b.ey < a.cy - a.ey);
    }
    // Builds the proxies of the enabled shapes straight into layer order.
    void BuildProxies();
    // kOneLayer: the last step had shapes on one layer only; kGatherLast: the last layer's extent
    // is gathered (it does not touch itself).
    template <bool kOneLayer, bool kGatherLast> bool BuildProxiesAsBefore();
    bool TouchesItself(int layer) const;
    // Whether this step's layers (m_presentLayers) need the packed boxes.
    bool NeedsPackedBoxes() const;
    // The proxy of the shape at `place`; false when it is not finite (it touches nothing).
    bool MakeProxy(uint32_t place, uint32_t mask, Proxy& p) const;
    // Writes a proxy (and, when `packed`, its box and place) at index `at` of the step arrays.
    void StoreProxy(uint32_t at, const Proxy& p, bool packed);
    void SizeStepArrays(size_t count, bool packed);
    // Gives areas their bits and takes them from shapes that stopped being areas.
    void AssignAreas();
    // Takes the area bit from the shape at `place`, ending its contacts.
    void ReleaseArea(uint32_t place);
    float ChooseCellSize();
    void PlaceProxies(float cell);
    void FillGrid(Grid& grid, uint32_t first, uint32_t last);
    void FindPairs(float cell);
    void SweepDense(const Grid& grid);
    void SweepHashed(const Grid& grid);
    // Tests the grid shapes of proxies [first, last) against the grid's shapes in the 3x3 cells
    // around their own cells.
    void QueryNeighbours(const Grid& grid, uint32_t first, uint32_t last);
    // Cells a large shape looks up in one layer's grid (inclusive).
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    // How a large shape meets one layer: not at all, through the cells it covers, or shape by shape.
    enum class Lookup : uint8_t { None, Cells, All };
    static Lookup LargeLookup(const Proxy& a, const Grid& grid, float cell, CellRange& range);
    // Tests `a` against every grid shape of the layer; `mostMiss` when few of them can touch it.
    void TestLayer(const Proxy& a, int layer, bool mostMiss);
    void FindPairsOfLarge(float cell);
    // Tests the shapes of the grid cell (x, y) against `a`.
    void TestCell(const Grid& grid, const Proxy& a, int64_t x, int64_t y);
    // Whether two proxies touch (layers, trigger rule, exact shapes).
    bool Touching(const Proxy& a, const Proxy& b) const;
    void TestPair(const Proxy& a, const Proxy& b);
    // Marks the shapes of the layers an area may touch that touch it now.
    void ScanArea(const Proxy& area);
    // Compares which areas each shape is in with the previous step's, as begins and ends.
    void DiffAreas();
    // Takes shape `place` out of area `bit`, reporting the contact as ended at the next Step().
    void LeaveArea(uint32_t place, uint8_t bit);
    // The contact between the shapes at two places, in creation order.
    Pair MakePair(uint32_t placeA, uint32_t placeB) const;
    void DiffPairs();

    const PhysicsLayers* m_layers;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    // The live shapes, dense, so that a step streams through the shapes there are now, however
    // many there once were: their ids, definitions and creation numbers, the area bit of each
    // area, and the areas each shape is inside (a bit each).
    std::vector<ShapeId> m_live;
    std::vector<ShapeDef> m_defs;
    std::vector<uint32_t> m_serials;
    std::vector<uint8_t> m_areaOf;
    std::vector<uint32_t> m_inside;
    uint32_t m_nextSerial = 1;
    float m_cellSize = 0.0f;

    // Step buffers, kept between steps so that a steady-state step allocates nothing.
    std::vector<Proxy> m_proxies;  // grouped by layer: m_groupStart[l] .. m_groupStart[l + 1]
    uint32_t m_groupStart[PhysicsLayers::kLayerCount + 1] = {};
    LayerExtent m_layerExtents[PhysicsLayers::kLayerCount] = {};
    // Per proxy, its bounding box and place, packed for the tests that read little else.
    std::vector<Bounds> m_boxes;
    std::vector<uint32_t> m_proxyPlaces;
    uint32_t m_presentLayers = 0; // layers with proxies this step, a bit each
    uint32_t m_areaLayers = 0;    // of those, the layers with areas
    uint32_t m_solidLayers = 0;   // and the layers with shapes that are not triggers
    uint32_t m_gridLayers = 0;    // layers with grid shapes this step, a bit each
    uint32_t m_indexedLayers = 0; // of those, the layers whose grid is built this step
    Grid m_grids[PhysicsLayers::kLayerCount];
    std::vector<float> m_extents;      // larger side of a sample of proxies' boxes, for the cell size
    std::vector<uint32_t> m_large;     // proxies bigger than a cell, which query the grid instead
    std::vector<uint32_t> m_cellOf;    // per proxy, its cell (or bucket) index in its layer's grid
    std::vector<Pair> m_pairs;         // touching after the last step
    std::vector<Pair> m_newPairs;      // being found by the current step
    std::vector<uint32_t> m_pairIndex; // open-addressing index of m_pairs by key (index + 1, 0 empty)
    std::vector<uint32_t> m_newPairIndex;
    std::vector<uint8_t> m_kept; // per m_pairs entry: still touching in the current step
    std::vector<TriggerContact> m_begins;
    std::vector<TriggerContact> m_ends;
    std::vector<Pair> m_scratch;     // begins being put in order
    std::vector<Pair> m_scratchEnds; // ends being put in order

    // Areas: the slot holding each area bit, the bits in use, the shapes inside each area found by
    // the current step, and the contacts with areas that began, ended, or ended when a shape left
    // the world since the last step.
    uint32_t m_areaSlot[kMaxAreas] = {};
    uint32_t m_areaBits = 0;
    int m_areaTouching = 0;
    std::vector<uint32_t> m_insideNow;
    std::vector<Pair> m_areaBegins;
    std::vector<Pair> m_areaEnds;
    std::vector<Pair> m_pendingEnds;
};

} // namespace Engine
