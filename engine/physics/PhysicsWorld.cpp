#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Narrowphase.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Engine {

namespace {

constexpr uint32_t kNoCell = 0xFFFFFFFFu;
// Cell coordinates are clamped to this magnitude so that far-away shapes stay in int32 range;
// clamping keeps neighbours neighbours, so results stay exact (only slower out there).
constexpr double kMaxCellCoord = 1.0e9;
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
// At most this many shapes are sampled for the median that chooses the cell size.
constexpr size_t kCellSample = 1024;
// A layer looked up by no more grid shapes than this is tested against them run against run:
// building its grid would cost more than the lookups save.
constexpr uint32_t kFewLookers = 8;

// In double, so that the cell of a centre is exact enough for the neighbour rule (see FillGrid).
// Floors by truncating and stepping down for negatives, which is exact in the clamped range and
// much cheaper than std::floor without SSE4.1's rounding instruction.
int32_t CellCoord(double worldValue, double inverseCell) {
    const double v = std::clamp(worldValue * inverseCell, -kMaxCellCoord, kMaxCellCoord);
    const auto truncated = static_cast<int32_t>(v);
    return truncated - (v < static_cast<double>(truncated) ? 1 : 0);
}

bool Finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

size_t PowerOfTwoAtLeast(size_t n) {
    size_t size = 16;
    while (size < n)
        size <<= 1;
    return size;
}

// Grows a step buffer to twice `size` when it has room for less than `size` and a quarter, so
// that the usual wobble of counts from one step to the next never reallocates. The first growth
// makes room for a few hundred at once: small counts (pairs, area entries, a power-of-two table
// of them) then never grow again when one run peaks a pair higher than the run before it.
constexpr size_t kLeastRoom = 256;
template <class T> void KeepRoom(std::vector<T>& buffer, size_t size) {
    if (buffer.capacity() < size + size / 4)
        buffer.reserve(std::max(2 * size, kLeastRoom));
}

uint32_t KeySlot(uint64_t key, size_t tableSize) {
    return static_cast<uint32_t>((key * kGolden) >> 32) & static_cast<uint32_t>(tableSize - 1);
}

// Calls f(layer) for each set bit of `bits`, lowest first.
template <class F> void ForEachLayer(uint32_t bits, F&& f) {
    while (bits != 0) {
        const int layer = __builtin_ctz(bits);
        bits &= bits - 1;
        f(layer);
    }
}

} // namespace

ShapeDef ShapeDef::MakeCircle(float argRadius, Vector2 center) {
    ShapeDef def;
    def.type = ShapeType::Circle;
    def.radius = argRadius;
    def.position = center;
    return def;
}

ShapeDef ShapeDef::MakeBox(Vector2 argSize, Vector2 center) {
    ShapeDef def;
    def.type = ShapeType::Box;
    def.size = argSize;
    def.position = center;
    return def;
}

PhysicsWorld::PhysicsWorld(const PhysicsLayers& layers) : m_layers(&layers) {}

ShapeId PhysicsWorld::CreateShape(const ShapeDef& def) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.serial = m_nextSerial++;
    if (m_nextSerial == 0)
        m_nextSerial = 1;
    slot.liveIndex = static_cast<uint32_t>(m_live.size());
    const ShapeId id{index, slot.generation};
    m_live.push_back(id);
    m_defs.push_back(def);
    m_serials.push_back(slot.serial);
    m_areaOf.push_back(kNoArea);
    m_inside.push_back(0);
    return id;
}

void PhysicsWorld::Reserve(size_t shapes) {
    m_slots.reserve(shapes);
    m_free.reserve(shapes);
    m_live.reserve(shapes);
    m_defs.reserve(shapes);
    m_serials.reserve(shapes);
    m_areaOf.reserve(shapes);
    m_inside.reserve(shapes);
    for (auto* list : {&m_pairs, &m_newPairs, &m_scratch, &m_scratchEnds, &m_areaBegins, &m_areaEnds,
                       &m_pendingEnds})
        KeepRoom(*list, shapes);
    KeepRoom(m_begins, shapes);
    KeepRoom(m_ends, shapes);
    KeepRoom(m_kept, shapes);
    KeepRoom(m_proxies, shapes);
    KeepRoom(m_boxes, shapes);
    KeepRoom(m_proxyPlaces, shapes);
    KeepRoom(m_insideNow, shapes);
    KeepRoom(m_cellOf, shapes);
}

void PhysicsWorld::DestroyShape(ShapeId id) {
    if (!IsValid(id))
        return;
    const uint32_t place = m_slots[id.index].liveIndex;
    // Its contacts with areas end now, while both sides are still known.
    for (uint32_t bits = m_inside[place]; bits != 0; bits &= bits - 1)
        LeaveArea(place, static_cast<uint8_t>(__builtin_ctz(bits)));
    if (m_areaOf[place] != kNoArea)
        ReleaseArea(place);
    Slot& slot = m_slots[id.index];
    slot.serial = 0;
    if (++slot.generation == 0)
        slot.generation = 1;
    m_free.push_back(id.index);
    const ShapeId moved = m_live.back();
    m_live[place] = moved;
    m_defs[place] = m_defs.back();
    m_serials[place] = m_serials.back();
    m_areaOf[place] = m_areaOf.back();
    m_inside[place] = m_inside.back();
    m_slots[moved.index].liveIndex = place;
    m_live.pop_back();
    m_defs.pop_back();
    m_serials.pop_back();
    m_areaOf.pop_back();
    m_inside.pop_back();
}

const ShapeDef* PhysicsWorld::GetShape(ShapeId id) const {
    return IsValid(id) ? &m_defs[m_slots[id.index].liveIndex] : nullptr;
}

void PhysicsWorld::SetShape(ShapeId id, const ShapeDef& def) {
    if (ShapeDef* own = EditShape(id))
        *own = def;
}

void PhysicsWorld::SetPosition(ShapeId id, Vector2 position) {
    if (ShapeDef* own = EditShape(id))
        own->position = position;
}

