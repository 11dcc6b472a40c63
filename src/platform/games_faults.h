#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/field_codec.h"

namespace dv {

/// The requests of the games service, as fault lists name them.
enum class GamesOperation {
    SignIn,
    ManualSignIn,
    Report,
    Increment,
    ShowAchievements,
    Open,
    Read,
    Commit,
    ShowSavedGames,
};

/// What an injected fault makes a request answer.
enum class GamesFault {
    /// Sign-in: the service says no (an internal error).
    Refused,
    /// Sign-in: the player closed the sign-in.
    Canceled,
    /// No answer in time: the request answers `Timeout` (a sign-in fails) much later.
    Timeout,
    Internal,
    Auth,
    BadInput,
};

/// Faults injected per operation, from a list like "sign-in=cancelled,commit=timeout".
class GamesFaults {
public:
    /// Parses a list; a bad entry gives nullopt with `error` naming it and what is allowed.
    [[nodiscard]] static std::optional<GamesFaults> parse(const std::string& list,
                                                          std::string& error);

    [[nodiscard]] std::optional<GamesFault> of(GamesOperation operation) const;
    /// Entries of `other` take the place of these.
    void overrideWith(const GamesFaults& other);
    [[nodiscard]] bool empty() const { return faults_.empty(); }
    /// The list form, the way `parse` reads it.
    [[nodiscard]] std::string toString() const;

private:
    std::map<GamesOperation, GamesFault> faults_;
};

DV_ENUM_NAMES(GamesOperation, {"sign-in", GamesOperation::SignIn},
              {"manual-sign-in", GamesOperation::ManualSignIn}, {"report", GamesOperation::Report},
              {"increment", GamesOperation::Increment},
              {"show-achievements", GamesOperation::ShowAchievements},
              {"open", GamesOperation::Open}, {"read", GamesOperation::Read},
              {"commit", GamesOperation::Commit},
              {"show-saved-games", GamesOperation::ShowSavedGames});
DV_ENUM_NAMES(GamesFault, {"refused", GamesFault::Refused}, {"cancelled", GamesFault::Canceled},
              {"timeout", GamesFault::Timeout}, {"internal", GamesFault::Internal},
              {"auth", GamesFault::Auth}, {"bad-input", GamesFault::BadInput});

}  // namespace dv
