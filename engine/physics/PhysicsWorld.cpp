#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Narrowphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr uint32_t kNoCell = 0xFFFFFFFFu;
// Cell coordinates are clamped to this magnitude so that far-away shapes stay in int32 range;
// clamping keeps neighbours neighbours, so results stay exact (only slower out there).
constexpr double kMaxCellCoord = 1.0e9;
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// In double, so that the cell of a centre is exact enough for the neighbour rule (see FillGrid).
int32_t CellCoord(double worldValue, double inverseCell) {
    return static_cast<int32_t>(std::floor(std::clamp(worldValue * inverseCell, -kMaxCellCoord, kMaxCellCoord)));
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

uint32_t KeySlot(uint64_t key, size_t tableSize) {
    return static_cast<uint32_t>((key * kGolden) >> 32) & static_cast<uint32_t>(tableSize - 1);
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
    slot.def = def;
    slot.serial = m_nextSerial++;
    if (m_nextSerial == 0)
        m_nextSerial = 1;
    ++m_liveCount;
    return {index, slot.generation};
}

void PhysicsWorld::DestroyShape(ShapeId id) {
    if (!IsValid(id))
        return;
    Slot& slot = m_slots[id.index];
    slot.serial = 0;
    if (++slot.generation == 0)
        slot.generation = 1;
    m_free.push_back(id.index);
    --m_liveCount;
}

bool PhysicsWorld::IsValid(ShapeId id) const {
    return id.generation != 0 && id.index < m_slots.size() && m_slots[id.index].serial != 0 &&
           m_slots[id.index].generation == id.generation;
}

const ShapeDef* PhysicsWorld::GetShape(ShapeId id) const { return IsValid(id) ? &m_slots[id.index].def : nullptr; }

void PhysicsWorld::SetShape(ShapeId id, const ShapeDef& def) {
    if (IsValid(id))
        m_slots[id.index].def = def;
}

void PhysicsWorld::SetPosition(ShapeId id, Vector2 position) {
    if (IsValid(id))
        m_slots[id.index].def.position = position;
}

void PhysicsWorld::SetEnabled(ShapeId id, bool enabled) {
    if (IsValid(id))
        m_slots[id.index].def.enabled = enabled;
}

void PhysicsWorld::cellSize(float worldUnits) { m_cellSize = std::isfinite(worldUnits) && worldUnits > 0.0f ? worldUnits : 0.0f; }

void PhysicsWorld::Step() {
    BuildProxies();
    m_newPairs.clear();
    if (!m_proxies.empty()) {
        const float cell = ChooseCellSize();
        FillGrid(cell);
        FindPairs(cell);
    }
    DiffPairs();
}

float PhysicsWorld::ChooseCellSize() {
    if (m_cellSize > 0.0f)
        return m_cellSize;
    // Twice the median extent: a typical shape fits a cell with room to move, and a few huge
    // shapes cannot inflate the cell for everyone.
    auto middle = m_extents.begin() + static_cast<std::ptrdiff_t>(m_extents.size() / 2);
    std::nth_element(m_extents.begin(), middle, m_extents.end());
    return *middle > 0.0f ? 2.0f * *middle : 1.0f;
}

void PhysicsWorld::BuildProxies() {
    m_proxies.clear();
    m_extents.clear();
    const auto count = static_cast<uint32_t>(m_slots.size());
    for (uint32_t i = 0; i < count; ++i) {
        const Slot& slot = m_slots[i];
        const ShapeDef& def = slot.def;
        if (slot.serial == 0 || !def.enabled)
            continue;
        const uint32_t mask = m_layers->CollisionMask(def.layer);
        if (mask == 0)
            continue;
        Proxy p;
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
            continue;
        p.slot = i;
        p.serial = slot.serial;
        p.mask = mask;
        p.layerBit = 1u << static_cast<unsigned>(def.layer);
        p.type = def.type;
        p.trigger = def.isTrigger;
        p.large = false;
        m_proxies.push_back(p);
        m_extents.push_back(2.0f * std::max(p.ex, p.ey));
    }
}

uint32_t PhysicsWorld::CellIndex(int64_t x, int64_t y) const {
    if (m_denseGrid) {
        if (x < m_gridX0 || y < m_gridY0 || x >= m_gridX0 + m_gridWidth || y >= m_gridY0 + m_gridHeight)
            return kNoCell;
        return static_cast<uint32_t>((y - m_gridY0) * m_gridWidth + (x - m_gridX0));
    }
    const uint64_t key = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
    return static_cast<uint32_t>((key * kGolden) >> (64u - m_hashBits));
}

// Each shape no bigger than a cell enters the one cell holding its centre. Two such shapes that
// touch then have centres at most one cell apart, so each cell is tested against itself and four
// of its neighbours and every pair is met exactly once. "No bigger" keeps a margin of a few
// float steps of the centre's magnitude, which covers the rounding of the bounding-box test.
void PhysicsWorld::FillGrid(float cell) {
    const double inverse = 1.0 / static_cast<double>(cell);
    m_large.clear();
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    const auto count = static_cast<uint32_t>(m_proxies.size());
    for (uint32_t i = 0; i < count; ++i) {
        Proxy& p = m_proxies[i];
        const float slack = 4.0f * std::max(std::fabs(p.cx), std::fabs(p.cy)) * std::numeric_limits<float>::epsilon();
        if (2.0f * std::max(p.ex, p.ey) + slack > cell) {
            p.large = true;
            m_large.push_back(i);
            continue;
        }
        p.cellX = CellCoord(p.cx, inverse);
        p.cellY = CellCoord(p.cy, inverse);
        minX = std::min<int64_t>(minX, p.cellX);
        maxX = std::max<int64_t>(maxX, p.cellX);
        minY = std::min<int64_t>(minY, p.cellY);
        maxY = std::max<int64_t>(maxY, p.cellY);
    }
    const size_t gridCount = count - m_large.size();
    size_t cellCount = 0;
    if (gridCount > 0) {
        m_gridX0 = minX;
        m_gridY0 = minY;
        m_gridWidth = maxX - minX + 1;
        m_gridHeight = maxY - minY + 1;
        // Dense while the occupied area is not much larger than the number of shapes; shapes
        // scattered far apart are hashed instead.
        m_denseGrid = m_gridWidth <= static_cast<int64_t>(4 * gridCount + 64) &&
                      m_gridHeight <= static_cast<int64_t>(4 * gridCount + 64) &&
                      m_gridWidth * m_gridHeight <= static_cast<int64_t>(4 * gridCount + 64);
        if (m_denseGrid) {
            cellCount = static_cast<size_t>(m_gridWidth * m_gridHeight);
        } else {
            cellCount = PowerOfTwoAtLeast(2 * gridCount);
            m_hashBits = 0;
            while ((size_t{1} << m_hashBits) < cellCount)
                ++m_hashBits;
        }
    }
    m_cellStart.assign(cellCount + 1, 0);
    m_cellOf.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const Proxy& p = m_proxies[i];
        if (!p.large)
            ++m_cellStart[m_cellOf[i] = CellIndex(p.cellX, p.cellY)];
    }
    // Inclusive prefix sums give each cell's end; filling backwards leaves each its start.
    for (size_t c = 1; c <= cellCount; ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_sorted.resize(gridCount);
    for (uint32_t i = 0; i < count; ++i)
        if (!m_proxies[i].large)
            m_sorted[--m_cellStart[m_cellOf[i]]] = m_proxies[i];
    m_cellStart[cellCount] = static_cast<uint32_t>(gridCount);
}

// The dense grid walks cell by cell: its neighbours are fixed offsets in the cell array and
// every shape in a cell is in that cell, so no per-shape lookup or cell check is needed.
void PhysicsWorld::FindPairsDense() {
    if (m_sorted.empty())
        return; // the grid's size is left over from an earlier step
    const int64_t width = m_gridWidth;
    const int64_t height = m_gridHeight;
    // Most candidates are rejected by their bounding boxes: test those inline and call out only
    // for the rest.
    auto testRanges = [this](uint32_t begin, uint32_t end, uint32_t otherBegin, uint32_t otherEnd) {
        for (uint32_t i = begin; i < end; ++i) {
            const Proxy& a = m_sorted[i];
            for (uint32_t j = otherBegin; j < otherEnd; ++j)
                if (BoundsOverlap(a, m_sorted[j]))
                    TestPair(a, m_sorted[j]);
        }
    };
    for (int64_t y = 0; y < height; ++y) {
        const bool hasRowAbove = y + 1 < height;
        for (int64_t x = 0; x < width; ++x) {
            const auto c = static_cast<size_t>(y * width + x);
            const uint32_t begin = m_cellStart[c];
            const uint32_t end = m_cellStart[c + 1];
            if (begin == end)
                continue;
            for (uint32_t i = begin; i + 1 < end; ++i)
                testRanges(i, i + 1, i + 1, end);
            if (x + 1 < width)
                testRanges(begin, end, m_cellStart[c + 1], m_cellStart[c + 2]);
            if (!hasRowAbove)
                continue;
            // The row above: up-left, up and up-right, which are consecutive cells.
            const size_t above = c + static_cast<size_t>(width);
            const size_t first = x > 0 ? above - 1 : above;
            const size_t last = x + 1 < width ? above + 1 : above;
            testRanges(begin, end, m_cellStart[first], m_cellStart[last + 1]);
        }
    }
}

void PhysicsWorld::FindPairs(float cell) {
    static constexpr int kNeighbourX[4] = {1, -1, 0, 1};
    static constexpr int kNeighbourY[4] = {0, 1, 1, 1};
    const size_t cellCount = m_denseGrid ? 0 : m_cellStart.size() - 1;
    if (m_denseGrid)
        FindPairsDense();
    for (size_t c = 0; c < cellCount; ++c) {
        const uint32_t end = m_cellStart[c + 1];
        for (uint32_t i = m_cellStart[c]; i < end; ++i) {
            const Proxy& a = m_sorted[i];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Proxy& b = m_sorted[j];
                if (b.cellX == a.cellX && b.cellY == a.cellY) // a hashed bucket may hold other cells
                    TestPair(a, b);
            }
            for (int k = 0; k < 4; ++k) {
                const int64_t nx = int64_t{a.cellX} + kNeighbourX[k];
                const int64_t ny = int64_t{a.cellY} + kNeighbourY[k];
                const uint32_t n = CellIndex(nx, ny);
                if (n == kNoCell)
                    continue;
                const uint32_t nEnd = m_cellStart[n + 1];
                for (uint32_t j = m_cellStart[n]; j < nEnd; ++j) {
                    const Proxy& b = m_sorted[j];
                    if (b.cellX == nx && b.cellY == ny)
                        TestPair(a, b);
                }
            }
        }
    }

    // Shapes bigger than a cell look up the cells their box (grown by a cell) covers, or every
    // grid shape when that is fewer; and each other.
    const double inverse = 1.0 / static_cast<double>(cell);
    const auto gridCount = static_cast<int64_t>(m_sorted.size());
    for (size_t k = 0; k < m_large.size(); ++k) {
        const Proxy& a = m_proxies[m_large[k]];
        int64_t x0 = CellCoord(double{a.cx} - a.ex - cell, inverse);
        int64_t x1 = CellCoord(double{a.cx} + a.ex + cell, inverse);
        int64_t y0 = CellCoord(double{a.cy} - a.ey - cell, inverse);
        int64_t y1 = CellCoord(double{a.cy} + a.ey + cell, inverse);
        if (m_denseGrid) {
            x0 = std::max(x0, m_gridX0);
            y0 = std::max(y0, m_gridY0);
            x1 = std::min(x1, m_gridX0 + m_gridWidth - 1);
            y1 = std::min(y1, m_gridY0 + m_gridHeight - 1);
        }
        if (gridCount > 0 && x0 <= x1 && y0 <= y1) {
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > gridCount) {
                for (const Proxy& b : m_sorted)
                    TestPair(a, b);
            } else {
                for (int64_t y = y0; y <= y1; ++y) {
                    for (int64_t x = x0; x <= x1; ++x) {
                        const uint32_t n = CellIndex(x, y);
                        if (n == kNoCell)
                            continue;
                        const uint32_t nEnd = m_cellStart[n + 1];
                        for (uint32_t j = m_cellStart[n]; j < nEnd; ++j) {
                            const Proxy& b = m_sorted[j];
                            if (b.cellX == x && b.cellY == y)
                                TestPair(a, b);
                        }
                    }
                }
            }
        }
        for (size_t other = k + 1; other < m_large.size(); ++other)
            TestPair(a, m_proxies[m_large[other]]);
    }
}