void PhysicsWorld::SetEnabled(ShapeId id, bool enabled) {
    if (ShapeDef* own = EditShape(id))
        own->enabled = enabled;
}

void PhysicsWorld::cellSize(float worldUnits) {
    m_cellSize = std::isfinite(worldUnits) && worldUnits > 0.0f ? worldUnits : 0.0f;
}

void PhysicsWorld::Step() {
    BuildProxies();
    // Room for as many pairs as last time and some: counts wobble from step to step.
    KeepRoom(m_newPairs, m_pairs.size());
    m_newPairs.clear();
    if (m_areaBits != 0) {
        KeepRoom(m_insideNow, m_inside.size());
        m_insideNow.assign(m_inside.size(), 0);
    }
    if (!m_proxies.empty()) {
        const float cell = ChooseCellSize();
        PlaceProxies(cell);
        FindPairs(cell);
    }
    DiffAreas();
    DiffPairs();
}

void PhysicsWorld::AssignAreas() {
    // Released first, so that a bit given up this step can be taken by another shape.
    for (uint32_t place = 0; place < m_defs.size(); ++place)
        if (!m_defs[place].isArea && m_areaOf[place] != kNoArea)
            ReleaseArea(place);
    for (uint32_t place = 0; place < m_defs.size(); ++place) {
        if (!m_defs[place].isArea || m_areaOf[place] != kNoArea)
            continue;
        if (m_areaBits == ~0u)
            return; // no bit left: ordinary shapes until one is free
        const auto bit = static_cast<uint8_t>(__builtin_ctz(~m_areaBits));
        m_areaBits |= 1u << bit;
        m_areaSlot[bit] = m_live[place].index;
        m_areaOf[place] = bit;
    }
}

void PhysicsWorld::ReleaseArea(uint32_t place) {
    const uint8_t bit = m_areaOf[place];
    for (uint32_t i = 0; i < m_inside.size(); ++i)
        if ((m_inside[i] >> bit) & 1u)
            LeaveArea(i, bit);
    m_areaBits &= ~(1u << bit);
    m_areaOf[place] = kNoArea;
}

void PhysicsWorld::LeaveArea(uint32_t place, uint8_t bit) {
    m_inside[place] &= ~(1u << bit);
    --m_areaTouching;
    m_pendingEnds.push_back(MakePair(m_slots[m_areaSlot[bit]].liveIndex, place));
}

PhysicsWorld::Pair PhysicsWorld::MakePair(uint32_t placeA, uint32_t placeB) const {
    const ShapeId a = m_live[placeA];
    const ShapeId b = m_live[placeB];
    const uint32_t serialA = m_serials[placeA];
    const uint32_t serialB = m_serials[placeB];
    if (serialA > serialB)
        return MakePair(placeB, placeA);
    return {(uint64_t{serialA} << 32) | serialB, {a, b, m_defs[placeA].owner, m_defs[placeB].owner}};
}

float PhysicsWorld::ChooseCellSize() {
    if (m_cellSize > 0.0f)
        return m_cellSize;
    // One and a half times the median extent: a typical shape fits a cell with room to move, a
    // cell holds few shapes, so the sweep meets few candidates, and a few huge shapes cannot
    // inflate the cell for everyone. The median of an even sample of at most
    // kCellSample shapes does as well as the exact one and costs nothing at large counts.
    const size_t count = m_proxies.size();
    const size_t stride = (count + kCellSample - 1) / kCellSample;
    m_extents.clear();
    for (size_t i = 0; i < count; i += stride)
        m_extents.push_back(2.0f * std::max(m_proxies[i].ex, m_proxies[i].ey));
    auto middle = m_extents.begin() + static_cast<std::ptrdiff_t>(m_extents.size() / 2);
    std::nth_element(m_extents.begin(), middle, m_extents.end());
    return *middle > 0.0f ? 1.5f * *middle : 1.0f;
}

namespace {

// The layer mask of an enabled shape, or 0 when it takes no part in this step.
uint32_t ActiveMask(const ShapeDef& def, const PhysicsLayers& layers) {
    return def.enabled ? layers.CollisionMask(def.layer) : 0u;
}

} // namespace

[[gnu::always_inline]] inline bool PhysicsWorld::MakeProxy(uint32_t place, uint32_t mask, Proxy& p) const {
    const ShapeDef& def = m_defs[place];
    p.cx = def.position.x;
    p.cy = def.position.y;
    p.cos = 1.0f;
    p.sin = 0.0f;
    if (def.type == ShapeType::Circle) {
        p.hx = p.hy = std::fabs(def.radius);
        p.ex = p.ey = p.hx;
    } else {
        p.hx = std::fabs(def.size.x) * 0.5f;
        p.hy = std::fabs(def.size.y) * 0.5f;
        if (def.angle != 0.0f) {
            const float radians = def.angle * Mathf::Deg2Rad;
            p.cos = std::cos(radians);
            p.sin = std::sin(radians);
        }
        p.ex = std::fabs(p.cos) * p.hx + std::fabs(p.sin) * p.hy;
        p.ey = std::fabs(p.sin) * p.hx + std::fabs(p.cos) * p.hy;
    }
    // A shape at a non-finite place or of a non-finite size touches nothing.
    if (!Finite(p.cx - p.ex, p.cy - p.ey, p.cx + p.ex, p.cy + p.ey) || !std::isfinite(p.cos) ||
        !std::isfinite(p.sin))
        return false;
    p.place = place;
    p.serial = m_serials[place];
    p.mask = mask;
    p.layerBit = 1u << static_cast<unsigned>(def.layer);
    p.type = def.type;
    p.layer = static_cast<uint8_t>(def.layer);
    p.trigger = def.isTrigger;
    p.large = false;
    p.area = m_areaOf[place];
    return true;
}

[[gnu::always_inline]] inline void PhysicsWorld::StoreProxy(uint32_t at, const Proxy& p, bool packed) {
    m_areaLayers |= p.area != kNoArea ? p.layerBit : 0u;
    m_solidLayers |= p.trigger ? 0u : p.layerBit;
    if (packed) {
        m_boxes[at] = {p.cx - p.ex, p.cy - p.ey, p.cx + p.ex, p.cy + p.ey};
        m_proxyPlaces[at] = p.place;
    }
    m_proxies[at] = p;
}

