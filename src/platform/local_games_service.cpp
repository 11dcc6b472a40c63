/*
 * Plays the games service on the local machine. A request settles its fault first, does its work
 * at once on a freshly loaded copy of a JSON document, stores that document whole, and then queues
 * only the answer. `update` counts frames, takes the clock's time for later changes, runs the
 * answers that are due and then feeds the open view. One view can be open at a time, and it
 * reports back through the same queue. Without a folder the documents live in memory.
 */
#include "platform/local_games_service.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/achievements_view.h"
#include "platform/atomic_write.h"
#include "platform/data_folder.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/saved_games_view.h"

namespace dv {

namespace {

// Counted in bytes, and inclusive: a name of 100 passes.
constexpr std::size_t longestName = 100;

// Saved-game names become part of nothing but a JSON key, yet a name a file system would choke
// on is refused all the same: a real service only takes plain names.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > longestName)
        return false;
    // Compared by range and not with `isalnum`, so the locale has no say and bytes outside ASCII
    // are refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// A digit's position is its six-bit value, for writing and reading alike, so the order must not
// change.
constexpr char base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four digits; a short last group is filled with zero bits and marked with '='.
// The bytes 4D 61 give n = 0x4D6100, the values 19, 22 and 4, and so "TWE=".
std::string toBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += base64Digits[(n >> 18) & 63];
        out += base64Digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? base64Digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64Digits[n & 63] : '=';
    }
    return out;
}

// The reverse of `toBase64`. Gives nothing for text that is not whole groups of four, holds a
// foreign character, or has padding anywhere but at the very end.
std::optional<std::vector<std::uint8_t>> fromBase64(const std::string& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const char* at = std::strchr(base64Digits, c);
            // Padding may stand only in the last two places of the last group. It still shifts
            // `n`, so the bytes sit at the same bits as in a full group.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
                n <<= 6;
                continue;
            }
            // `strchr` also finds the terminator, so a zero character has to be refused by itself.
            // A digit after padding is refused too.
            if (!at || c == '\0' || padding > 0)
                return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(at - base64Digits);
        }
        // One padding mark drops the last byte and two drop the last two: "TQ==" gives n =
        // 0x4D0000 and the single byte 4D.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2)
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (padding < 1)
            out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

// Leaves `out` as it was when the key is absent or its value is not an integer, so callers keep
// their default or skip the entry by the result.
template <class T>
bool readNumber(const nlohmann::json& j, const char* key, T& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        return false;
    out = it->get<T>();
    return true;
}

}  // namespace

// Takes the settings file in the folder over the values already set. Returns an empty text on
// success, and also when there is no folder or no file; otherwise it returns the message for the
// first wrong entry.
std::string LocalGamesServiceSettings::readFolderSettings() {
    if (folder.empty())
        return {};
    const std::filesystem::path file = folder / settingsFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    std::string error;
    const auto text = readTextFile(file, error);
    if (!text)
        return error;
    // Parsing without exceptions gives a discarded value for bad JSON, which is not an object
    // either, so one check covers both.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object())
        return file.string() + ": must be a JSON object";
    // Each setting takes effect as it is read, so those before a wrong one stay applied when the
    // error returns. Frame counts are range-checked as `long long` before they are narrowed to
    // `int`; 2.5 or "2" is refused as the wrong type.
    for (const auto& [key, value] : j.items()) {
        if (key == "faults" && value.is_string()) {
            auto parsed = GamesFaults::parse(value.get<std::string>(), error);
            if (!parsed)
                return file.string() + ": " + error;
            faults = *parsed;
        } else if ((key == "answerFrames" || key == "timeoutFrames") && value.is_number_integer() &&
                   value.get<long long>() >= 1 && value.get<long long>() <= 100000) {
            (key == "answerFrames" ? answerFrames : timeoutFrames) = value.get<int>();
        } else if (key == "playerName" && value.is_string() && !value.get<std::string>().empty()) {
            playerName = value.get<std::string>();
        } else {
            return file.string() + ": \"" + key +
                   "\" is not a setting of the service or has a wrong value (settings: faults "
                   "as text, answerFrames and timeoutFrames from 1 to 100000, playerName as "
                   "text)";
        }
    }
    return {};
}

