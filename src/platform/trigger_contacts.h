#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace dv {

class TriggerArea;

/// The contacts between trigger areas, found once a fixed step. The components of two nodes
/// whose areas start to overlap hear a trigger enter, those whose areas part hear a leave.
class TriggerContacts {
public:
    /// Finds the contacts among the active areas of `areas` and tells the nodes of the
    /// contacts that ended, then of those that began.
    void update(const std::vector<TriggerArea*>& areas);

private:
    std::set<std::pair<std::int32_t, std::int32_t>> contacts_;
};

}  // namespace dv