void PhysicsWorld::SizeStepArrays(size_t count, bool packed) {
    KeepRoom(m_proxies, count);
    m_proxies.resize(count);
    KeepRoom(m_boxes, packed ? count : 0);
    m_boxes.resize(packed ? count : 0);
    KeepRoom(m_proxyPlaces, packed ? count : 0);
    m_proxyPlaces.resize(packed ? count : 0);
    m_areaLayers = 0;
    m_solidLayers = 0;
    for (LayerExtent& e : m_layerExtents)
        e = LayerExtent::Empty();
}

PhysicsWorld::LayerExtent PhysicsWorld::LayerExtent::Empty() {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return {kInf, kInf, -kInf, -kInf, 0.0f};
}

[[gnu::always_inline]] inline void PhysicsWorld::LayerExtent::Widen(const Proxy& p) {
    minX = std::min(minX, p.cx);
    maxX = std::max(maxX, p.cx);
    minY = std::min(minY, p.cy);
    maxY = std::max(maxY, p.cy);
    maxHalf = std::max(maxHalf, std::max(p.ex, p.ey));
}

bool PhysicsWorld::TouchesItself(int layer) const {
    return ((m_layers->CollisionMask(layer) >> layer) & 1u) != 0;
}

// The packed boxes serve areas and layers that meet other layers; a world of one layer touching
// itself (swept through its grid) does without.
bool PhysicsWorld::NeedsPackedBoxes() const {
    bool packed = m_areaBits != 0;
    ForEachLayer(m_presentLayers, [&](int l) {
        packed |= (m_layers->CollisionMask(l) & m_presentLayers & ~(1u << static_cast<unsigned>(l))) != 0;
    });
    return packed;
}

// One pass writes the proxies at the last step's runs, expecting the same layers: every layer
// but the last one present as many shapes as then, the last one any number (the game's bullets
// are its last layer, the hero and the field each one shape on a layer below). A shape on
// another layer, a run that would overflow, a change of area or a non-finite shape makes it give
// up (false), leaving the two passes to build the proxies afresh.
template <bool kOneLayer, bool kGatherLast> bool PhysicsWorld::BuildProxiesAsBefore() {
    if (m_presentLayers == 0)
        return false;
    const int lastLayer = 31 - __builtin_clz(m_presentLayers);
    const bool packed = NeedsPackedBoxes();
    // Room for every shape on the last layer after the lower layers' old runs.
    SizeStepArrays(m_groupStart[lastLayer] + m_defs.size(), packed);
    uint32_t next[PhysicsLayers::kLayerCount];
    for (int l = 0; l < lastLayer; ++l)
        next[l] = m_groupStart[l];
    uint32_t lastNext = m_groupStart[lastLayer];
    LayerExtent lastExtent = LayerExtent::Empty(); // kept apart from the array, in registers
    for (uint32_t place = 0; place < m_defs.size(); ++place) {
        const ShapeDef& def = m_defs[place];
        if (def.isArea != (m_areaOf[place] != kNoArea))
            return false;
        const uint32_t mask = ActiveMask(def, *m_layers);
        if (mask == 0)
            continue;
        // The last layer's run (most shapes, in the game) is written with a counter of its own.
        const bool onLast = def.layer == lastLayer;
        uint32_t at;
        if (onLast) {
            at = lastNext++;
        } else {
            if (kOneLayer || def.layer > lastLayer || next[def.layer] == m_groupStart[def.layer + 1])
                return false;
            at = next[def.layer]++;
        }
        Proxy p;
        if (!MakeProxy(place, mask, p))
            return false;
        StoreProxy(at, p, packed);
        if (onLast) {
            if (kGatherLast)
                lastExtent.Widen(p);
        } else {
            m_layerExtents[def.layer].Widen(p);
        }
    }
    m_layerExtents[lastLayer] = lastExtent;
    for (int l = 0; l < lastLayer; ++l)
        if (next[l] != m_groupStart[l + 1])
            return false;
    const uint32_t count = lastNext;
    if (count == m_groupStart[lastLayer])
        return false; // the last layer emptied
    m_proxies.resize(count);
    m_boxes.resize(packed ? count : 0);
    m_proxyPlaces.resize(packed ? count : 0);
    for (int l = lastLayer + 1; l <= PhysicsLayers::kLayerCount; ++l)
        m_groupStart[l] = count;
    return true;
}

