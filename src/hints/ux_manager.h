#pragma once

#include "platform/component_type.h"

namespace dv {

/// The hint indicators. It owns the fact "an indicator waits to be dismissed", which lives for
/// the whole program; the indicators arrive with the hint manager itself.
class UXManager : public Component {
public:
    static constexpr const char* typeName = "UXManager";
    static void describe(TypeBuilder<UXManager>&) {}

    [[nodiscard]] static bool CheckWaitToDisable() { return waitToDisable; }

private:
    friend struct ProgramStatics;
    static inline bool waitToDisable = false;
};

}  // namespace dv
