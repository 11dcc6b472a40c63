#include "platform/trigger_contacts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/canvas.h"
#include "platform/scene_node.h"
#include "platform/ui_geometry.h"

namespace dv {

namespace {

using NodePair = std::pair<Ref<SceneNode>, Ref<SceneNode>>;

// Rect::overlaps is false for a rect with a NaN edge, so such a rect touches nothing.
bool hasEdges(const Rect& r) {
    return !std::isnan(r.min.x) && !std::isnan(r.min.x + r.size.x) && !std::isnan(r.min.y) &&
           !std::isnan(r.min.y + r.size.y);
}

// Rects spanning more cells than this are compared with every other instead.
constexpr std::int64_t maxCellsPerRect = 64;
// Cell coordinates beyond this do not fit the grid's numbers.
constexpr double maxCellCoordinate = 1 << 30;

// The cells [lo, hi] along one axis that an edge range covers, false when off the grid.
bool cellSpan(float min, float max, double cell, std::int32_t& lo, std::int32_t& hi) {
    const double a = std::floor(static_cast<double>(min) / cell);
    const double b = std::floor(static_cast<double>(max) / cell);
    if (!(a >= -maxCellCoordinate && b <= maxCellCoordinate && a <= b))
        return false;
    lo = static_cast<std::int32_t>(a);
    hi = static_cast<std::int32_t>(b);
    return true;
}

std::int32_t cellOf(float v, double cell) {
    return static_cast<std::int32_t>(std::floor(static_cast<double>(v) / cell));
}

std::uint32_t cellHash(std::int32_t x, std::int32_t y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    return h ^ (h >> 15);
}

void tell(SceneNode& node, SceneNode& other, bool enter) {
    const auto components = node.components();
    for (const auto& c : components) {
        if (c->isDestroyed() || !c->isActiveAndEnabled())
            continue;
        if (enter)
            c->onTriggerEnter(other);
        else
            c->onTriggerLeave(other);
    }
}

// Both ways round, as long as neither node has gone.
void tellBoth(const NodePair& pair, bool enter) {
    if (pair.first && pair.second)
        tell(*pair.first, *pair.second, enter);
    if (pair.first && pair.second)
        tell(*pair.second, *pair.first, enter);
}

}  // namespace

void TriggerContacts::collectActive(const std::vector<TriggerArea*>& areas) {
    active_.clear();
    rects_.clear();
    for (TriggerArea* t : areas) {
        if (t->isDestroyed() || !t->isActiveAndEnabled())
            continue;
        active_.push_back({t, &t->node(), t->instanceId()});
        rects_.push_back(worldRect(t->node()));
    }
}

void TriggerContacts::findOverlaps() {
    overlaps_.clear();
    fillCells();
    // Pairs that share a cell, each found in one cell only: the one holding the lowest corner
    // of their overlap, which lies in both rects' cells.
    for (std::size_t b = 0; b + 1 < bucketStart_.size(); ++b) {
        for (std::uint32_t s = bucketStart_[b]; s < bucketStart_[b + 1]; ++s) {
            const CellEntry& a = cells_[s];
            for (std::uint32_t t = s + 1; t < bucketStart_[b + 1]; ++t) {
                const CellEntry& c = cells_[t];
                if (a.x != c.x || a.y != c.y)
                    continue;
                const Rect& ra = rects_[a.index];
                const Rect& rc = rects_[c.index];
                if (cellOf(std::max(ra.min.x, rc.min.x), cellSize_) == a.x &&
                    cellOf(std::max(ra.min.y, rc.min.y), cellSize_) == a.y)
                    addOverlap(a.index, c.index);
            }
        }
    }
    for (const std::uint32_t i : large_) {
        for (const std::uint32_t k : placed_) {
            if (k != i && (!isLarge_[k] || k > i))
                addOverlap(i, k);
        }
    }
}

void TriggerContacts::fillCells() {
    placed_.clear();
    large_.clear();
    entries_.clear();
    isLarge_.assign(rects_.size(), false);
    // Cells as wide as the rects are on average, so most rects cover one to four.
    double extent = 0;
    std::size_t counted = 0;
    for (std::uint32_t i = 0; i < rects_.size(); ++i) {
        const Rect& r = rects_[i];
        if (!hasEdges(r))
            continue;
        placed_.push_back(i);
        const double size = std::max(r.size.x, r.size.y);
        if (std::isfinite(size)) {
            extent += size;
            ++counted;
        }
    }
    cellSize_ =
        counted && extent > 0 && std::isfinite(extent) ? extent / static_cast<double>(counted) : 1;
    for (const std::uint32_t i : placed_) {
        const Rect& r = rects_[i];
        std::int32_t x0, x1, y0, y1;
        if (!cellSpan(r.min.x, r.min.x + r.size.x, cellSize_, x0, x1) ||
            !cellSpan(r.min.y, r.min.y + r.size.y, cellSize_, y0, y1) ||
            (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1) > maxCellsPerRect) {
            isLarge_[i] = true;
            large_.push_back(i);
            continue;
        }
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x)
                entries_.push_back({x, y, i});
        }
    }
    // Grouped by hash with a counting sort: entries of one cell end up side by side, with now
    // and then another cell's that shares the hash.
    std::size_t buckets = 1;
    while (buckets < entries_.size())
        buckets *= 2;
    const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
    bucketStart_.assign(buckets + 1, 0);
    for (const CellEntry& e : entries_)
        ++bucketStart_[(cellHash(e.x, e.y) & mask) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        bucketStart_[b + 1] += bucketStart_[b];
    cells_.resize(entries_.size());
    bucketFill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (const CellEntry& e : entries_)
        cells_[bucketFill_[cellHash(e.x, e.y) & mask]++] = e;
}