// Two passes over the dense definitions: one counts the shapes of each layer, the other writes
// each proxy straight into its layer's run, so the proxies are built and copied once.
void PhysicsWorld::BuildProxies() {
    // A world of one layer needs no lower runs: its loop is compiled without them.
    // A last layer that touches itself reads its proxies to place them anyway: its extent is not
    // gathered, and that loop is compiled without it.
    const bool gather = m_presentLayers != 0 && !TouchesItself(31 - __builtin_clz(m_presentLayers));
    const bool built = __builtin_popcount(m_presentLayers) == 1
                           ? (gather ? BuildProxiesAsBefore<true, true>() : BuildProxiesAsBefore<true, false>())
                           : (gather ? BuildProxiesAsBefore<false, true>() : BuildProxiesAsBefore<false, false>());
    if (built)
        return;
    constexpr int kLayers = PhysicsLayers::kLayerCount;
    uint32_t counts[kLayers] = {};
    bool areasChanged = false;
    for (uint32_t place = 0; place < m_defs.size(); ++place) {
        const ShapeDef& def = m_defs[place];
        areasChanged |= def.isArea != (m_areaOf[place] != kNoArea);
        if (ActiveMask(def, *m_layers) != 0)
            ++counts[def.layer];
    }
    if (areasChanged)
        AssignAreas();
    uint32_t next[kLayers];
    m_groupStart[0] = 0;
    m_presentLayers = 0;
    for (int l = 0; l < kLayers; ++l) {
        next[l] = m_groupStart[l];
        m_groupStart[l + 1] = m_groupStart[l] + counts[l];
        m_presentLayers |= counts[l] != 0 ? 1u << static_cast<unsigned>(l) : 0u;
    }
    const uint32_t total = m_groupStart[kLayers];
    const bool packed = NeedsPackedBoxes();
    SizeStepArrays(total, packed);
    uint32_t skipped[kLayers] = {}; // non-finite shapes, which leave holes at their runs' ends
    for (uint32_t place = 0; place < m_defs.size(); ++place) {
        const ShapeDef& def = m_defs[place];
        const uint32_t mask = ActiveMask(def, *m_layers);
        if (mask == 0)
            continue;
        Proxy p;
        if (MakeProxy(place, mask, p)) {
            StoreProxy(next[def.layer]++, p, packed);
            m_layerExtents[def.layer].Widen(p);
        } else {
            ++skipped[def.layer];
        }
    }
    // Rare: close the holes the skipped shapes left, keeping the runs in order.
    uint32_t removed = 0;
    for (int l = 0; l < kLayers; ++l) {
        if (removed != 0 || skipped[l] != 0) {
            const uint32_t first = m_groupStart[l];
            const uint32_t kept = next[l] - first;
            std::copy(m_proxies.begin() + first, m_proxies.begin() + first + kept,
                      m_proxies.begin() + (first - removed));
            if (packed) {
                std::copy(m_boxes.begin() + first, m_boxes.begin() + first + kept, m_boxes.begin() + (first - removed));
                std::copy(m_proxyPlaces.begin() + first, m_proxyPlaces.begin() + first + kept,
                          m_proxyPlaces.begin() + (first - removed));
            }
            m_groupStart[l] = first - removed;
            removed += skipped[l];
            if (kept == 0)
                m_presentLayers &= ~(1u << static_cast<unsigned>(l));
        }
    }
    m_groupStart[kLayers] -= removed;
    m_proxies.resize(total - removed);
    if (packed) {
        m_boxes.resize(total - removed);
        m_proxyPlaces.resize(total - removed);
    }
}

uint32_t PhysicsWorld::Grid::CellIndex(int64_t x, int64_t y) const {
    if (dense) {
        if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height)
            return kNoCell;
        return static_cast<uint32_t>((y - y0) * (width + 1) + (x - x0));
    }
    const uint64_t key = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
    return static_cast<uint32_t>((key * kGolden) >> (64u - hashBits));
}

namespace {

// The layers whose proxies `layer`'s proxies are tested against: those the matrix lets it touch
// that have grid shapes.
uint32_t PartnerLayers(const PhysicsLayers& layers, int layer, uint32_t present) {
    return layers.CollisionMask(layer) & present;
}

// Of two layers that touch each other, the one whose grid the other one's shapes query: the
// larger, so that the fewer shapes do the looking up (ties go to the lower layer).
int QueriedLayer(const uint32_t* counts, int a, int b) {
    return counts[a] > counts[b] || (counts[a] == counts[b] && a < b) ? a : b;
}

} // namespace

// Each shape no bigger than a cell belongs to the one cell holding its centre. Two such shapes
// that touch then have centres at most one cell apart, so a shape need only be tested against the
// shapes of its own and its eight neighbouring cells. "No bigger" keeps a margin of a few float
// steps of the centre's magnitude, which covers the rounding of the bounding-box test. Only the
// layers that are swept or looked up cell by cell get a grid: a layer that only a few shapes
// look up (the game's one hero), or only large shapes that would read all of it anyway (the
// field area), is tested run against run instead, and building its grid would cost more.
void PhysicsWorld::PlaceProxies(float cell) {
    constexpr int kLayers = PhysicsLayers::kLayerCount;
    const double inverse = 1.0 / static_cast<double>(cell);
    m_large.clear();
    uint32_t counts[kLayers] = {};
    m_gridLayers = 0;
    for (int l = 0; l < kLayers; ++l) {
        const uint32_t last = m_groupStart[l + 1];
        const size_t largeBefore = m_large.size();
        // The occupied cells from the extreme centres: a cell coordinate only grows with the
        // centre, so this is exact, and each shape's own cell is worked out only if it is needed.
        float minX = std::numeric_limits<float>::infinity(), minY = minX;
        float maxX = -minX, maxY = -minX;
        // A layer that touches itself always sweeps its grid: its cells are worked out here.
        const bool sweeps = TouchesItself(l);
        // The size test below only grows with a shape's half extent and centre magnitude, so
        // when the largest ones the proxy build gathered for a layer that does not sweep pass
        // it, every shape does: the extreme centres are the grid's, and no pass is needed.
        const LayerExtent& extent = m_layerExtents[l];
        const float maxAbs = std::max(std::max(std::fabs(extent.minX), std::fabs(extent.maxX)),
                                      std::max(std::fabs(extent.minY), std::fabs(extent.maxY)));
        const bool noneLarge = !sweeps && ((m_areaLayers >> l) & 1u) == 0 &&
                               2.0f * extent.maxHalf + 4.0f * maxAbs * std::numeric_limits<float>::epsilon() <= cell;
        if (noneLarge) {
            minX = extent.minX;
            maxX = extent.maxX;
            minY = extent.minY;
            maxY = extent.maxY;
        }
        for (uint32_t i = noneLarge ? last : m_groupStart[l]; i < last; ++i) {
            Proxy& p = m_proxies[i];
            const float slack =
                4.0f * std::max(std::fabs(p.cx), std::fabs(p.cy)) * std::numeric_limits<float>::epsilon();
            // An area always looks the shapes up itself, however small it is.
            if (p.area != kNoArea || 2.0f * std::max(p.ex, p.ey) + slack > cell) {
                p.large = true;
                m_large.push_back(i);
                continue;
            }
            minX = std::min(minX, p.cx);
            maxX = std::max(maxX, p.cx);
            minY = std::min(minY, p.cy);
            maxY = std::max(maxY, p.cy);
            if (sweeps) {
                p.cellX = CellCoord(p.cx, inverse);
                p.cellY = CellCoord(p.cy, inverse);
            }
        }
        Grid& grid = m_grids[l];
        grid.count = last - m_groupStart[l] - static_cast<uint32_t>(m_large.size() - largeBefore);
        counts[l] = grid.count;
        if (grid.count == 0)
            continue;
        m_gridLayers |= 1u << static_cast<unsigned>(l);
        grid.x0 = CellCoord(minX, inverse);
        grid.y0 = CellCoord(minY, inverse);
        grid.width = int64_t{CellCoord(maxX, inverse)} - grid.x0 + 1;
        grid.height = int64_t{CellCoord(maxY, inverse)} - grid.y0 + 1;
    }
    m_indexedLayers = 0;
    ForEachLayer(m_gridLayers, [&](int l) {
        ForEachLayer(PartnerLayers(*m_layers, l, m_gridLayers), [&](int partner) {
            if (partner == l) {
                m_indexedLayers |= 1u << static_cast<unsigned>(l);
                return;
            }
            const int queried = QueriedLayer(counts, l, partner);
            if (counts[queried == l ? partner : l] > kFewLookers)
                m_indexedLayers |= 1u << static_cast<unsigned>(queried);
        });
    });
    for (const uint32_t i : m_large) {
        const Proxy& a = m_proxies[i];
        if (a.area != kNoArea)
            continue; // it tests every shape of its layers
        ForEachLayer(a.mask & m_gridLayers, [&](int l) {
            // Over much of the layer's cells (the game's field area) most shapes are candidates
            // anyway, and testing them all costs less than building the grid.
            const Grid& grid = m_grids[l];
            CellRange range;
            if (LargeLookup(a, grid, cell, range) == Lookup::Cells &&
                4 * (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) <= grid.width * grid.height)
                m_indexedLayers |= 1u << static_cast<unsigned>(l);
        });
    }
    // Cells are needed by the grids and by the shapes that look a grid up cell by cell (those of
    // sweeping layers are known already).
    uint32_t cellLayers = m_indexedLayers;
    ForEachLayer(m_gridLayers, [&](int l) {
        ForEachLayer(PartnerLayers(*m_layers, l, m_gridLayers), [&](int partner) {
            const int queried = QueriedLayer(counts, l, partner);
            if (partner != l && ((m_indexedLayers >> queried) & 1u) != 0)
                cellLayers |= 1u << static_cast<unsigned>(queried == l ? partner : l);
        });
    });
    ForEachLayer(cellLayers, [&](int l) {
        if (((m_layers->CollisionMask(l) >> l) & 1u) != 0)
            return;
        for (uint32_t i = m_groupStart[l]; i < m_groupStart[l + 1]; ++i) {
            Proxy& p = m_proxies[i];
            if (!p.large) {
                p.cellX = CellCoord(p.cx, inverse);
                p.cellY = CellCoord(p.cy, inverse);
            }
        }
    });
    KeepRoom(m_cellOf, m_proxies.size());
    m_cellOf.resize(m_proxies.size());
    ForEachLayer(m_indexedLayers, [&](int l) { FillGrid(m_grids[l], m_groupStart[l], m_groupStart[l + 1]); });
}

