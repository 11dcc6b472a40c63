#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/engine_object.h"
#include "platform/field_codec.h"
#include "puzzles/active.h"
#include "puzzles/puzzle.h"
#include "puzzles/tamsa.h"

namespace dv {

/// What a dialogue does at one of its action slots: a close-up picture or an event, and
/// optionally a stamp and a companion animation.
struct DialogueAction {
    enum class Type { None = 0, Graphic = 1, Event = 2 };

    /// An authoring note only.
    std::string description;
    Type type = Type::None;
    /// The investigate picture of a Graphic action.
    SpriteRef sprite;
    /// The event component fired by an Event action.
    Ref<Active> activeEvent;
    Tamsa::Anim tamsaAnim = Tamsa::Anim::None;
    Puzzle::StampReward stampReward = Puzzle::StampReward::None;
    /// With a stamp: also unlock the achievement of the same number.
    bool isAchievement = false;

    static void describeFields(FieldList<DialogueAction>& l);

    /// Shows or fires, then gives the stamp, then plays the companion's state.
    void Execute() const;
};

DV_ENUM_NAMES(DialogueAction::Type, {"None", DialogueAction::Type::None},
              {"Graphic", DialogueAction::Type::Graphic}, {"Event", DialogueAction::Type::Event});

}  // namespace dv
