#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

/// The puzzle chain; reached through `instance`. Its chain arrives with the puzzles.
class PuzzleManager : public Component {
public:
    static constexpr const char* typeName = "PuzzleManager";
    static void describe(TypeBuilder<PuzzleManager>&) {}

    static inline Ref<PuzzleManager> instance;

    void onCreate() override { instance = this; }
};

}  // namespace dv