void PhysicsWorld::TestPair(const Proxy& pa, const Proxy& pb) {
    if ((pa.mask & pb.layerBit) == 0 || !(pa.trigger || pb.trigger))
        return;
    if (!BoundsOverlap(pa, pb))
        return;
    using PhysicsDetail::Box;
    using PhysicsDetail::Circle;
    bool touching;
    if (pa.type == ShapeType::Circle) {
        const Circle ca{{pa.cx, pa.cy}, pa.hx};
        touching = pb.type == ShapeType::Circle ? PhysicsDetail::Overlap(ca, Circle{{pb.cx, pb.cy}, pb.hx})
                                                : PhysicsDetail::Overlap(ca, Box{{pb.cx, pb.cy}, {pb.hx, pb.hy}, pb.cos, pb.sin});
    } else {
        const Box ba{{pa.cx, pa.cy}, {pa.hx, pa.hy}, pa.cos, pa.sin};
        touching = pb.type == ShapeType::Circle ? PhysicsDetail::Overlap(Circle{{pb.cx, pb.cy}, pb.hx}, ba)
                                                : PhysicsDetail::Overlap(ba, Box{{pb.cx, pb.cy}, {pb.hx, pb.hy}, pb.cos, pb.sin});
    }
    if (!touching)
        return;
    const Proxy& first = pa.serial < pb.serial ? pa : pb;
    const Proxy& second = pa.serial < pb.serial ? pb : pa;
    const Slot& slotA = m_slots[first.slot];
    const Slot& slotB = m_slots[second.slot];
    m_newPairs.push_back({(uint64_t{first.serial} << 32) | second.serial,
                          {{first.slot, slotA.generation}, {second.slot, slotB.generation}, slotA.def.owner, slotB.def.owner}});
}

// The pairs touching now are indexed by key in an open-addressing table; a pair absent from the
// previous step's table began, and a previous pair not met again ended. Only the (few) begins and
// ends are sorted, so that they come in creation order.
void PhysicsWorld::DiffPairs() {
    m_newPairIndex.assign(PowerOfTwoAtLeast(2 * m_newPairs.size()), 0);
    m_kept.assign(m_pairs.size(), 0);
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
            for (uint32_t s = KeySlot(key, oldSize); m_pairIndex[s] != 0; s = (s + 1) & static_cast<uint32_t>(oldSize - 1)) {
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
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(m_scratch.begin(), m_scratch.end(), byKey);
    m_begins.clear();
    for (const Pair& pair : m_scratch)
        m_begins.push_back(pair.contact);

    m_scratch.clear();
    for (size_t i = 0; i < m_pairs.size(); ++i)
        if (!m_kept[i])
            m_scratch.push_back(m_pairs[i]);
    std::sort(m_scratch.begin(), m_scratch.end(), byKey);
    m_ends.clear();
    for (const Pair& pair : m_scratch)
        m_ends.push_back(pair.contact);

    m_pairs.swap(m_newPairs);
    m_pairIndex.swap(m_newPairIndex);
}

} // namespace Engine