void TriggerContacts::addOverlap(std::uint32_t i, std::uint32_t k) {
    if (active_[i].node == active_[k].node || !rects_[i].overlaps(rects_[k]))
        return;
    const std::uint32_t lower = std::min(i, k);
    const std::uint32_t higher = std::max(i, k);
    const std::int32_t idLower = active_[lower].id;
    const std::int32_t idHigher = active_[higher].id;
    overlaps_.push_back(
        {lower, higher, std::min(idLower, idHigher), std::max(idLower, idHigher), false});
}

void TriggerContacts::update(const std::vector<TriggerArea*>& areas) {
    collectActive(areas);
    findOverlaps();

    // Both lists sorted by the ids: an overlap not among the last step's contacts is new, a
    // contact not among the overlaps has ended.
    const auto byIds = [](const auto& a, const auto& b) {
        return std::pair{a.first, a.second} < std::pair{b.first, b.second};
    };
    std::sort(overlaps_.begin(), overlaps_.end(), byIds);
    std::vector<NodePair> left;
    const auto end = [&left](const Contact& c) {
        // A contact whose area has gone or is no longer active ends without a word.
        TriggerArea* a = c.firstArea.get();
        TriggerArea* b = c.secondArea.get();
        if (a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled())
            left.emplace_back(&a->node(), &b->node());
    };
    next_.clear();
    std::size_t c = 0;
    for (Overlap& o : overlaps_) {
        for (; c < contacts_.size() && byIds(contacts_[c], o); ++c)
            end(contacts_[c]);
        if (c < contacts_.size() && !byIds(o, contacts_[c])) {
            next_.push_back(std::move(contacts_[c++]));
            continue;
        }
        o.isNew = true;
        const bool lowerFirst = active_[o.lower].id == o.first;
        TriggerArea* first = active_[lowerFirst ? o.lower : o.higher].area;
        TriggerArea* second = active_[lowerFirst ? o.higher : o.lower].area;
        next_.push_back({o.first, o.second, first, second});
    }
    for (; c < contacts_.size(); ++c)
        end(contacts_[c]);
    contacts_.swap(next_);
    next_.clear();

    // New contacts are told in the order of the areas in the list, the earlier area first.
    std::vector<NodePair> entered;
    std::erase_if(overlaps_, [](const Overlap& o) { return !o.isNew; });
    std::sort(overlaps_.begin(), overlaps_.end(), [](const Overlap& a, const Overlap& b) {
        return std::pair{a.lower, a.higher} < std::pair{b.lower, b.higher};
    });
    for (const Overlap& o : overlaps_)
        entered.emplace_back(active_[o.lower].node, active_[o.higher].node);

    for (const NodePair& pair : left)
        tellBoth(pair, false);
    for (const NodePair& pair : entered)
        tellBoth(pair, true);
}

}  // namespace dv