// Builds the cell order of one layer's grid shapes, proxies [first, last); the grid's count and
// occupied bounds are already set.
void PhysicsWorld::FillGrid(Grid& grid, uint32_t first, uint32_t last) {
    const size_t gridCount = grid.count;
    // Dense while the occupied area is not much larger than the number of shapes (a few cells
    // per shape, as small cells make); shapes scattered far apart are hashed instead.
    const auto limit = static_cast<int64_t>(8 * gridCount + 64);
    grid.dense = grid.width <= limit && grid.height <= limit && grid.width * grid.height <= limit;
    size_t cellCount;
    if (grid.dense) {
        cellCount = static_cast<size_t>((grid.width + 1) * (grid.height + 1));
    } else {
        cellCount = PowerOfTwoAtLeast(2 * gridCount);
        grid.hashBits = 0;
        while ((size_t{1} << grid.hashBits) < cellCount)
            ++grid.hashBits;
    }
    std::vector<uint32_t>& cellStart = grid.cellStart;
    KeepRoom(cellStart, cellCount + 1);
    cellStart.assign(cellCount + 1, 0);
    // Every grid shape lies inside the dense grid's bounds, so its cell needs no range test.
    const int64_t stride = grid.width + 1;
    for (uint32_t i = first; i < last; ++i) {
        const Proxy& p = m_proxies[i];
        if (p.large)
            continue;
        const uint32_t c = grid.dense
                               ? static_cast<uint32_t>((p.cellY - grid.y0) * stride + (p.cellX - grid.x0))
                               : grid.CellIndex(p.cellX, p.cellY);
        m_cellOf[i] = c;
        ++cellStart[c];
    }
    // Inclusive prefix sums give each cell's end; filling backwards leaves each its start.
    for (size_t c = 1; c <= cellCount; ++c)
        cellStart[c] += cellStart[c - 1];
    KeepRoom(grid.order, gridCount);
    KeepRoom(grid.orderCell, gridCount);
    KeepRoom(grid.orderBounds, gridCount);
    grid.order.resize(gridCount);
    grid.orderCell.resize(gridCount);
    grid.orderBounds.resize(gridCount);
    for (uint32_t i = last; i-- > first;) {
        const Proxy& p = m_proxies[i];
        if (p.large)
            continue;
        const uint32_t c = m_cellOf[i];
        const uint32_t at = --cellStart[c];
        grid.order[at] = i;
        grid.orderCell[at] = c;
        grid.orderBounds[at] = {p.cx - p.ex, p.cy - p.ey, p.cx + p.ex, p.cy + p.ey};
    }
    cellStart[cellCount] = static_cast<uint32_t>(gridCount);
}

