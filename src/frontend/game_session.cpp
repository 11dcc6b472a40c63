/*
 * Builds a runnable game out of parsed options and then drives it one frame at a time. The
 * constructor goes through content, input script, data folder, engine services and boot scene in
 * that order; the first failure puts its text in error_ and ends the set-up, so callers look at
 * error() before they run anything. runFrame feeds the script for the coming frame, steps the
 * engine and answers whether to go on, and a fatal engine error ends up in the same error_.
 */
#include "frontend/game_session.h"

#include <filesystem>

#include "dialogue/language_setting.h"
#include "flow/program_statics.h"
#include "platform/atomic_write.h"
#include "platform/local_games_service.h"
#include "progress/player_data_json.h"
#include "progress/save_load_manager.h"

namespace dv {

std::string defaultContentDir() {
#ifdef DV_CONTENT_DIR
    return DV_CONTENT_DIR;
#else
    return "content";
#endif
}

GameSession::GameSession(const Options& options, bool deterministic, LogLine logLine)
    : options_(options), engine_(std::make_unique<Engine>()) {
    // Before anything is read, so that what setting up finds wrong reaches the player.
    if (logLine) {
        // The sink lives in the log of the very engine it points to, and reads the frame count
        // when a line is written, not when the sink is added.
        engine_->log().addSink([engine = engine_.get(), logLine = std::move(logLine)](
                                   LogLevel level, const std::string& text) {
            logLine(engine->frameCount(), level, text);
        });
    }
    const std::string content =
        options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    const std::filesystem::path scenes = std::filesystem::path(content) / "scenes";
    std::error_code ec;
    if (!std::filesystem::is_directory(scenes, ec)) {
        // A false answer without an error code also counts as missing, as when scenes is a plain
        // file. Other codes, such as a refused permission, keep the system's own message, because
        // pointing at --content would mislead there.
        const bool missing =
            !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        error_ = missing ? "no game content at " + content +
                               " (expected a scenes/ folder there; see --content)"
                         : "cannot look for the game content at " + scenes.string() + ": " +
                               ec.message();
        return;
    }
    if (!options.scriptFile.empty()) {
        std::string problem;
        const auto text = readTextFile(options.scriptFile, problem);
        if (!text) {
            error_ = problem;
            return;
        }
        // parseScript writes its FILE:LINE text straight into error_, so the bare return below
        // already reports the failure.
        auto events = parseScript(*text, options.scriptFile, error_);
        if (!events)
            return;
        script_ = ScriptPlayer(std::move(*events));
        hasScript_ = true;
    }
    const std::filesystem::path data = options.dataDir.empty()
                                           ? DataFolder::defaultRoot()
                                           : std::filesystem::path(options.dataDir);
    // A folder that already exists is no error here, and the call replaces whatever the scenes
    // check left in ec.
    std::filesystem::create_directories(data, ec);
    if (ec) {
        error_ = "cannot create the data folder " + data.string() + ": " + ec.message();
        return;
    }
    engine_->setDataFolder(DataFolder(data));
    removeStaleTemporaries(data, {"sp.mrtumnil", preferencesFile});
    engine_->setPreferences(std::make_unique<PreferenceStore>(data / preferencesFile));
    if (deterministic) {
        // The engine owns the clock after the move, so the plain pointer is taken first. runFrame
        // advances time through it, and a null manualClock_ means that the run is not
        // deterministic.
        auto clock = std::make_unique<ManualClock>();
        manualClock_ = clock.get();
        engine_->setClock(std::move(clock));
        engine_->setApp(std::make_unique<RecordingAppServices>());
    }
    loader_ = std::make_unique<SceneLoader>(content);
    engine_->setSceneSource(loader_.get());
    if (!setUpGamesService(data, content))
        return;
    // Statics last as long as the process, so they are reset before the boot scene is loaded and
    // can use them.
    ProgramStatics::reset();
    engine_->loadScene(bootScene);
}

// Gathers the settings first and hands them to the service in one move at the end, so a failure on
// the way installs no service. Each false return has set error_.
bool GameSession::setUpGamesService(const std::filesystem::path& data,
                                    const std::filesystem::path& content) {
    LocalGamesServiceSettings settings;
    settings.folder = options_.gamesServiceDir.empty()
                          ? data / "games-service"
                          : std::filesystem::path(options_.gamesServiceDir);
    std::error_code ec;
    std::filesystem::create_directories(settings.folder, ec);
    if (ec) {
        error_ = "cannot create the games service's folder " + settings.folder.string() + ": " +
                 ec.message();
        return false;
    }
    if (std::string problem = settings.readFolderSettings(); !problem.empty()) {
        error_ = problem;
        return false;
    }
    std::string problem;
    // Comes after readFolderSettings, so that faults from the command line are laid over those of
    // the folder. parseOptions has already refused a list that does not parse.
    if (auto faults = GamesFaults::parse(options_.gamesFaults, problem))
        settings.faults.overrideWith(*faults);
    // The service knows the achievements the game is set up with; content without any has none.
    const std::filesystem::path table = content / achievementsTable;
    if (std::filesystem::exists(table, ec)) {
        const auto text = readTextFile(table, problem);
        // An unreadable file and a bad table both end as nullopt with their text in problem, so
        // one check serves for both.
        auto catalogue =
            text ? AchievementCatalogue::parse(*text, table.string(), problem) : std::nullopt;
        if (!catalogue) {
            error_ = problem;
            return false;
        }
        settings.catalogue = std::move(*catalogue);
    }
    // A callback instead of a value, so that each call sees the language set at that moment. Any
    // setting but CN gives "en".
    settings.language = [] {
        return LanguageSetting::statics.language == LanguageSetting::Language::CN ? "zh-Hant"
                                                                                  : "en";
    };
    // The picture and font callbacks keep this plain pointer, so loader_ has to exist before this
    // method runs and has to stay for as long as the service may call them.
    ContentLibrary* library = &loader_->library();
    settings.picture = [library](const std::string& name) {
        std::string error;
        SpriteRef sprite = library->sprite(name, error);
        if (!sprite)
            logWarning("Games service: " + error);
        return sprite;
    };
    settings.font = [library](const std::string& language) {
        std::string error;
        return library->font(language == "zh-Hant" ? "SansTC" : "Sans", error);
    };
    engine_->setGamesService(std::make_unique<LocalGamesService>(std::move(settings)));
    return true;
}

bool GameSession::runFrame(float dt) {
    if (!error_.empty() || !engine_)
        return false;
    // Limits and script times refer to the frame about to run. With a limit of 3, the call that
    // would start frame 4 returns false; with a limit of 0 no frame runs at all.
    const long next = engine_->frameCount() + 1;
    if (options_.frames && next > *options_.frames)
        return false;
    if (hasScript_) {
        // The end of the script ends the run only when no frame limit was given. The test on next
        // lets an empty script still run frame 1 and stop before frame 2.
        if (!options_.frames && script_.finished(next) && next > 1)
            return false;
        script_.feed(engine_->input(), next, dt, engine_->canvasSize());
    }
    engine_->step(dt);
    // Advanced after the step, so a frame reads the time made up by the frames before it.
    if (manualClock_)
        manualClock_->advance(dt);
    if (!engine_->fatalError().empty()) {
        error_ = engine_->fatalError();
        return false;
    }
    return !engine_->quitRequested();
}

nlohmann::json GameSession::dumpState() const {
    nlohmann::json j;
    j["frame"] = engine_ ? engine_->frameCount() : 0;
    j["scene"] = engine_ && engine_->activeScene() ? engine_->activeScene()->name : "";
    const nlohmann::json game = ProgramStatics::describe();
    // update replaces keys of the same name, so the order matters: a described "frame" or "scene"
    // would win over the two above, while the two entries below win over the description.
    j.update(game);
    j["gamesService"] = engine_ ? engine_->gamesService().describeState() : nlohmann::json();
    j["playerData"] = SaveLoadManager::statics.latestData
                          ? PlayerDataJson::toJson(*SaveLoadManager::statics.latestData)
                          : nlohmann::json();
    return j;
}

std::string GameSession::writeDump() const {
    if (options_.dumpStateFile.empty())
        return {};
    const std::string text = dumpState().dump(2) + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const WriteOutcome outcome = writeFileAtomically(options_.dumpStateFile, bytes);
    return outcome.error.empty() ? std::string() : "cannot write the state dump: " + outcome.error;
}

}  // namespace dv