LocalGamesService::LocalGamesService(LocalGamesServiceSettings settings)
    : settings_(std::move(settings)) {}

LocalGamesService::~LocalGamesService() = default;

// Requests.

std::optional<GamesFault> LocalGamesService::faultOf(GamesOperation op) const {
    return settings_.faults.of(op);
}

// No fault means success. The faults without a status of their own, a refusal or a cancel, become
// `InternalError`.
GamesStatus LocalGamesService::statusOf(std::optional<GamesFault> fault) {
    if (!fault)
        return GamesStatus::Success;
    switch (*fault) {
        case GamesFault::Timeout:
            return GamesStatus::Timeout;
        case GamesFault::Auth:
            return GamesStatus::AuthenticationError;
        case GamesFault::BadInput:
            return GamesStatus::BadInput;
        case GamesFault::Refused:
        case GamesFault::Canceled:
        case GamesFault::Internal:
            return GamesStatus::InternalError;
    }
    return GamesStatus::InternalError;
}

// Queues an answer; nothing runs here. The request's work is already done or refused by now, and
// the fault only chooses how long the answer waits.
void LocalGamesService::answerLater(std::optional<GamesFault> fault, std::function<void()> answer) {
    const int frames =
        fault == GamesFault::Timeout ? settings_.timeoutFrames : settings_.answerFrames;
    // At least one frame, so a setting of 0 still cannot answer inside the call. `update` raises
    // `frame_` before it looks, so a request made at frame 7 with a wait of 1 answers at frame 8,
    // even when a handler made it.
    pending_.push_back({frame_ + std::max(frames, 1), std::move(answer)});
}

void LocalGamesService::authenticate(std::function<void(SignInStatus)> handler) {
    // Before `activate` a sign-in fails as an internal fault, whatever faults are configured.
    const auto fault = activated_ ? faultOf(GamesOperation::SignIn) : GamesFault::Internal;
    const SignInStatus status = !fault                          ? SignInStatus::Success
                                : fault == GamesFault::Canceled ? SignInStatus::Canceled
                                                                : SignInStatus::InternalError;
    // The player counts as signed in only once this answer is delivered, so requests made in
    // between still fail. The flag is set before the handler runs, which may therefore make
    // requests at once.
    answerLater(fault, [this, status, handler = std::move(handler)] {
        if (status == SignInStatus::Success)
            signedIn_ = true;
        if (handler)
            handler(status);
    });
}

void LocalGamesService::manuallyAuthenticate(std::function<void(bool)> handler) {
    const auto fault = activated_ ? faultOf(GamesOperation::ManualSignIn) : GamesFault::Internal;
    // A failed attempt leaves `signedIn_` alone: a player who was signed in stays so.
    answerLater(fault, [this, ok = !fault, handler = std::move(handler)] {
        if (ok)
            signedIn_ = true;
        if (handler)
            handler(ok);
    });
}

GamesUser LocalGamesService::localUser() const {
    if (!signedIn_)
        return {};
    return {"local-player", settings_.playerName};
}

// Achievements.

void LocalGamesService::reportProgress(const std::string& id, double percent,
                                       std::function<void(GamesStatus)> handler) {
    // Being signed out comes before the configured faults, and any fault skips the change
    // altogether. The same opening stands in the other requests that need a player.
    auto fault = signedIn_ ? faultOf(GamesOperation::Report) : GamesFault::Auth;
    GamesStatus status = statusOf(fault);
    if (status == GamesStatus::Success) {
        // Refuses NaN, infinity and negative values before they reach the conversion to `int`.
        status = std::isfinite(percent) && percent >= 0
                     ? changeAchievement(
                           id,
                           [&](const AchievementInfo& info, AchievementState& s) {
                               // A plain achievement counts as a single step, so 99 percent floors
                               // to 0 steps and only 100 unlocks it.
                               const int total = info.incremental ? info.totalSteps : 1;
                               const double share = std::min(percent, 100.0) / 100;
                               // The small addition makes up for rounding: 29 percent of 100 steps
                               // computes as 28.999999999999996, which would otherwise floor to
                               // 28.
                               const int steps = static_cast<int>(std::floor(share * total + 1e-9));
                               // A lower report than the steps already reached changes nothing and
                               // still succeeds.
                               s.steps = std::max(s.steps, steps);
                               return true;
                           })
                     : GamesStatus::BadInput;
    }
    answerLater(fault, [status, handler = std::move(handler)] {
        if (handler)
            handler(status);
    });
}

