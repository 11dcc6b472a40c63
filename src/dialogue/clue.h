#pragma once

#include <string>
#include <vector>

#include "platform/component_type.h"

namespace dv {

/// Clue texts kept with a scene object for the authors; the companion speaks her clues
/// through ordinary dialogues.
class Clue : public Component {
public:
    static constexpr const char* typeName = "Clue";
    static void describe(TypeBuilder<Clue>& t);

    std::vector<std::string> enClue;
    std::vector<std::string> cnClue;
};

}  // namespace dv