namespace {

// Calls onHit(j) for each entry j in [begin, end) of `bounds` that overlaps `box`. The boxes are
// compared without branches (whether two boxes overlap is a coin toss the processor cannot
// predict), keeping the hits, and only those go on to the exact test.
template <class B, class OnHit>
inline void ForEachOverlap(const B* bounds, const B& box, uint32_t begin, uint32_t end, OnHit&& onHit) {
    constexpr uint32_t kChunk = 32;
    uint32_t hits[kChunk];
    while (begin < end) {
        const uint32_t stop = std::min(end, begin + kChunk);
        uint32_t found = 0;
        for (uint32_t j = begin; j < stop; ++j) {
            const B& b = bounds[j];
            hits[found] = j;
            found += static_cast<uint32_t>(!(box.hiX < b.loX) & !(b.hiX < box.loX) & !(box.hiY < b.loY) &
                                           !(b.hiY < box.loY));
        }
        for (uint32_t k = 0; k < found; ++k)
            onHit(hits[k]);
        begin = stop;
    }
}

} // namespace

// A dense grid is swept in cell order. Thanks to the spare column and row, a shape's candidates
// are two runs of the cell order: the rest of its cell with the cell to its right, and the three
// cells of the row above; so every pair is met exactly once.
void PhysicsWorld::SweepDense(const Grid& grid) {
    const auto count = static_cast<uint32_t>(grid.order.size());
    const auto stride = static_cast<size_t>(grid.width + 1);
    const uint32_t* start = grid.cellStart.data();
    const uint32_t* cellOf = grid.orderCell.data();
    const uint32_t* order = grid.order.data();
    const Bounds* bounds = grid.orderBounds.data();
    for (uint32_t i = 0; i < count; ++i) {
        const Bounds box = bounds[i];
        const size_t c = cellOf[i];
        auto test = [&](uint32_t j) { TestPair(m_proxies[order[i]], m_proxies[order[j]]); };
        ForEachOverlap(bounds, box, i + 1, start[c + 2], test);
        ForEachOverlap(bounds, box, start[c + stride - 1], start[c + stride + 2], test);
    }
}

void PhysicsWorld::TestCell(const Grid& grid, const Proxy& a, int64_t x, int64_t y) {
    const uint32_t n = grid.CellIndex(x, y);
    if (n == kNoCell)
        return;
    const uint32_t end = grid.cellStart[n + 1];
    for (uint32_t j = grid.cellStart[n]; j < end; ++j) {
        const Proxy& b = m_proxies[grid.order[j]];
        if (b.cellX == x && b.cellY == y) // a hashed bucket may hold other cells
            TestPair(a, b);
    }
}

// A hashed grid tests each cell against itself and four of its neighbours, so every pair is met
// exactly once.
void PhysicsWorld::SweepHashed(const Grid& grid) {
    static constexpr int kNeighbourX[4] = {1, -1, 0, 1};
    static constexpr int kNeighbourY[4] = {0, 1, 1, 1};
    const size_t cellCount = grid.cellStart.size() - 1;
    for (size_t c = 0; c < cellCount; ++c) {
        const uint32_t end = grid.cellStart[c + 1];
        for (uint32_t i = grid.cellStart[c]; i < end; ++i) {
            const Proxy& a = m_proxies[grid.order[i]];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Proxy& b = m_proxies[grid.order[j]];
                if (b.cellX == a.cellX && b.cellY == a.cellY)
                    TestPair(a, b);
            }
            for (int k = 0; k < 4; ++k)
                TestCell(grid, a, int64_t{a.cellX} + kNeighbourX[k], int64_t{a.cellY} + kNeighbourY[k]);
        }
    }
}

void PhysicsWorld::QueryNeighbours(const Grid& grid, uint32_t first, uint32_t last) {
    for (uint32_t i = first; i < last; ++i) {
        const Proxy& a = m_proxies[i];
        if (a.large)
            continue;
        if (!grid.dense) {
            for (int64_t y = int64_t{a.cellY} - 1; y <= int64_t{a.cellY} + 1; ++y)
                for (int64_t x = int64_t{a.cellX} - 1; x <= int64_t{a.cellX} + 1; ++x)
                    TestCell(grid, a, x, y);
            continue;
        }
        // Each row of the 3x3 cells is one run of the dense grid's cell order.
        const int64_t x0 = std::max<int64_t>(int64_t{a.cellX} - 1, grid.x0);
        const int64_t x1 = std::min<int64_t>(int64_t{a.cellX} + 1, grid.x0 + grid.width - 1);
        const int64_t y0 = std::max<int64_t>(int64_t{a.cellY} - 1, grid.y0);
        const int64_t y1 = std::min<int64_t>(int64_t{a.cellY} + 1, grid.y0 + grid.height - 1);
        if (x0 > x1 || y0 > y1)
            continue;
        const Bounds box{a.cx - a.ex, a.cy - a.ey, a.cx + a.ex, a.cy + a.ey};
        auto test = [&](uint32_t j) { TestPair(a, m_proxies[grid.order[j]]); };
        for (int64_t y = y0; y <= y1; ++y)
            ForEachOverlap(grid.orderBounds.data(), box, grid.cellStart[grid.CellIndex(x0, y)],
                           grid.cellStart[grid.CellIndex(x1, y) + 1], test);
    }
}

// Layer pairs the matrix forbids are never enumerated: a layer that touches itself sweeps its own
// grid, and of two layers that touch each other the smaller one's shapes look up the larger
// one's grid.
void PhysicsWorld::FindPairs(float cell) {
    uint32_t counts[PhysicsLayers::kLayerCount];
    for (int l = 0; l < PhysicsLayers::kLayerCount; ++l)
        counts[l] = m_grids[l].count;
    ForEachLayer(m_gridLayers, [&](int l) {
        const uint32_t partners = PartnerLayers(*m_layers, l, m_gridLayers);
        if ((partners >> l) & 1u) {
            if (m_grids[l].dense)
                SweepDense(m_grids[l]);
            else
                SweepHashed(m_grids[l]);
        }
        // Each unordered pair once: from its lower layer.
        ForEachLayer(partners & ~((2u << l) - 1u), [&](int partner) {
            const int queried = QueriedLayer(counts, l, partner);
            const int querying = queried == l ? partner : l;
            if ((m_indexedLayers >> queried) & 1u) {
                QueryNeighbours(m_grids[queried], m_groupStart[querying], m_groupStart[querying + 1]);
                return;
            }
            for (uint32_t i = m_groupStart[querying]; i < m_groupStart[querying + 1]; ++i)
                if (!m_proxies[i].large)
                    TestLayer(m_proxies[i], queried, true);
        });
    });
    FindPairsOfLarge(cell);
}

