#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Narrowphase.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// A shape spanning more grid cells than this is tested against every other shape instead of
// being entered into each cell it covers (the field-wide trigger, say).
constexpr int64_t kMaxCellsPerProxy = 16;
// Cell coordinates are clamped to this magnitude so that far-away shapes stay in int32 range.
constexpr float kMaxCellCoord = 1.0e9f;

int32_t CellCoord(float worldValue, float inverseCell) {
    return static_cast<int32_t>(std::floor(Mathf::Clamp(worldValue * inverseCell, -kMaxCellCoord, kMaxCellCoord)));
}

// Fibonacci hashing of a cell to one of 2^bits buckets.
uint32_t CellBucket(int32_t x, int32_t y, unsigned bits) {
    const uint64_t key = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64u - bits));
}

bool Finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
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
        float cell = m_cellSize;
        if (cell <= 0.0f) {
            // Twice the median extent: most shapes then cover one to four cells, and a few huge
            // ones cannot inflate the cell for everyone.
            auto middle = m_extents.begin() + static_cast<std::ptrdiff_t>(m_extents.size() / 2);
            std::nth_element(m_extents.begin(), middle, m_extents.end());
            cell = *middle > 0.0f ? 2.0f * *middle : 1.0f;
        }
        FillGrid(cell);
        FindPairs();
    }
    DiffPairs();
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
        float ex, ey;
        if (def.type == ShapeType::Circle) {
            p.hx = p.hy = std::fabs(def.radius);
            ex = ey = p.hx;
        } else {
            p.hx = std::fabs(def.size.x) * 0.5f;
            p.hy = std::fabs(def.size.y) * 0.5f;
            if (def.angle != 0.0f) {
                const float radians = def.angle * Mathf::Deg2Rad;
                p.cos = std::cos(radians);
                p.sin = std::sin(radians);
            }
            ex = std::fabs(p.cos) * p.hx + std::fabs(p.sin) * p.hy;
            ey = std::fabs(p.sin) * p.hx + std::fabs(p.cos) * p.hy;
        }
        p.minX = p.cx - ex;
        p.minY = p.cy - ey;
        p.maxX = p.cx + ex;
        p.maxY = p.cy + ey;
        // A shape at a non-finite place or size touches nothing.
        if (!Finite(p.minX, p.minY, p.maxX, p.maxY) || !std::isfinite(p.cos) || !std::isfinite(p.sin))
            continue;
        p.slot = i;
        p.serial = slot.serial;
        p.mask = mask;
        p.layerBit = 1u << static_cast<unsigned>(def.layer);
        p.type = def.type;
        p.trigger = def.isTrigger;
        m_proxies.push_back(p);
        m_extents.push_back(2.0f * std::max(ex, ey));
    }
}

void PhysicsWorld::FillGrid(float cell) {
    const float inverse = 1.0f / cell;
    m_large.clear();
    uint64_t total = 0;
    const auto count = static_cast<uint32_t>(m_proxies.size());
    for (uint32_t i = 0; i < count; ++i) {
        Proxy& p = m_proxies[i];
        p.cellX0 = CellCoord(p.minX, inverse);
        p.cellY0 = CellCoord(p.minY, inverse);
        p.cellX1 = CellCoord(p.maxX, inverse);
        p.cellY1 = CellCoord(p.maxY, inverse);
        const int64_t cells = (int64_t{p.cellX1} - p.cellX0 + 1) * (int64_t{p.cellY1} - p.cellY0 + 1);
        if (cells > kMaxCellsPerProxy) {
            m_large.push_back(i);
            p.cellX1 = p.cellX0 - 1; // enters no cell
        } else {
            total += static_cast<uint64_t>(cells);
        }
    }

    // Buckets: a power of two at least twice the number of entries, so collisions stay rare.
    m_bucketBits = 4;
    while ((uint64_t{1} << m_bucketBits) < 2 * total)
        ++m_bucketBits;
    const size_t buckets = size_t{1} << m_bucketBits;
    m_bucketStart.assign(buckets + 1, 0);
    for (const Proxy& p : m_proxies) {
        for (int32_t y = p.cellY0; y <= p.cellY1; ++y)
            for (int32_t x = p.cellX0; x <= p.cellX1; ++x)
                ++m_bucketStart[CellBucket(x, y, m_bucketBits)];
    }
    // Inclusive prefix sums give each bucket's end; filling backwards leaves each its start.
    for (size_t b = 1; b <= buckets; ++b)
        m_bucketStart[b] += m_bucketStart[b - 1];
    m_entries.resize(static_cast<size_t>(total));
    for (uint32_t i = 0; i < count; ++i) {
        const Proxy& p = m_proxies[i];
        for (int32_t y = p.cellY0; y <= p.cellY1; ++y)
            for (int32_t x = p.cellX0; x <= p.cellX1; ++x)
                m_entries[--m_bucketStart[CellBucket(x, y, m_bucketBits)]] = {x, y, i};
    }
    m_bucketStart[buckets] = static_cast<uint32_t>(total);
}

void PhysicsWorld::FindPairs() {
    const size_t buckets = size_t{1} << m_bucketBits;
    for (size_t b = 0; b < buckets; ++b) {
        const uint32_t end = m_bucketStart[b + 1];
        for (uint32_t i = m_bucketStart[b]; i < end; ++i) {
            const CellEntry& ei = m_entries[i];
            const Proxy& pi = m_proxies[ei.proxy];
            for (uint32_t j = i + 1; j < end; ++j) {
                const CellEntry& ej = m_entries[j];
                if (ej.cellX != ei.cellX || ej.cellY != ei.cellY)
                    continue; // another cell hashed to this bucket
                const Proxy& pj = m_proxies[ej.proxy];
                // Shapes sharing several cells are tested only in the cell holding the lower-left
                // corner of their bounding boxes' overlap.
                if (std::max(pi.cellX0, pj.cellX0) != ei.cellX || std::max(pi.cellY0, pj.cellY0) != ei.cellY)
                    continue;
                TestPair(ei.proxy, ej.proxy);
            }
        }
    }
    const auto count = static_cast<uint32_t>(m_proxies.size());
    for (size_t k = 0; k < m_large.size(); ++k) {
        const uint32_t a = m_large[k];
        for (uint32_t other = 0; other < count; ++other) {
            // Two large shapes meet once: when the loop reaches the later of them.
            const Proxy& po = m_proxies[other];
            if (other == a || (po.cellX1 < po.cellX0 && other < a))
                continue;
            TestPair(a, other);
        }
    }
}

void PhysicsWorld::TestPair(uint32_t a, uint32_t b) {
    const Proxy& pa = m_proxies[a];
    const Proxy& pb = m_proxies[b];
    if ((pa.mask & pb.layerBit) == 0 || !(pa.trigger || pb.trigger))
        return;
    if (pa.maxX < pb.minX || pb.maxX < pa.minX || pa.maxY < pb.minY || pb.maxY < pa.minY)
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

void PhysicsWorld::DiffPairs() {
    std::sort(m_newPairs.begin(), m_newPairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    m_begins.clear();
    m_ends.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < m_pairs.size() || j < m_newPairs.size()) {
        if (j == m_newPairs.size() || (i < m_pairs.size() && m_pairs[i].key < m_newPairs[j].key)) {
            m_ends.push_back(m_pairs[i++].contact);
        } else if (i == m_pairs.size() || m_newPairs[j].key < m_pairs[i].key) {
            m_begins.push_back(m_newPairs[j++].contact);
        } else {
            ++i;
            ++j;
        }
    }
    m_pairs.swap(m_newPairs);
}

} // namespace Engine
