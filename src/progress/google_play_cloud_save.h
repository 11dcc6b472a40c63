#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/games_service.h"
#include "progress/player_data.h"

namespace dv {

/// Mirrors the progress record into the saved game "default" of the games service: at creation
/// it signs in and loads the cloud copy, taking it over when it has more play time; every local
/// save uploads the held record. The cloud data are the bytes of the save file.
class GooglePlayCloudSave : public Component {
public:
    static constexpr const char* typeName = "GooglePlayCloudSave";
    static void describe(TypeBuilder<GooglePlayCloudSave>& t);

    enum class CurrentCloudStat {
        None = 0,
        Saving = 1,
        Loading = 2,
        NotAdless = 3,
        LoadComplete = 4,
        LoadError = 5,
        SaveComplete = 6,
        SaveError = 7,
    };

    /// State of the latest cloud request; every change but the one to Saving is logged.
    CurrentCloudStat currentCloudStat = CurrentCloudStat::None;

    /// The scene's cloud save, looked up in the loaded scenes when none is cached; never made.
    [[nodiscard]] static GooglePlayCloudSave* Instance();

    void onCreate() override;

    /// Activates the games service and starts the automatic sign-in, once per program.
    void IntiateGPG();
    void ProcessAuthentication(SignInStatus status);
    /// Whether the games service reports the local player as signed in.
    [[nodiscard]] bool Authenticated() const;
    /// Asks the player to sign in, then resumes a save if the last request was one, else a
    /// load. The argument is not used.
    void Authenticate(bool authenticateWithLoad = false);
    void LoadFromCloud();
    /// Starts an upload of the held record; the bytes are taken once the saved game is open.
    void SaveToCloud();

    /// `forSaving` is the purpose of the open that answers: each open keeps its own, so a load
    /// and a save that overlap do not take each other's turn.
    void SavedGameOpened(GamesStatus status, const SavedGame& game, bool forSaving);
    void SavedGameLoaded(GamesStatus status, const std::vector<std::uint8_t>& data);
    void SavedGameWritten(GamesStatus status, const SavedGame& game);

    void ProcessCloudData(const std::vector<std::uint8_t>& cloudData);
    /// Takes `progress` over when it has more play time than the held record (and `changeSave`
    /// is false); otherwise only logs how the two compare.
    void PickData(const std::shared_ptr<PlayerData>& progress, bool changeSave = false);
    /// Equal play times; nothing else is compared.
    [[nodiscard]] static bool FileEquals(const PlayerData& cloudData, const PlayerData& localData);

    /// Takes the cloud copy over, applies it and saves it.
    void ReplaceLocalData();
    /// Pushes the local copy to the cloud.
    void ReplaceCloudData();

    [[nodiscard]] static std::vector<std::uint8_t> ToByteArray(const PlayerData& source);
    /// The held record's bytes (a fresh record's when none is held).
    [[nodiscard]] static std::vector<std::uint8_t> ToBytes();
    /// The record in `data`; none for no data. Bytes that are not a record give none too, with a
    /// warning, and are kept in the data folder so nothing the player had is lost.
    [[nodiscard]] static std::shared_ptr<PlayerData> FromByteArray(
        const std::vector<std::uint8_t>& data);

    /// Opens the service's saved-game selection view when signed in; the choice is not used.
    void showUI();
    void ShowSaveSystemUI(const GamesUser& user,
                          std::function<void(SelectStatus, SavedGame)> callback);

    /// The component's state and the cloud copy, for the headless dump.
    [[nodiscard]] static nlohmann::json describeState();

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
    private:
        friend class GooglePlayCloudSave;
        friend struct ProgramStatics;
        Ref<GooglePlayCloudSave> _instance;
        bool intiated = false;
    };
    static Statics statics;

private:
    static inline const std::string m_saveName = "default";
    bool m_saving = false;

    void setStat(CurrentCloudStat stat);
    void openSavedGame(bool forSaving);
};

inline GooglePlayCloudSave::Statics GooglePlayCloudSave::statics;

DV_ENUM_NAMES(GooglePlayCloudSave::CurrentCloudStat,
              {"None", GooglePlayCloudSave::CurrentCloudStat::None},
              {"Saving", GooglePlayCloudSave::CurrentCloudStat::Saving},
              {"Loading", GooglePlayCloudSave::CurrentCloudStat::Loading},
              {"NotAdless", GooglePlayCloudSave::CurrentCloudStat::NotAdless},
              {"LoadComplete", GooglePlayCloudSave::CurrentCloudStat::LoadComplete},
              {"LoadError", GooglePlayCloudSave::CurrentCloudStat::LoadError},
              {"SaveComplete", GooglePlayCloudSave::CurrentCloudStat::SaveComplete},
              {"SaveError", GooglePlayCloudSave::CurrentCloudStat::SaveError});

}  // namespace dv
