/*
 * Signs in to the games service once per program and then moves the progress record to and from a
 * single saved game. Both directions first open that saved game; a load then reads its bytes,
 * decodes them and compares play times, while a save commits the encoded local record. The steps
 * are chained by callbacks, each of which looks the component up again through Instance() instead
 * of holding on to the one that asked. The local and cloud records themselves live in
 * SaveLoadManager::statics, so they do not depend on this component.
 */
#include "progress/google_play_cloud_save.h"

#include "platform/app_services.h"
#include "platform/atomic_write.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "progress/player_data_codec.h"
#include "progress/player_data_json.h"
#include "progress/save_load_manager.h"

namespace dv {

namespace {

// Answers can arrive after a reload of the scene has replaced the component that asked, so they
// go to the scene's cloud save of the moment.
template <class Call>
auto toCloudSave(Call call) {
    // The answer is dropped when no cloud save can be found. Captures are by value because the
    // asking call may have returned long before the answer comes.
    return [call](auto&&... answer) {
        if (GooglePlayCloudSave* cloud = GooglePlayCloudSave::Instance())
            call(*cloud, answer...);
    };
}

}  // namespace

void GooglePlayCloudSave::describe(TypeBuilder<GooglePlayCloudSave>& t) {
    t.entry("ReplaceLocalData", &GooglePlayCloudSave::ReplaceLocalData)
        .entry("ReplaceCloudData", &GooglePlayCloudSave::ReplaceCloudData)
        .entry("showUI", &GooglePlayCloudSave::showUI);
}
DV_REGISTER_COMPONENT(GooglePlayCloudSave);

GooglePlayCloudSave* GooglePlayCloudSave::Instance() {
    // A failed lookup is not remembered, so the next call searches again.
    if (!statics._instance) {
        if (Engine* engine = Engine::currentOrNull())
            statics._instance = engine->findComponent<GooglePlayCloudSave>();
    }
    return statics._instance.get();
}

void GooglePlayCloudSave::onCreate() {
    IntiateGPG();
}

void GooglePlayCloudSave::setStat(CurrentCloudStat stat) {
    currentCloudStat = stat;
    if (stat != CurrentCloudStat::Saving)
        logInfo(enumName(stat));
}

// The flag sits in statics rather than in the component, so a component created by a scene reload
// does not sign in a second time. The service is activated before it is asked to authenticate.
void GooglePlayCloudSave::IntiateGPG() {
    if (statics.intiated)
        return;
    GamesService& service = engine().gamesService();
    service.activate();
    service.authenticate(toCloudSave([](GooglePlayCloudSave& cloud, SignInStatus status) {
        cloud.ProcessAuthentication(status);
    }));
    statics.intiated = true;
}

// Only a successful automatic sign-in leads on to the first load. Any other status is logged and
// the held record stays as it is.
void GooglePlayCloudSave::ProcessAuthentication(SignInStatus status) {
    if (status != SignInStatus::Success) {
        logInfo("Something went wrong while loading from cloud");
        return;
    }
    logInfo("Success, now load from cloud");
    LoadFromCloud();
}

bool GooglePlayCloudSave::Authenticated() const {
    return engine().gamesService().isAuthenticated();
}

void GooglePlayCloudSave::Authenticate(bool) {
    engine().gamesService().manuallyAuthenticate(
        toCloudSave([](GooglePlayCloudSave& cloud, bool signedIn) {
            if (!signedIn)
                return;
            if (cloud.m_saving)
                cloud.SaveToCloud();
            else
                cloud.LoadFromCloud();
        }));
}

// The purpose travels inside the callback, because m_saving may have been changed by a newer
// request before this open is answered.
void GooglePlayCloudSave::openSavedGame(bool forSaving) {
    engine().gamesService().openSavedGame(
        m_saveName, SavedGameSource::ReadCacheOrNetwork, ConflictPolicy::LongestPlaytime,
        toCloudSave([forSaving](GooglePlayCloudSave& cloud, GamesStatus status, SavedGame game) {
            cloud.SavedGameOpened(status, game, forSaving);
        }));
}

void GooglePlayCloudSave::LoadFromCloud() {
    IntiateGPG();
    currentCloudStat = CurrentCloudStat::Loading;
    m_saving = false;
    if (Authenticated())
        openSavedGame(false);
    else
        Authenticate();
    // Logged after the request has been made, so if the service answers at once the log shows the
    // state that answer left.
    logInfo(enumName(currentCloudStat));
}

void GooglePlayCloudSave::SaveToCloud() {
    currentCloudStat = CurrentCloudStat::Saving;
    if (!Authenticated()) {
        Authenticate();
        return;
    }
    m_saving = true;
    openSavedGame(true);
}

void GooglePlayCloudSave::SavedGameOpened(GamesStatus status, const SavedGame& game,
                                          bool forSaving) {
    if (status != GamesStatus::Success)
        return;
    // Reading and committing both need the handle that the open delivered, which is why neither
    // can start earlier.
    GamesService& service = engine().gamesService();
    if (!forSaving) {
        service.readSavedGame(game, toCloudSave([](GooglePlayCloudSave& cloud, GamesStatus read,
                                                   const std::vector<std::uint8_t>& data) {
                                  cloud.SavedGameLoaded(read, data);
                              }));
        return;
    }
    SavedGameUpdate update;
    update.description = "Saved at " + engine().clock().nowLocal().toString();
    // ToBytes() encodes the record here and not when the save was requested, so progress made
    // while the saved game was opening is uploaded too.
    service.commitSavedGame(
        game, update, ToBytes(),
        toCloudSave([](GooglePlayCloudSave& cloud, GamesStatus written, SavedGame saved) {
            cloud.SavedGameWritten(written, saved);
        }));
}

void GooglePlayCloudSave::SavedGameLoaded(GamesStatus status,
                                          const std::vector<std::uint8_t>& data) {
    // LoadComplete means that the service delivered the data. It is set as well when the bytes
    // were empty or could not be decoded, so it does not prove that a cloud record was taken over.
    if (status == GamesStatus::Success) {
        ProcessCloudData(data);
        setStat(CurrentCloudStat::LoadComplete);
    } else {
        setStat(CurrentCloudStat::LoadError);
    }
}

void GooglePlayCloudSave::SavedGameWritten(GamesStatus status, const SavedGame&) {
    if (status == GamesStatus::Success) {
        setStat(CurrentCloudStat::SaveComplete);
        return;
    }
    // The service's own status appears only in this warning; SaveError does not carry the cause.
    logWarning(std::string("Error saving game: ") + enumName(status));
    setStat(CurrentCloudStat::SaveError);
}

void GooglePlayCloudSave::ProcessCloudData(const std::vector<std::uint8_t>& cloudData) {
    // A saved game without bytes ends here, leaving both records untouched. It must not reach
    // PickData as a null record, since that would trigger a full local save.
    if (cloudData.empty())
        return;
    SaveLoadManager::statics.cloudData = FromByteArray(cloudData);
    PickData(SaveLoadManager::statics.cloudData);
    logInfo("Pick Data... Cloud data is " + std::to_string(cloudData.size()) + " bytes");
}

void GooglePlayCloudSave::PickData(const std::shared_ptr<PlayerData>& progress, bool changeSave) {
    if (!progress) {
        logInfo("No saves");
        SaveLoadManager::SavePlayer(PlayerData::DataType::All);
        return;
    }
    const std::shared_ptr<PlayerData>& local = SaveLoadManager::statics.latestData;
    // The comparison is strict, so a tie keeps the local record. With 2 hours held and 3 in the
    // cloud, the cloud copy is taken over in memory; with 3 hours on both sides the code goes on
    // to log "SameFiles"; with 4 held against 3 it logs "ShowSaveFileWarning" and changes nothing.
    if (!changeSave && local && local->playTime < progress->playTime) {
        SaveLoadManager::statics.cloudData = progress;
        local->ReplaceWith(*progress);
        return;
    }
    logInfo(std::string("Checked progress, latestData is ") + (local ? "PlayerData" : "none"));
    if (!local)
        logInfo("Error");
    else if (FileEquals(*progress, *local))
        logInfo("SameFiles");
    else
        logInfo("ShowSaveFileWarning");
}

bool GooglePlayCloudSave::FileEquals(const PlayerData& cloudData, const PlayerData& localData) {
    return cloudData.playTime == localData.playTime;
}

void GooglePlayCloudSave::ReplaceLocalData() {
    const std::shared_ptr<PlayerData>& local = SaveLoadManager::statics.latestData;
    logInfo("This is current playtime.." + (local ? local->playTime : TimeSpan{}).toString());
    // Before the first load, or with nothing taken from the cloud yet, there is nothing to take.
    if (!local || !SaveLoadManager::statics.cloudData)
        return;
    local->ReplaceWith(*SaveLoadManager::statics.cloudData);
    // PlayerData::SaveData for All copies the running language into the record, so the cloud's
    // language has to reach the game before a save of that type.
    local->LoadData(PlayerData::DataType::All);
    SaveLoadManager::SavePlayer(PlayerData::DataType::All);
}

// The cloud record is created first so that ReplaceWith has a target. It is only the in-memory
// mirror: the upload encodes latestData through ToBytes(), not this record. In the editor the
// mirror is updated but nothing is sent.
void GooglePlayCloudSave::ReplaceCloudData() {
    if (!SaveLoadManager::statics.cloudData)
        SaveLoadManager::statics.cloudData = std::make_shared<PlayerData>();
    if (SaveLoadManager::statics.latestData)
        SaveLoadManager::statics.cloudData->ReplaceWith(*SaveLoadManager::statics.latestData);
    if (engine().app().isEditor()) {
        logInfo("Editor: Saved");
        return;
    }
    SaveToCloud();
    SaveLoadManager::statics.cloudData->LoadData(PlayerData::DataType::All);
}

std::vector<std::uint8_t> GooglePlayCloudSave::ToByteArray(const PlayerData& source) {
    return PlayerDataCodec::encode(source);
}

std::vector<std::uint8_t> GooglePlayCloudSave::ToBytes() {
    if (!SaveLoadManager::statics.latestData)
        return ToByteArray(PlayerData{});
    return ToByteArray(*SaveLoadManager::statics.latestData);
}

// Null covers both empty and undecodable data; only the second leaves a warning and a copy of the
// bytes.
std::shared_ptr<PlayerData> GooglePlayCloudSave::FromByteArray(
    const std::vector<std::uint8_t>& data) {
    if (data.empty())
        return nullptr;
    std::string problem;
    std::optional<PlayerData> record = PlayerDataCodec::decode(data, problem);
    if (record) {
        // Without this, a record saved with 12 stamp entries would refuse stamp 15 later on;
        // padding to 20 gives that index a place.
        record->growToGameLengths();
        return std::make_shared<PlayerData>(std::move(*record));
    }
    // Never taken over and never written over the local file; the bytes are kept beside it.
    const std::filesystem::path aside = SaveLoadManager::AsidePath("cloud-unreadable");
    // The outcome of this write only changes the wording of the warning. The record counts as
    // unreadable either way.
    const WriteOutcome kept =
        writeFileAtomically(Engine::current().dataFolder().files(), aside, data);
    logWarning("The cloud's saved game cannot be read (" + problem + "); it is not used, " +
               (kept.error.empty() ? "a copy was kept as " + aside.string()
                                   : "and keeping a copy failed: " + kept.error));
    return nullptr;
}

void GooglePlayCloudSave::showUI() {
    if (!Authenticated())
        return;
    // Closing the view, or choosing a saved game, changes nothing: the game keeps one saved game.
    ShowSaveSystemUI(engine().gamesService().localUser(), [](SelectStatus, SavedGame) {});
}

void GooglePlayCloudSave::ShowSaveSystemUI(const GamesUser& user,
                                           std::function<void(SelectStatus, SavedGame)> callback) {
    GamesService& service = engine().gamesService();
    if (!service.hasSavedGames()) {
        logError("Save Game client is null... usually due to incorrect APP ID");
        return;
    }
    service.showSavedGamesView(user.displayName + "'s saves", 3, true, true, std::move(callback));
}

// Works without a component as well: the state is then "missing", and the cloud data is a JSON
// null when no cloud record is held.
nlohmann::json GooglePlayCloudSave::describeState() {
    const GooglePlayCloudSave* cloud = Instance();
    return {
        {"currentCloudStat", cloud ? enumName(cloud->currentCloudStat) : "missing"},
        {"cloudData", SaveLoadManager::statics.cloudData
                          ? PlayerDataJson::toJson(*SaveLoadManager::statics.cloudData)
                          : nlohmann::json()},
    };
}

}  // namespace dv