void LocalGamesService::incrementAchievement(const std::string& id, int steps,
                                             std::function<void(GamesStatus)> handler) {
    auto fault = signedIn_ ? faultOf(GamesOperation::Increment) : GamesFault::Auth;
    GamesStatus status = statusOf(fault);
    if (status == GamesStatus::Success) {
        status = steps >= 1
                     ? changeAchievement(id,
                                         [&](const AchievementInfo& info, AchievementState& s) {
                                             // Only incremental achievements count steps; the
                                             // refusal becomes `BadInput` in `changeAchievement`.
                                             if (!info.incremental)
                                                 return false;
                                             // Stops at the total: 8 of 10 steps plus 5 gives 10.
                                             s.steps = static_cast<int>(std::min<long>(
                                                 long{s.steps} + steps, info.totalSteps));
                                             return true;
                                         })
                     : GamesStatus::BadInput;
    }
    answerLater(fault, [status, handler = std::move(handler)] {
        if (handler)
            handler(status);
    });
}

// The one way progress changes: loads the states, lets `change` edit one of them, unlocks it at
// its total and stores them all. `change` returns false to refuse, and the edited copy is then
// dropped.
GamesStatus LocalGamesService::changeAchievement(
    const std::string& id,
    const std::function<bool(const AchievementInfo&, AchievementState&)>& change) {
    const AchievementInfo* info = settings_.catalogue.find(id);
    if (!info) {
        logWarning("Games service: no achievement \"" + id + "\"");
        return GamesStatus::BadInput;
    }
    auto states = loadAchievements();
    // An achievement without stored progress gets a fresh state here.
    AchievementState& state = states[id];
    const AchievementState before = state;
    if (!change(*info, state)) {
        logWarning("Games service: achievement \"" + id + "\" does not count steps");
        return GamesStatus::BadInput;
    }
    const int total = info->incremental ? info->totalSteps : 1;
    // The time is set at the unlock only, so later reports keep the first one.
    if (!state.unlocked && state.steps >= total) {
        state.unlocked = true;
        state.unlockedAt = now_;
    }
    // Nothing new to keep, so the file is not written again.
    if (before.steps == state.steps && before.unlocked == state.unlocked)
        return GamesStatus::Success;
    if (const std::string problem = storeAchievements(states); !problem.empty()) {
        logWarning("Games service: achievement \"" + id + "\" not kept: " + problem);
        return GamesStatus::InternalError;
    }
    return GamesStatus::Success;
}

void LocalGamesService::showAchievementsView(std::function<void(GamesStatus)> closed) {
    auto fault = signedIn_ ? faultOf(GamesOperation::ShowAchievements) : GamesFault::Auth;
    // A view already open refuses a second one with `InternalError`; replacing it would lose the
    // answer its opener waits for.
    if (fault || view_) {
        const GamesStatus status = fault ? statusOf(fault) : GamesStatus::InternalError;
        answerLater(fault, [status, closed = std::move(closed)] {
            if (closed)
                closed(status);
        });
        return;
    }
    // Closing the view does not call the handler but queues it, so it runs in a later `update`,
    // when the view is gone.
    view_ = std::make_unique<AchievementsView>(*this, [this, closed = std::move(closed)] {
        answerLater(std::nullopt, [closed] {
            if (closed)
                closed(GamesStatus::Success);
        });
    });
}

// The whole catalogue in its own order, with a fresh state for whatever has no stored progress.
// The pointers lead into `settings_` and hold only as long as the service does.
std::vector<std::pair<const AchievementInfo*, LocalGamesService::AchievementState>>
LocalGamesService::achievements() const {
    const auto states = loadAchievements();
    std::vector<std::pair<const AchievementInfo*, AchievementState>> out;
    for (const auto& info : settings_.catalogue.achievements) {
        const auto it = states.find(info.id);
        out.emplace_back(&info, it == states.end() ? AchievementState{} : it->second);
    }
    return out;
}

// Saved games.

SavedGame LocalGamesService::describe(const std::string& name, const StoredVersion& v) {
    // The last value marks the description as open, which reads and commits ask for.
    return {name, v.description, v.totalTimePlayed, v.lastModified, v.version, true};
}

