#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/field_codec.h"

namespace dv {

class Engine;
class Input;

// The games service: sign-in, achievements and saved games of one player, as a phone's games
// client offers them. The game reaches it through `Engine::gamesService()`.
//
// What every operation promises:
// - Nothing answers inside the call. Each request names its handler, and the service calls it
//   exactly once, later, on the main thread, from `update` (a configurable number of frames
//   after the request; a time-out answers later still). A handler that refers to a component
//   holds a `Ref` to it: the component may be gone by then.
// - Requests made before `activate` or while signed out answer `AuthenticationError` (sign-in
//   requests excepted). An identifier or name the service does not know, or a value out of
//   range, answers `BadInput` and changes nothing.
// - What the service keeps (unlocks, steps, saved games) survives the program: it is written
//   whole and atomically before the handler of the request that changed it runs. A request
//   that fails changes nothing.
// - Its views (achievements, saved-game selection) are its own: while one is open it draws
//   above the game and takes every input, and the game sees none.

/// The answer of a request.
enum class GamesStatus { Success, Timeout, InternalError, AuthenticationError, BadInput };

/// The answer of a sign-in.
enum class SignInStatus { Success, InternalError, Canceled };

/// Where an opened saved game is read from.
enum class SavedGameSource { ReadCacheOrNetwork, ReadNetworkOnly };

/// How two versions of one saved game, written by two devices, are made one when it is opened.
enum class ConflictPolicy {
    /// The version with the longest play time; equal play times keep the one written last.
    LongestPlaytime,
    /// The version written last.
    MostRecentlySaved,
};

/// The answer of the saved-game selection view.
enum class SelectStatus {
    SavedGameSelected,
    /// The player closed the view without choosing; the saved game passed is empty.
    UserClosedUI,
    InternalError,
    Timeout,
    AuthenticationError,
    BadInput,
};

/// One saved game as the service describes it. Valid for the reads and commits that follow
/// the open that gave it; a commit answers with the new description.
struct SavedGame {
    std::string name;
    std::string description;
    TimeSpan totalTimePlayed;
    /// UTC.
    DateTime lastModified;
    /// The version this was opened at. A commit on an older version than the stored one keeps
    /// both, and the next open resolves them by its conflict policy.
    std::uint64_t version = 0;
    /// Whether it came from an open (and may be read and committed).
    bool isOpen = false;
};

/// What a commit changes in a saved game's description; unset parts stay as they are.
struct SavedGameUpdate {
    std::optional<std::string> description;
    std::optional<TimeSpan> totalTimePlayed;
};

/// The local player of the service.
struct GamesUser {
    std::string id;
    std::string displayName;
};

class GamesService {
public:
    virtual ~GamesService() = default;

    // Sign-in.
    /// Makes the service ready for requests (the platform's games client). Idempotent.
    virtual void activate() = 0;
    [[nodiscard]] virtual bool isActivated() const = 0;
    /// The sign-in without asking the player (at start).
    virtual void authenticate(std::function<void(SignInStatus)> handler) = 0;
    /// Whether the local player is signed in, as of the answers delivered so far.
    [[nodiscard]] virtual bool isAuthenticated() const = 0;
    /// Asks the player to sign in; true when they did.
    virtual void manuallyAuthenticate(std::function<void(bool)> handler) = 0;
    /// The local player; empty id and name while signed out.
    [[nodiscard]] virtual GamesUser localUser() const = 0;

    // Achievements, by the identifier the service gave them.
    /// Progress in percent, 0..100; 100 (or more) unlocks. On an incremental achievement it
    /// sets at least that share of its steps; it never takes progress back.
    virtual void reportProgress(const std::string& id, double percent,
                                std::function<void(GamesStatus)> handler) = 0;
    /// Adds `steps` (1 or more) to an incremental achievement, which unlocks at its total.
    virtual void incrementAchievement(const std::string& id, int steps,
                                      std::function<void(GamesStatus)> handler) = 0;
    /// Opens the achievements view; the handler runs when the player closes it.
    virtual void showAchievementsView(std::function<void(GamesStatus)> closed) = 0;

    // Saved games, by name.
    /// Whether the service keeps saved games at all (a client set up without them does not).
    [[nodiscard]] virtual bool hasSavedGames() const = 0;
    /// Opens the saved game `name` (made, empty, if it does not exist), resolving versions from
    /// two devices by `policy`.
    virtual void openSavedGame(const std::string& name, SavedGameSource source,
                               ConflictPolicy policy,
                               std::function<void(GamesStatus, SavedGame)> handler) = 0;
    /// The bytes of an opened saved game; one never written gives none.
    virtual void readSavedGame(
        const SavedGame& game,
        std::function<void(GamesStatus, std::vector<std::uint8_t>)> handler) = 0;
    /// Writes `data` and `update` to an opened saved game.
    virtual void commitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                 std::vector<std::uint8_t> data,
                                 std::function<void(GamesStatus, SavedGame)> handler) = 0;
    /// Opens the selection view titled `title`, listing at most `maxShown` saved games (newest
    /// first) and offering to create a new one and to delete one when allowed. The handler runs
    /// when the player chooses one (a new one is a saved game with an empty name, to be opened
    /// by a name of the game's choosing) or closes the view (`UserClosedUI`). A deletion
    /// happens at once and leaves the view open.
    virtual void showSavedGamesView(const std::string& title, int maxShown, bool allowCreate,
                                    bool allowDelete,
                                    std::function<void(SelectStatus, SavedGame)> handler) = 0;

    // Driven by the engine.
    /// Runs once a frame before the game's hooks: delivers the answers that are due, and lets
    /// an open view take the frame's input. True when a view took it (the game sees none).
    virtual bool update(Engine& engine, const Input& input) = 0;
    /// What the service holds and shows, for the headless dump.
    [[nodiscard]] virtual nlohmann::json describeState() const = 0;
};

DV_ENUM_NAMES(GamesStatus, {"Success", GamesStatus::Success}, {"Timeout", GamesStatus::Timeout},
              {"InternalError", GamesStatus::InternalError},
              {"AuthenticationError", GamesStatus::AuthenticationError},
              {"BadInput", GamesStatus::BadInput});
DV_ENUM_NAMES(SignInStatus, {"Success", SignInStatus::Success},
              {"InternalError", SignInStatus::InternalError}, {"Canceled", SignInStatus::Canceled});
DV_ENUM_NAMES(SelectStatus, {"SavedGameSelected", SelectStatus::SavedGameSelected},
              {"UserClosedUI", SelectStatus::UserClosedUI},
              {"InternalError", SelectStatus::InternalError}, {"Timeout", SelectStatus::Timeout},
              {"AuthenticationError", SelectStatus::AuthenticationError},
              {"BadInput", SelectStatus::BadInput});

}  // namespace dv
