#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/achievement_catalogue.h"
#include "platform/assets.h"
#include "platform/games_faults.h"
#include "platform/games_service.h"

namespace dv {

class GamesServiceView;

/// How a local games service is set up.
struct LocalGamesServiceSettings {
    /// Where it keeps its files; empty keeps everything in memory.
    std::filesystem::path folder;
    /// The game's achievements as the service knows them.
    AchievementCatalogue catalogue;
    GamesFaults faults;
    /// Frames from a request to its answer. Default 3.
    int answerFrames = 3;
    /// Frames from a request to a time-out's answer. Default 120.
    int timeoutFrames = 120;
    std::string playerName = "Player";
    /// The language code of the texts in its views ("en", "zh-Hant"). Default English.
    std::function<std::string()> language;
    /// The pictures and fonts of its views, by content name; null draws without.
    std::function<SpriteRef(const std::string&)> picture;
    std::function<FontRef(const std::string& language)> font;

    /// The file in a service folder that sets faults and timings the way the command line does:
    /// {"faults": "sign-in=cancelled", "answerFrames": 3, "timeoutFrames": 120,
    ///  "playerName": "Player"}.
    static constexpr const char* settingsFile = "settings.json";
    /// Reads `folder`'s settings file, when there is one, into this; an error text or empty.
    [[nodiscard]] std::string readFolderSettings();
};

/// The games service of this machine: one player whose achievements and saved games live in a
/// folder, so that two installs pointed at one folder behave as two devices of that player.
/// Each request reads the folder afresh and writes what it changes before it answers.
class LocalGamesService final : public GamesService {
public:
    /// The files it keeps in its folder.
    static constexpr const char* achievementsFile = "achievements.json";
    static constexpr const char* savedGamesFile = "saved-games.json";

    explicit LocalGamesService(LocalGamesServiceSettings settings = {});
    ~LocalGamesService() override;

    void activate() override { activated_ = true; }
    [[nodiscard]] bool isActivated() const override { return activated_; }
    void authenticate(std::function<void(SignInStatus)> handler) override;
    [[nodiscard]] bool isAuthenticated() const override { return signedIn_; }
    void manuallyAuthenticate(std::function<void(bool)> handler) override;
    [[nodiscard]] GamesUser localUser() const override;

    void reportProgress(const std::string& id, double percent,
                        std::function<void(GamesStatus)> handler) override;
    void incrementAchievement(const std::string& id, int steps,
                              std::function<void(GamesStatus)> handler) override;
    void showAchievementsView(std::function<void(GamesStatus)> closed) override;

    [[nodiscard]] bool hasSavedGames() const override { return true; }
    void openSavedGame(const std::string& name, SavedGameSource source, ConflictPolicy policy,
                       std::function<void(GamesStatus, SavedGame)> handler) override;
    void readSavedGame(
        const SavedGame& game,
        std::function<void(GamesStatus, std::vector<std::uint8_t>)> handler) override;
    void commitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                         std::vector<std::uint8_t> data,
                         std::function<void(GamesStatus, SavedGame)> handler) override;
    void showSavedGamesView(const std::string& title, int maxShown, bool allowCreate,
                            bool allowDelete,
                            std::function<void(SelectStatus, SavedGame)> handler) override;

    bool update(Engine& engine, const Input& input) override;
    [[nodiscard]] nlohmann::json describeState() const override;

    /// An achievement's standing with the service.
    struct AchievementState {
        int steps = 0;
        bool unlocked = false;
        /// UTC; set when unlocked.
        DateTime unlockedAt;
    };
    /// Every achievement of the catalogue with its standing, in catalogue order.
    [[nodiscard]] std::vector<std::pair<const AchievementInfo*, AchievementState>> achievements()
        const;
    [[nodiscard]] const LocalGamesServiceSettings& settings() const { return settings_; }
    /// The saved games it keeps, newest first (of one written by two devices, its newest).
    [[nodiscard]] std::vector<SavedGame> savedGames() const;
    /// Removes a saved game; false when there is none of that name or it cannot be written.
    bool deleteSavedGame(const std::string& name);

private:
    struct Pending {
        long dueFrame;
        std::function<void()> answer;
    };
    struct StoredVersion {
        std::uint64_t version = 0;
        std::string description;
        TimeSpan totalTimePlayed;
        DateTime lastModified;
        std::vector<std::uint8_t> data;
        bool written = false;
    };
    using SavedGames = std::map<std::string, std::vector<StoredVersion>>;

    /// The fault injected into `op`, or the status of a request made while not signed in.
    [[nodiscard]] std::optional<GamesFault> faultOf(GamesOperation op) const;
    void answerLater(std::optional<GamesFault> fault, std::function<void()> answer);
    [[nodiscard]] static GamesStatus statusOf(std::optional<GamesFault> fault);

    /// Changes one achievement (read afresh, changed, written); the status of the change.
    GamesStatus changeAchievement(
        const std::string& id,
        const std::function<bool(const AchievementInfo&, AchievementState&)>& change);
    [[nodiscard]] std::map<std::string, AchievementState> loadAchievements() const;
    [[nodiscard]] std::string storeAchievements(
        const std::map<std::string, AchievementState>& states);
    [[nodiscard]] SavedGames loadSavedGames() const;
    [[nodiscard]] std::string storeSavedGames(const SavedGames& games);
    [[nodiscard]] std::optional<nlohmann::json> loadDocument(const char* file) const;
    [[nodiscard]] std::string storeDocument(const char* file, const nlohmann::json& doc);
    [[nodiscard]] static SavedGame describe(const std::string& name, const StoredVersion& v);

    LocalGamesServiceSettings settings_;
    bool activated_ = false;
    bool signedIn_ = false;
    long frame_ = 0;
    DateTime now_;
    std::deque<Pending> pending_;
    /// The documents of an in-memory service (no folder).
    std::map<std::string, nlohmann::json> memory_;
    std::unique_ptr<GamesServiceView> view_;
};

}  // namespace dv