void LocalGamesService::openSavedGame(const std::string& name, SavedGameSource,
                                      ConflictPolicy policy,
                                      std::function<void(GamesStatus, SavedGame)> handler) {
    // The source makes no difference here: there is one store to read from. The versions are
    // settled and stored now, and the handler gets the result later.
    auto fault = signedIn_ ? faultOf(GamesOperation::Open) : GamesFault::Auth;
    GamesStatus status = statusOf(fault);
    SavedGame opened;
    if (status == GamesStatus::Success && !isPlainName(name))
        status = GamesStatus::BadInput;
    if (status == GamesStatus::Success) {
        SavedGames games = loadSavedGames();
        auto& versions = games[name];
        // One version is the settled case and needs no write; none means a new game, several mean
        // a conflict.
        bool changed = versions.size() != 1;
        if (versions.empty()) {
            // A new game starts at version 1, without data and marked as never written.
            versions.push_back({1, "", {}, now_, {}, false});
        } else if (versions.size() > 1) {
            // Two devices wrote it: one version wins by the policy, numbered past both.
            const auto newest = std::max_element(
                versions.begin(), versions.end(),
                [](const auto& a, const auto& b) { return a.version < b.version; });
            // Equal play times fall back to the later change, as `LongestPlaytime` promises. If
            // those are equal too, `max_element` keeps the first in the list.
            const auto winner =
                policy == ConflictPolicy::MostRecentlySaved
                    ? std::max_element(versions.begin(), versions.end(),
                                       [](const auto& a, const auto& b) {
                                           return a.lastModified.ticks < b.lastModified.ticks;
                                       })
                    : std::max_element(versions.begin(), versions.end(),
                                       [](const auto& a, const auto& b) {
                                           if (a.totalTimePlayed != b.totalTimePlayed)
                                               return a.totalTimePlayed < b.totalTimePlayed;
                                           return a.lastModified.ticks < b.lastModified.ticks;
                                       });
            // Copied first, because the assignment below replaces the list `winner` points into.
            StoredVersion kept = *winner;
            // With versions 4 and 5, the winner becomes 6 whichever it was. A description opened
            // earlier at 4 or 5 is then older than the stored version, and a commit on it counts
            // as a conflict.
            kept.version = newest->version + 1;
            versions = {kept};
        }
        // If the new or settled version cannot be stored, the open fails rather than give a
        // version the store does not hold.
        if (changed) {
            if (const std::string problem = storeSavedGames(games); !problem.empty()) {
                logWarning("Games service: saved game \"" + name + "\" not opened: " + problem);
                status = GamesStatus::InternalError;
            }
        }
        if (status == GamesStatus::Success)
            opened = describe(name, versions.front());
    }
    answerLater(fault, [status, opened, handler = std::move(handler)] {
        if (handler)
            handler(status, status == GamesStatus::Success ? opened : SavedGame{});
    });
}

void LocalGamesService::readSavedGame(
    const SavedGame& game, std::function<void(GamesStatus, std::vector<std::uint8_t>)> handler) {
    auto fault = signedIn_ ? faultOf(GamesOperation::Read) : GamesFault::Auth;
    GamesStatus status = statusOf(fault);
    std::vector<std::uint8_t> data;
    if (status == GamesStatus::Success) {
        const SavedGames games = loadSavedGames();
        const auto it = games.find(game.name);
        // A description that did not come from an open, or a game deleted since, is refused.
        if (!game.isOpen || it == games.end() || it->second.empty()) {
            status = GamesStatus::BadInput;
        } else {
            // The version it was opened at, or the newest when that one has been replaced.
            const auto& versions = it->second;
            auto v = std::find_if(versions.begin(), versions.end(),
                                  [&](const auto& s) { return s.version == game.version; });
            if (v == versions.end())
                v = std::max_element(
                    versions.begin(), versions.end(),
                    [](const auto& a, const auto& b) { return a.version < b.version; });
            data = v->data;
        }
    }
    // The lambda is mutable so that the bytes can be moved on to the handler, which an answer may
    // do because it runs once.
    answerLater(fault, [status, data = std::move(data), handler = std::move(handler)]() mutable {
        if (handler)
            handler(status, std::move(data));
    });
}