// The cells a large shape's box (grown by a cell) covers within the layer's occupied cells, and
// whether looking them up costs less than testing every grid shape of the layer.
PhysicsWorld::Lookup PhysicsWorld::LargeLookup(const Proxy& a, const Grid& grid, float cell,
                                               CellRange& range) {
    const double inverse = 1.0 / static_cast<double>(cell);
    range.x0 = std::max<int64_t>(CellCoord(double{a.cx} - a.ex - cell, inverse), grid.x0);
    range.x1 = std::min<int64_t>(CellCoord(double{a.cx} + a.ex + cell, inverse), grid.x0 + grid.width - 1);
    range.y0 = std::max<int64_t>(CellCoord(double{a.cy} - a.ey - cell, inverse), grid.y0);
    range.y1 = std::min<int64_t>(CellCoord(double{a.cy} + a.ey + cell, inverse), grid.y0 + grid.height - 1);
    if (range.x0 > range.x1 || range.y0 > range.y1)
        return Lookup::None;
    return (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) > static_cast<int64_t>(grid.count)
               ? Lookup::All
               : Lookup::Cells;
}

void PhysicsWorld::TestLayer(const Proxy& a, int layer, bool mostMiss) {
    const uint32_t end = m_groupStart[layer + 1];
    if (mostMiss) { // a small shape among many: the misses read only the packed boxes
        const Bounds box{a.cx - a.ex, a.cy - a.ey, a.cx + a.ex, a.cy + a.ey};
        ForEachOverlap(m_boxes.data(), box, m_groupStart[layer], end, [&](uint32_t i) {
            if (!m_proxies[i].large)
                TestPair(a, m_proxies[i]);
        });
        return;
    }
    for (uint32_t i = m_groupStart[layer]; i < end; ++i)
        if (!m_proxies[i].large)
            TestPair(a, m_proxies[i]);
}

// Shapes bigger than a cell look up, in the layers they may touch, the cells their box covers, or
// every grid shape when that is fewer or the layer has no grid; and each other.
void PhysicsWorld::FindPairsOfLarge(float cell) {
    for (size_t k = 0; k < m_large.size(); ++k) {
        const Proxy& a = m_proxies[m_large[k]];
        if (a.area != kNoArea) {
            ScanArea(a);
            // Its contacts with ordinary shapes, large ones included, are the scan's; with
            // other areas they are pairs.
            for (size_t other = k + 1; other < m_large.size(); ++other)
                if (m_proxies[m_large[other]].area != kNoArea)
                    TestPair(a, m_proxies[m_large[other]]);
            continue;
        }
        ForEachLayer(a.mask & m_gridLayers, [&](int l) {
            const Grid& grid = m_grids[l];
            CellRange range;
            const Lookup lookup = LargeLookup(a, grid, cell, range);
            switch (lookup == Lookup::Cells && ((m_indexedLayers >> l) & 1u) == 0 ? Lookup::All : lookup) {
            case Lookup::None:
                break;
            case Lookup::All:
                TestLayer(a, l, false);
                break;
            case Lookup::Cells:
                for (int64_t y = range.y0; y <= range.y1; ++y)
                    for (int64_t x = range.x0; x <= range.x1; ++x)
                        TestCell(grid, a, x, y);
                break;
            }
        });
        for (size_t other = k + 1; other < m_large.size(); ++other)
            if (m_proxies[m_large[other]].area == kNoArea)
                TestPair(a, m_proxies[m_large[other]]);
    }
}

void PhysicsWorld::ScanArea(const Proxy& area) {
    const uint32_t bit = 1u << area.area;
    // An upright box holds every shape whose bounding box lies within it: most shapes inside a
    // field-wide area are taken without the exact test.
    const bool upright = area.type == ShapeType::Box && area.sin == 0.0f;
    const float loX = area.cx - area.ex, hiX = area.cx + area.ex;
    const float loY = area.cy - area.ey, hiY = area.cy + area.ey;
    uint32_t* inside = m_insideNow.data();
    ForEachLayer(area.mask & m_presentLayers, [&](int l) {
        const uint32_t end = m_groupStart[l + 1];
        const uint32_t bitOfLayer = 1u << static_cast<unsigned>(l);
        if (upright && (m_areaLayers & bitOfLayer) == 0 && (area.trigger || (m_solidLayers & bitOfLayer) == 0)) {
            // A layer of ordinary shapes that may all touch the area: the shapes within it are
            // known from the packed boxes alone.
            for (uint32_t i = m_groupStart[l]; i < end; ++i) {
                const Bounds& b = m_boxes[i];
                const bool within = loX <= b.loX && b.hiX <= hiX && loY <= b.loY && b.hiY <= hiY;
                const bool apart = b.hiX < loX || hiX < b.loX || b.hiY < loY || hiY < b.loY;
                if (within || (!apart && Touching(area, m_proxies[i])))
                    inside[m_proxyPlaces[i]] |= bit;
            }
            return;
        }
        for (uint32_t i = m_groupStart[l]; i < end; ++i) {
            const Proxy& b = m_proxies[i];
            if (b.area != kNoArea || !(area.trigger || b.trigger))
                continue;
            const bool within = upright && loX <= b.cx - b.ex && b.cx + b.ex <= hiX && loY <= b.cy - b.ey &&
                                b.cy + b.ey <= hiY;
            if (within || Touching(area, b))
                inside[b.place] |= bit;
        }
    });
}

