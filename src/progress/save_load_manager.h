#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/atomic_write.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/routine.h"
#include "progress/player_data.h"

namespace dv {

/// Owns the player's progress for the whole run: the held record, the save file it is written to
/// after every change, and the connectivity probe. Main thread only; the file itself is written
/// by the engine's save writer.
class SaveLoadManager {
public:
    SaveLoadManager() = delete;

    static constexpr const char* defaultProbePage = "https://www.google.com/generate_204";
    static constexpr int probeTimeout = 5;

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// The held record, the one copy of the progress that every reader uses: none until the
        /// first load or save. Read its fields directly
        /// (`SaveLoadManager::statics.latestData->puzzleStage`); change them only through
        /// SavePlayer. A load replaces the record by a new one; the cloud save changes it in place
        /// through ReplaceWith.
        std::shared_ptr<PlayerData> latestData;
        /// The record last taken from, or prepared for, the cloud save; none at start.
        std::shared_ptr<PlayerData> cloudData;
        /// UTC start of the current play-time interval. Left unset (zero), it is taken from the
        /// clock when the class is first used.
        DateTime gameStartTime{};
        /// The last connectivity probe, or none.
        std::shared_ptr<HttpRequest> probeSite;
        /// The page the probe fetches.
        std::string probePage = defaultProbePage;
        /// What sends the probe; a libcurl client is made on first use when none is set.
        std::shared_ptr<HttpClient> httpClient;
        /// What was logged when the save file could not be opened at the last load (no permission,
        /// a failing disk), or empty. Such a file is not damaged, so it is left as it is: saves do
        /// not overwrite it.
        std::string keptFileProblem;
        /// The error of the last failed save, or empty after a save that succeeded; the same error
        /// again is not logged again.
        std::string lastSaveProblem;
    };
    static Statics statics;

    /// Applies one change to the held record (holding a fresh one, unchanged, if none is held),
    /// asks the cloud save to mirror it and hands the encoded record to the engine's save writer,
    /// which rewrites the save file off the game thread. A failed write is logged once, at the
    /// start of a later frame or at Flush, and leaves the previous file as it was.
    static void SavePlayer(PlayerData::DataType type, int i = 0);
    /// Waits until the saves handed over so far are on disk and logs what failed. Loads flush
    /// first, and so does the engine before it goes.
    static void Flush();
    /// Reads the save file into a new held record, at the game's array lengths, and applies it
    /// (LoadData). No file or an empty one gives a fresh record; a damaged one is moved aside
    /// with a warning and a fresh record is held; one the system will not open is kept (see
    /// keptFileProblem) and a fresh record is held. A record is held after every call.
    static void LoadPlayer(PlayerData::DataType type);
    /// A GET of the probe page with a 5 s time-out, kept as probeSite; not sent yet.
    static std::shared_ptr<HttpRequest> wwwProbe();
    /// Sends a new probe and waits until it is done; the outcome is not used.
    static Routine CheckInternet();

    /// A free name beside the save file for keeping `what` aside:
    /// "sp.mrtumnil.<what>-20260101T120000Z", with "-2", "-3", ... when that name is taken, so
    /// nothing kept earlier is replaced.
    [[nodiscard]] static std::filesystem::path AsidePath(const std::string& what);
    /// The data folder followed by "/sp.mrtumnil".
    [[nodiscard]] static std::string SavePath();
    /// The running engine's UTC clock.
    [[nodiscard]] static DateTime nowUtc();

private:
    static void firstUse();
    static void keepUnopenedFile(const std::string& path, const std::string& reason);
    static void report(const WriteOutcome& outcome, const std::string& path);
};

inline SaveLoadManager::Statics SaveLoadManager::statics;

}  // namespace dv