void LocalGamesService::commitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                        std::vector<std::uint8_t> data,
                                        std::function<void(GamesStatus, SavedGame)> handler) {
    // Makes a new version from `data`, with the parts `update` leaves unset taken from the
    // caller's description and not from the store. A game deleted since it was opened is made
    // again, at version 1.
    auto fault = signedIn_ ? faultOf(GamesOperation::Commit) : GamesFault::Auth;
    GamesStatus status = statusOf(fault);
    SavedGame written;
    if (status == GamesStatus::Success && (!game.isOpen || !isPlainName(game.name)))
        status = GamesStatus::BadInput;
    if (status == GamesStatus::Success) {
        SavedGames games = loadSavedGames();
        auto& versions = games[game.name];
        std::uint64_t newest = 0;
        for (const auto& v : versions)
            newest = std::max(newest, v.version);
        // Numbered past every stored version. Opened at 3 with 3 the newest, version 4 replaces
        // it; opened at 3 with 5 the newest, version 6 joins the others.
        StoredVersion next{newest + 1,
                           update.description.value_or(game.description),
                           update.totalTimePlayed.value_or(game.totalTimePlayed),
                           now_,
                           std::move(data),
                           true};
        // Written over the version it was opened at; opened at an older one, another device
        // wrote in between, and both stay until the next open settles them.
        if (game.version >= newest)
            versions.clear();
        versions.push_back(next);
        if (const std::string problem = storeSavedGames(games); !problem.empty()) {
            logWarning("Games service: saved game \"" + game.name + "\" not written: " + problem);
            status = GamesStatus::InternalError;
        } else {
            written = describe(game.name, versions.back());
            // The answer only describes what was written; the game must be opened again before the
            // next read or commit.
            written.isOpen = false;
        }
    }
    answerLater(fault, [status, written, handler = std::move(handler)] {
        if (handler)
            handler(status, written);
    });
}

void LocalGamesService::showSavedGamesView(const std::string& title, int maxShown, bool allowCreate,
                                           bool allowDelete,
                                           std::function<void(SelectStatus, SavedGame)> handler) {
    auto fault = signedIn_ ? faultOf(GamesOperation::ShowSavedGames) : GamesFault::Auth;
    // A view that could list nothing is refused as `BadInput`, after the sign-in and the
    // configured fault have had their say.
    if (!fault && maxShown < 1)
        fault = GamesFault::BadInput;
    if (fault || view_) {
        const GamesStatus status = fault ? statusOf(fault) : GamesStatus::InternalError;
        // The view has a status type of its own, so the request's status is translated; whatever
        // has no counterpart here becomes `InternalError`.
        const SelectStatus select = status == GamesStatus::Timeout    ? SelectStatus::Timeout
                                    : status == GamesStatus::BadInput ? SelectStatus::BadInput
                                    : status == GamesStatus::AuthenticationError
                                        ? SelectStatus::AuthenticationError
                                        : SelectStatus::InternalError;
        answerLater(fault, [select, handler = std::move(handler)] {
            if (handler)
                handler(select, {});
        });
        return;
    }
    // As with the achievements view, the choice is queued and not handed over from inside the
    // view.
    view_ = std::make_unique<SavedGamesView>(
        *this, SavedGamesView::Options{title, maxShown, allowCreate, allowDelete},
        [this, handler = std::move(handler)](SelectStatus status, SavedGame game) {
            answerLater(std::nullopt, [handler, status, game] {
                if (handler)
                    handler(status, game);
            });
        });
}

// One description for each name, that of its highest version, even while a conflict is waiting for
// an open. Nothing is settled or stored here.
std::vector<SavedGame> LocalGamesService::savedGames() const {
    std::vector<SavedGame> out;
    for (const auto& [name, versions] : loadSavedGames()) {
        const auto newest =
            std::max_element(versions.begin(), versions.end(),
                             [](const auto& a, const auto& b) { return a.version < b.version; });
        if (newest != versions.end())
            out.push_back(describe(name, *newest));
    }
    // Newest first; the stable sort leaves games of the same time in the map's order, by name.
    std::stable_sort(out.begin(), out.end(), [](const SavedGame& a, const SavedGame& b) {
        return a.lastModified.ticks > b.lastModified.ticks;
    });
    return out;
}

