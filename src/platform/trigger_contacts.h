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
/// Each area's world rect is computed once a step and put in the cells of a uniform grid about
/// as wide as an average rect; only rects that share a cell are compared. A step costs about
/// linear time in the areas and their contacts (plus the contacts' sort by id), not the square
/// of the areas. Rects that would span many cells (or reach past any grid) are few and are
/// compared with every other.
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
    // A grid cell that a rect covers.
    struct CellEntry {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t index;
    };

    void collectActive(const std::vector<TriggerArea*>& areas);
    void findOverlaps();
    void fillCells();
    void addOverlap(std::uint32_t i, std::uint32_t k);

    std::vector<Contact> contacts_;  // sorted by (first, second)
    // Per-step buffers, kept so a step allocates nothing once they have grown.
    std::vector<Area> active_;
    std::vector<Rect> rects_;
    double cellSize_ = 1;
    std::vector<CellEntry> entries_;
    std::vector<CellEntry> cells_;            // entries_ grouped by the hash of their cell
    std::vector<std::uint32_t> bucketStart_;  // where each hash's entries start in cells_
    std::vector<std::uint32_t> bucketFill_;
    std::vector<std::uint32_t> large_;   // rects compared with every other
    std::vector<std::uint32_t> placed_;  // rects that can overlap at all
    std::vector<bool> isLarge_;
    std::vector<Overlap> overlaps_;
    std::vector<Contact> next_;
};

}  // namespace dv