// The shapes whose area bits changed began or ended touching those areas. Begins and ends join
// the pairs' in DiffPairs, which puts them all in order.
void PhysicsWorld::DiffAreas() {
    m_areaBegins.clear();
    // Copied, not swapped: each list keeps its own room, so a step after the first peaks allocates
    // nothing.
    m_areaEnds.assign(m_pendingEnds.begin(), m_pendingEnds.end());
    m_pendingEnds.clear();
    if (m_areaBits == 0 && m_areaTouching == 0)
        return;
    for (uint32_t place = 0; place < m_inside.size(); ++place) {
        const uint32_t before = m_inside[place];
        const uint32_t now = m_insideNow[place];
        if (before == now)
            continue;
        for (uint32_t began = now & ~before; began != 0; began &= began - 1)
            m_areaBegins.push_back(MakePair(m_slots[m_areaSlot[__builtin_ctz(began)]].liveIndex, place));
        for (uint32_t ended = before & ~now; ended != 0; ended &= ended - 1)
            m_areaEnds.push_back(MakePair(m_slots[m_areaSlot[__builtin_ctz(ended)]].liveIndex, place));
        m_areaTouching += __builtin_popcount(now) - __builtin_popcount(before);
    }
    m_inside.swap(m_insideNow);
}

bool PhysicsWorld::Touching(const Proxy& pa, const Proxy& pb) const {
    if ((pa.mask & pb.layerBit) == 0 || !(pa.trigger || pb.trigger))
        return false;
    if (!BoundsOverlap(pa, pb))
        return false;
    using PhysicsDetail::Box;
    using PhysicsDetail::Circle;
    bool touching;
    if (pa.type == ShapeType::Circle) {
        const Circle ca{{pa.cx, pa.cy}, pa.hx};
        touching = pb.type == ShapeType::Circle
                       ? PhysicsDetail::Overlap(ca, Circle{{pb.cx, pb.cy}, pb.hx})
                       : PhysicsDetail::Overlap(ca, Box{{pb.cx, pb.cy}, {pb.hx, pb.hy}, pb.cos, pb.sin});
    } else {
        const Box ba{{pa.cx, pa.cy}, {pa.hx, pa.hy}, pa.cos, pa.sin};
        touching = pb.type == ShapeType::Circle
                       ? PhysicsDetail::Overlap(Circle{{pb.cx, pb.cy}, pb.hx}, ba)
                       : PhysicsDetail::Overlap(ba, Box{{pb.cx, pb.cy}, {pb.hx, pb.hy}, pb.cos, pb.sin});
    }
    return touching;
}

void PhysicsWorld::TestPair(const Proxy& pa, const Proxy& pb) {
    if (!Touching(pa, pb))
        return;
    const Proxy& first = pa.serial < pb.serial ? pa : pb;
    const Proxy& second = pa.serial < pb.serial ? pb : pa;
    m_newPairs.push_back({(uint64_t{first.serial} << 32) | second.serial,
                          {m_live[first.place], m_live[second.place], m_defs[first.place].owner,
                           m_defs[second.place].owner}});
}

// The pairs touching now are indexed by key in an open-addressing table; a pair absent from the
// previous step's table began, and a previous pair not met again ended. Only the (few) begins and
// ends are sorted, so that they come in creation order.
void PhysicsWorld::DiffPairs() {
    const size_t tableSize = PowerOfTwoAtLeast(2 * m_newPairs.size());
    KeepRoom(m_newPairIndex, tableSize);
    m_newPairIndex.assign(tableSize, 0);
    KeepRoom(m_kept, m_pairs.size());
    m_kept.assign(m_pairs.size(), 0);
    // Begins are at most the new pairs, ends at most the old ones.
    const size_t mostBegins = m_newPairs.size() + m_areaBegins.size();
    const size_t mostEnds = m_pairs.size() + m_areaEnds.size();
    KeepRoom(m_scratch, mostBegins);
    KeepRoom(m_scratchEnds, mostEnds);
    KeepRoom(m_begins, mostBegins);
    KeepRoom(m_ends, mostEnds);
    m_scratch.clear();
    const size_t newSize = m_newPairIndex.size();
    const size_t oldSize = m_pairIndex.size();
    for (uint32_t j = 0; j < m_newPairs.size(); ++j) {
        const uint64_t key = m_newPairs[j].key;
        uint32_t slot = KeySlot(key, newSize);
        while (m_newPairIndex[slot] != 0)
            slot = (slot + 1) & static_cast<uint32_t>(newSize - 1);
        m_newPairIndex[slot] = j + 1;

        bool found = false;
        if (!m_pairs.empty()) {
            for (uint32_t s = KeySlot(key, oldSize); m_pairIndex[s] != 0;
                 s = (s + 1) & static_cast<uint32_t>(oldSize - 1)) {
                const uint32_t i = m_pairIndex[s] - 1;
                if (m_pairs[i].key == key) {
                    m_kept[i] = 1;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            m_scratch.push_back(m_newPairs[j]);
    }
    m_scratch.insert(m_scratch.end(), m_areaBegins.begin(), m_areaBegins.end());
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(m_scratch.begin(), m_scratch.end(), byKey);

    m_scratchEnds.clear();
    for (size_t i = 0; i < m_pairs.size(); ++i)
        if (!m_kept[i])
            m_scratchEnds.push_back(m_pairs[i]);
    m_scratchEnds.insert(m_scratchEnds.end(), m_areaEnds.begin(), m_areaEnds.end());
    std::sort(m_scratchEnds.begin(), m_scratchEnds.end(), byKey);

    // A pair cannot both begin and end in one step, and a shape's creation number is never
    // reused: a pair on both lists is one whose shape switched between area and ordinary, and it
    // simply went on touching.
    m_begins.clear();
    m_ends.clear();
    size_t b = 0, e = 0;
    while (b < m_scratch.size() || e < m_scratchEnds.size()) {
        if (e == m_scratchEnds.size() || (b < m_scratch.size() && m_scratch[b].key < m_scratchEnds[e].key)) {
            m_begins.push_back(m_scratch[b++].contact);
        } else if (b == m_scratch.size() || m_scratchEnds[e].key < m_scratch[b].key) {
            m_ends.push_back(m_scratchEnds[e++].contact);
        } else {
            ++b;
            ++e;
        }
    }

    m_pairs.swap(m_newPairs);
    m_pairIndex.swap(m_newPairIndex);
}

} // namespace Engine