// Removes all versions of the name. False means that it was unknown or that the store failed; in
// the second case only this copy has lost it.
bool LocalGamesService::deleteSavedGame(const std::string& name) {
    SavedGames games = loadSavedGames();
    if (games.erase(name) == 0)
        return false;
    if (const std::string problem = storeSavedGames(games); !problem.empty()) {
        logWarning("Games service: saved game \"" + name + "\" not deleted: " + problem);
        return false;
    }
    return true;
}

// The frame.

bool LocalGamesService::update(Engine& engine, const Input& input) {
    // Counted before the queue is looked at, which is what makes a wait of one frame mean the next
    // `update`.
    ++frame_;
    // One time for the whole frame: every change until the next `update` carries it, including
    // those made by the handlers below.
    now_ = engine.clock().nowUtc();
    // Due answers leave the queue before any of them runs, because a handler may make a new
    // request and so add to `pending_` during the loop. They run in the order of their requests.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= frame_) {
            due.push_back(std::move(it->answer));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : due)
        answer();
    // Looked at after the answers, so a view opened by a handler is built in this same frame.
    if (!view_)
        return false;
    view_->update(engine, input);
    // The closing frame still returns true, so the tap or key that closed the view does not reach
    // the game. `close` comes before the reset because it needs the view to remove its nodes and
    // tell its opener.
    if (view_->closed()) {
        view_->close(engine);
        view_.reset();
        return true;
    }
    return true;
}

// Reads the achievements from the store at each call, so the dump shows what is kept. `view` is
// null while none is open.
nlohmann::json LocalGamesService::describeState() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [info, state] : achievements()) {
        nlohmann::json a = {{"id", info->id}, {"unlocked", state.unlocked}};
        if (info->incremental)
            a["steps"] = state.steps, a["totalSteps"] = info->totalSteps;
        if (state.unlocked)
            a["unlockedAt"] = state.unlockedAt.toString();
        list.push_back(a);
    }
    return {{"activated", activated_},
            {"signedIn", signedIn_},
            {"view", view_ ? view_->describe() : nlohmann::json()},
            {"pendingAnswers", pending_.size()},
            {"achievements", list}};
}

// Storage.

std::optional<nlohmann::json> LocalGamesService::loadDocument(const char* file) const {
    // In memory mode a document lasts as long as the service. Nothing stored yet looks the same to
    // the callers in both modes: an empty optional.
    if (settings_.folder.empty()) {
        const auto it = memory_.find(file);
        return it == memory_.end() ? std::nullopt : std::optional(it->second);
    }
    const std::filesystem::path path = settings_.folder / file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::string error;
    const auto text = readTextFile(path, error);
    // A failed read becomes a discarded value, so it takes the same path below as a file that does
    // not parse.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false)
                            : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!j.is_object()) {
        // A damaged file is kept for a person to look at; the service starts that part afresh.
        const std::filesystem::path aside = path.string() + ".unreadable";
        std::filesystem::rename(path, aside, ec);
        logWarning("Games service: " + path.string() + " cannot be read (" +
                   (text ? std::string("not a JSON object") : error) + "); kept as " +
                   aside.string() + " and started afresh");
        return std::nullopt;
    }
    return j;
}

// Replaces the whole document. Returns an empty text on success and the problem otherwise; the
// callers turn it into a warning and a failed request.
std::string LocalGamesService::storeDocument(const char* file, const nlohmann::json& doc) {
    if (settings_.folder.empty()) {
        memory_[file] = doc;
        return {};
    }
    std::error_code ec;
    // An existing folder is no error, so this can run before every write.
    std::filesystem::create_directories(settings_.folder, ec);
    if (ec)
        return "cannot make the folder " + settings_.folder.string() + ": " + ec.message();
    const std::string text = doc.dump(2) + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const WriteOutcome outcome = writeFileAtomically(settings_.folder / file, bytes);
    // Success is judged by whether the file was replaced, not by whether the error text is empty.
    return outcome.replaced ? std::string() : outcome.error;
}

