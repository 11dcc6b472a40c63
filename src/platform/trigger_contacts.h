#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine_object.h"
#include "platform/math.h"

namespace dv {

class SceneNode;
class TriggerArea;

/// The contacts between trigger areas, found once a fixed step. The components of two nodes
/// whose areas start to overlap hear a trigger enter, those whose areas part hear a leave;
/// areas on the same node never touch.
///
/// Each area's world rect is computed once a step; the overlapping pairs are found by sorting
/// the rects along one axis and sweeping, so a step costs n log n in the areas plus the pairs
/// that overlap along that axis, not the square of the areas.
class TriggerContacts {
public:
    /// Finds the contacts among the active areas of `areas` and tells the nodes of the
    /// contacts that ended (in the order of their areas' ids), then of those that began (in
    /// the order of `areas`). What the hooks change is seen from the next step on.
    void update(const std::vector<TriggerArea*>& areas);

private:
    // Two areas in contact, the one with the lower id first.
    struct Contact {
        std::int32_t first;
        std::int32_t second;
        Ref<TriggerArea> firstArea;
        Ref<TriggerArea> secondArea;
    };
    // A pair that overlaps in this step: the areas' places in the active list, the lower first.
    struct Overlap {
        std::uint32_t lower;
        std::uint32_t higher;
        std::int32_t first;
        std::int32_t second;
        bool isNew;
    };
    struct Area {
        TriggerArea* area;
        SceneNode* node;
        std::int32_t id;
    };
    struct Span {
        float lo;
        float hi;
        std::uint32_t index;
    };

    void collectActive(const std::vector<TriggerArea*>& areas);
    void findOverlaps();

    std::vector<Contact> contacts_;  // sorted by (first, second)
    // Per-step buffers, kept so a step allocates nothing once they have grown.
    std::vector<Area> active_;
    std::vector<Rect> rects_;
    std::vector<Span> spans_;
    std::vector<Overlap> overlaps_;
    std::vector<Contact> next_;
};

}  // namespace dv
