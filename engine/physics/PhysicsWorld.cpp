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
// At most this many shapes are sampled for the median that chooses the cell size.
constexpr size_t kCellSample = 1024;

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
// that the usual wobble of counts from one step to the next never reallocates.
template <class T>
void KeepRoom(std::vector<T>& buffer, size_t size) {
    if (buffer.capacity() < size + size / 4)
        buffer.reserve(2 * size);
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
    slot.liveIndex = static_cast<uint32_t>(m_live.size());
    m_live.push_back(index);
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
    const uint32_t moved = m_live.back();
    m_live[slot.liveIndex] = moved;
    m_slots[moved].liveIndex = slot.liveIndex;
    m_live.pop_back();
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
    // Room for as many pairs as last time and some: counts wobble from step to step.
    KeepRoom(m_newPairs, m_pairs.size());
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

void PhysicsWorld::BuildProxies() {
    KeepRoom(m_proxies, m_live.size());
    m_proxies.clear();
    for (const uint32_t i : m_live) {
        const Slot& slot = m_slots[i];
        const ShapeDef& def = slot.def;
        if (!def.enabled)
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
    }
}

uint32_t PhysicsWorld::CellIndex(int64_t x, int64_t y) const {
    if (m_denseGrid) {
        if (x < m_gridX0 || y < m_gridY0 || x >= m_gridX0 + m_gridWidth || y >= m_gridY0 + m_gridHeight)
            return kNoCell;
        return static_cast<uint32_t>((y - m_gridY0) * (m_gridWidth + 1) + (x - m_gridX0));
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
        // Dense while the occupied area is not much larger than the number of shapes (a few
        // cells per shape, as small cells make); shapes scattered far apart are hashed instead.
        m_denseGrid = m_gridWidth <= static_cast<int64_t>(8 * gridCount + 64) &&
                      m_gridHeight <= static_cast<int64_t>(8 * gridCount + 64) &&
                      m_gridWidth * m_gridHeight <= static_cast<int64_t>(8 * gridCount + 64);
        if (m_denseGrid) {
            cellCount = static_cast<size_t>((m_gridWidth + 1) * (m_gridHeight + 1));
        } else {
            cellCount = PowerOfTwoAtLeast(2 * gridCount);
            m_hashBits = 0;
            while ((size_t{1} << m_hashBits) < cellCount)
                ++m_hashBits;
        }
    }
    KeepRoom(m_cellStart, cellCount + 1);
    m_cellStart.assign(cellCount + 1, 0);
    KeepRoom(m_cellOf, count);
    m_cellOf.resize(count);
    // Every grid shape lies inside the dense grid's bounds, so its cell needs no range test.
    const int64_t stride = m_gridWidth + 1;
    for (uint32_t i = 0; i < count; ++i) {
        const Proxy& p = m_proxies[i];
        if (p.large)
            continue;
        const uint32_t c = m_denseGrid ? static_cast<uint32_t>((p.cellY - m_gridY0) * stride + (p.cellX - m_gridX0))
                                       : CellIndex(p.cellX, p.cellY);
        m_cellOf[i] = c;
        ++m_cellStart[c];
    }
    // Inclusive prefix sums give each cell's end; filling backwards leaves each its start.
    for (size_t c = 1; c <= cellCount; ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    KeepRoom(m_order, gridCount);
    KeepRoom(m_orderCell, gridCount);
    KeepRoom(m_orderBounds, gridCount);
    m_order.resize(gridCount);
    m_orderCell.resize(gridCount);
    m_orderBounds.resize(gridCount);
    for (uint32_t i = count; i-- > 0;) {
        const Proxy& p = m_proxies[i];
        if (p.large)
            continue;
        const uint32_t c = m_cellOf[i];
        const uint32_t at = --m_cellStart[c];
        m_order[at] = i;
        m_orderCell[at] = c;
        m_orderBounds[at] = {p.cx - p.ex, p.cy - p.ey, p.cx + p.ex, p.cy + p.ey};
    }
    m_cellStart[cellCount] = static_cast<uint32_t>(gridCount);
}

// The dense grid sweeps the shapes in cell order. Thanks to the spare column and row, a shape's
// candidates are two runs of the cell order: the rest of its cell with the cell to its right,
// and the three cells of the row above. The bounding boxes of a run are compared without
// branches (whether two boxes overlap is a coin toss the processor cannot predict), keeping
// the hits, and only those go to the exact test.
void PhysicsWorld::FindPairsDense() {
    constexpr uint32_t kChunk = 32;
    const auto count = static_cast<uint32_t>(m_order.size());
    const auto stride = static_cast<size_t>(m_gridWidth + 1);
    const uint32_t* start = m_cellStart.data();
    const uint32_t* cellOf = m_orderCell.data();
    const Bounds* bounds = m_orderBounds.data();
    uint32_t hits[kChunk];
    for (uint32_t i = 0; i < count; ++i) {
        const Bounds a = bounds[i];
        const size_t c = cellOf[i];
        auto sweep = [&](uint32_t begin, uint32_t end) {
            while (begin < end) {
                const uint32_t stop = std::min(end, begin + kChunk);
                uint32_t found = 0;
                for (uint32_t j = begin; j < stop; ++j) {
                    const Bounds& b = bounds[j];
                    hits[found] = j;
                    found += static_cast<uint32_t>(!(a.hiX < b.loX) & !(b.hiX < a.loX) & !(a.hiY < b.loY) &
                                                   !(b.hiY < a.loY));
                }
                for (uint32_t k = 0; k < found; ++k)
                    TestPair(m_proxies[m_order[i]], m_proxies[m_order[hits[k]]]);
                begin = stop;
            }
        };
        sweep(i + 1, start[c + 2]);
        sweep(start[c + stride - 1], start[c + stride + 2]);
    }
}

void PhysicsWorld::TestCell(const Proxy& a, int64_t x, int64_t y) {
    const uint32_t n = CellIndex(x, y);
    if (n == kNoCell)
        return;
    const uint32_t end = m_cellStart[n + 1];
    for (uint32_t j = m_cellStart[n]; j < end; ++j) {
        const Proxy& b = m_proxies[m_order[j]];
        if (b.cellX == x && b.cellY == y) // a hashed bucket may hold other cells
            TestPair(a, b);
    }
}

void PhysicsWorld::FindPairsHashed() {
    static constexpr int kNeighbourX[4] = {1, -1, 0, 1};
    static constexpr int kNeighbourY[4] = {0, 1, 1, 1};
    const size_t cellCount = m_cellStart.size() - 1;
    for (size_t c = 0; c < cellCount; ++c) {
        const uint32_t end = m_cellStart[c + 1];
        for (uint32_t i = m_cellStart[c]; i < end; ++i) {
            const Proxy& a = m_proxies[m_order[i]];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Proxy& b = m_proxies[m_order[j]];
                if (b.cellX == a.cellX && b.cellY == a.cellY)
                    TestPair(a, b);
            }
            for (int k = 0; k < 4; ++k)
                TestCell(a, int64_t{a.cellX} + kNeighbourX[k], int64_t{a.cellY} + kNeighbourY[k]);
        }
    }
}

void PhysicsWorld::FindPairs(float cell) {
    if (m_denseGrid)
        FindPairsDense();
    else
        FindPairsHashed();
    FindPairsOfLarge(cell);
}

// Shapes bigger than a cell look up the cells their box (grown by a cell) covers, or every grid
// shape when that is fewer; and each other.
void PhysicsWorld::FindPairsOfLarge(float cell) {
    const double inverse = 1.0 / static_cast<double>(cell);
    const auto gridCount = static_cast<int64_t>(m_order.size());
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
                for (const uint32_t b : m_order)
                    TestPair(a, m_proxies[b]);
            } else {
                for (int64_t y = y0; y <= y1; ++y)
                    for (int64_t x = x0; x <= x1; ++x)
                        TestCell(a, x, y);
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
    const size_t tableSize = PowerOfTwoAtLeast(2 * m_newPairs.size());
    KeepRoom(m_newPairIndex, tableSize);
    m_newPairIndex.assign(tableSize, 0);
    KeepRoom(m_kept, m_pairs.size());
    m_kept.assign(m_pairs.size(), 0);
    // Begins are at most the new pairs, ends at most the old ones.
    KeepRoom(m_scratch, std::max(m_newPairs.size(), m_pairs.size()));
    KeepRoom(m_begins, m_newPairs.size());
    KeepRoom(m_ends, m_pairs.size());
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