// A missing document or list gives an empty map, and an entry of the wrong shape is skipped, so
// one bad entry does not cost the others.
std::map<std::string, LocalGamesService::AchievementState> LocalGamesService::loadAchievements()
    const {
    std::map<std::string, AchievementState> states;
    const auto doc = loadDocument(achievementsFile);
    if (!doc)
        return states;
    const auto list = doc->find("achievements");
    if (list == doc->end() || !list->is_array())
        return states;
    for (const auto& entry : *list) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string())
            continue;
        const std::string id = entry["id"].get<std::string>();
        const AchievementInfo* info = settings_.catalogue.find(id);
        // Progress on an identifier the catalogue does not hold is ignored, and the next store
        // leaves it out.
        if (!info)
            continue;
        AchievementState s;
        readNumber(entry, "steps", s.steps);
        // Keeps the steps within the catalogue's total, which may differ from the one they were
        // stored under: 12 stored steps become 10 when the total is 10.
        s.steps = std::clamp(s.steps, 0, info->incremental ? info->totalSteps : 1);
        s.unlocked = entry.value("unlocked", false) == true;
        readNumber(entry, "unlockedAtTicks", s.unlockedAt.ticks);
        // The file holds only the ticks; that they are UTC is restored here.
        s.unlockedAt.utc = true;
        states[id] = s;
    }
    return states;
}

std::string LocalGamesService::storeAchievements(
    const std::map<std::string, AchievementState>& states) {
    nlohmann::json list = nlohmann::json::array();
    // Written in the catalogue's order and not the map's; achievements without a state get no
    // entry.
    for (const auto& info : settings_.catalogue.achievements) {
        const auto it = states.find(info.id);
        if (it == states.end())
            continue;
        const AchievementState& s = it->second;
        nlohmann::json entry = {{"id", info.id}, {"steps", s.steps}, {"unlocked", s.unlocked}};
        if (s.unlocked) {
            // The text form is for people reading the file. `loadAchievements` takes the ticks
            // alone.
            entry["unlockedAt"] = s.unlockedAt.toString();
            entry["unlockedAtTicks"] = s.unlockedAt.ticks;
        }
        list.push_back(entry);
    }
    return storeDocument(achievementsFile, {{"achievements", list}});
}

// Reads every game with all its versions. A name enters the map only with its first usable
// version, so a loaded game is never without one.
LocalGamesService::SavedGames LocalGamesService::loadSavedGames() const {
    SavedGames games;
    const auto doc = loadDocument(savedGamesFile);
    if (!doc)
        return games;
    for (const auto& [name, versions] : doc->items()) {
        if (!isPlainName(name) || !versions.is_array())
            continue;
        for (const auto& v : versions) {
            StoredVersion s;
            // A version without a number cannot be ordered against the others, so it is skipped.
            if (!v.is_object() || !readNumber(v, "version", s.version))
                continue;
            s.description = v.value("description", std::string());
            readNumber(v, "playedTicks", s.totalTimePlayed.ticks);
            readNumber(v, "modifiedTicks", s.lastModified.ticks);
            s.lastModified.utc = true;
            // The presence of the key is what tells a game never written from one written with no
            // bytes.
            s.written = v.contains("data");
            if (s.written) {
                // Data that is not text counts as damaged, like text that does not decode.
                const auto data =
                    v["data"].is_string() ? fromBase64(v["data"].get<std::string>()) : std::nullopt;
                if (!data) {
                    logWarning("Games service: saved game \"" + name + "\" version " +
                               std::to_string(s.version) + " has damaged data; left out");
                    // Only this version is left out; other versions of the game still load.
                    continue;
                }
                s.data = *data;
            }
            games[name].push_back(std::move(s));
        }
    }
    return games;
}

// Writes exactly the games it is given, so callers must pass the whole map and not just the game
// they changed.
std::string LocalGamesService::storeSavedGames(const SavedGames& games) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [name, versions] : games) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& v : versions) {
            nlohmann::json entry = {{"version", v.version},
                                    {"description", v.description},
                                    {"playedTicks", v.totalTimePlayed.ticks},
                                    {"modifiedTicks", v.lastModified.ticks},
                                    {"modified", v.lastModified.toString()}};
            // Left out for a game never written, so that loading finds it in the same state.
            if (v.written)
                entry["data"] = toBase64(v.data);
            list.push_back(entry);
        }
        doc[name] = list;
    }
    return storeDocument(savedGamesFile, doc);
}

}  // namespace dv
