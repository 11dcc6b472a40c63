/*
 * Calls BulkActivate on the listed components in list order when Activate runs; empty references
 * are skipped, so one gap does not stop the rest.
 */
#include "puzzles/multiple_active.h"

namespace dv {

void MultipleActive::describe(TypeBuilder<MultipleActive>& t) {
    describeActive(t);
    t.field("activeScripts", &MultipleActive::activeScripts)
        .entry("Activate", &MultipleActive::Activate);
}
DV_REGISTER_COMPONENT(MultipleActive);

void MultipleActive::Activate() {
    for (const auto& script : activeScripts) {
        if (Active* a = script.get())
            a->BulkActivate();
    }
}

}  // namespace dv
