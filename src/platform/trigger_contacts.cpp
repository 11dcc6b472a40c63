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

// Whether the rects are spread wider along x than along y for their size: sweeping along that
// axis meets fewer pairs that overlap along it alone.
bool sweepAlongX(const std::vector<Rect>& rects) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double loX = inf, hiX = -inf, loY = inf, hiY = -inf, width = 0, height = 0;
    for (const Rect& r : rects) {
        if (!std::isfinite(r.min.x) || !std::isfinite(r.min.y) || !std::isfinite(r.size.x) ||
            !std::isfinite(r.size.y))
            continue;
        loX = std::min<double>(loX, r.min.x);
        hiX = std::max<double>(hiX, r.min.x);
        loY = std::min<double>(loY, r.min.y);
        hiY = std::max<double>(hiY, r.min.y);
        width += r.size.x;
        height += r.size.y;
    }
    return loX > hiX || (hiX - loX) * height >= (hiY - loY) * width;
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
    const bool alongX = sweepAlongX(rects_);
    spans_.clear();
    for (std::uint32_t i = 0; i < rects_.size(); ++i) {
        const Rect& r = rects_[i];
        if (!hasEdges(r))
            continue;
        spans_.push_back(alongX ? Span{r.min.x, r.min.x + r.size.x, i}
                                : Span{r.min.y, r.min.y + r.size.y, i});
    }
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.lo < b.lo; });
    overlaps_.clear();
    for (std::size_t s = 0; s < spans_.size(); ++s) {
        const Span& a = spans_[s];
        // The spans after `a` start no earlier; the first that starts at or past its end ends
        // the pairs `a` can have.
        for (std::size_t t = s + 1; t < spans_.size() && spans_[t].lo < a.hi; ++t) {
            std::uint32_t lower = a.index;
            std::uint32_t higher = spans_[t].index;
            if (active_[lower].node == active_[higher].node ||
                !rects_[lower].overlaps(rects_[higher]))
                continue;
            if (lower > higher)
                std::swap(lower, higher);
            const std::int32_t idLower = active_[lower].id;
            const std::int32_t idHigher = active_[higher].id;
            overlaps_.push_back(
                {lower, higher, std::min(idLower, idHigher), std::max(idLower, idHigher), false});
        }
    }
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
