/*
 * Keeps the player's progress in memory as one shared PlayerData and moves it to and from the save
 * file. Saving updates that record, asks the cloud to save and hands the encoded bytes to the
 * engine's save writer, whose outcome comes back through `report`. Loading flushes that writer
 * first, then either installs the decoded record or starts a fresh one. Two remembered problem
 * texts link these paths: one stops saves from replacing a file that could not be opened, the
 * other keeps a repeated write failure from being logged again. A separate routine sends a web
 * request to probe the connection.
 */
#include "progress/save_load_manager.h"

#include <cstdio>
#include <filesystem>

#include "platform/atomic_write.h"
#include "platform/curl_http_client.h"
#include "platform/data_folder.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "progress/google_play_cloud_save.h"
#include "progress/player_data_codec.h"

namespace dv {

namespace {

// Keeps what the player had: the file is renamed, never deleted.
void setAside(const std::filesystem::path& path, const std::string& problem) {
    const std::filesystem::path aside = SaveLoadManager::AsidePath("unreadable");
    std::error_code ec;
    // The error_code form reports a failed rename instead of throwing, so loading goes on either
    // way.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        logError("The save file " + path.string() + " cannot be read (" + problem +
                 ") nor moved aside (" + ec.message() + "); playing on with new progress");
        return;
    }
    logWarning("The save file " + path.string() + " cannot be read (" + problem +
               "); it was moved to " + aside.string() + " and play goes on with new progress");
}

}  // namespace

void SaveLoadManager::firstUse() {
    // Zero ticks stand for "not set yet", so later calls keep the first time.
    if (statics.gameStartTime.ticks == 0)
        statics.gameStartTime = nowUtc();
}

DateTime SaveLoadManager::nowUtc() {
    return Engine::current().clock().nowUtc();
}

std::filesystem::path SaveLoadManager::AsidePath(const std::string& what) {
    const DateTime utc = nowUtc();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", utc.year(), utc.month(),
                  utc.day(), utc.hour(), utc.minute(), utc.second());
    const std::string base = SavePath() + "." + what + "-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    // The stamp counts whole seconds, so two files set aside within the same second would share a
    // name. The second gets "-2" at the end, the third "-3". If the existence check itself fails,
    // it yields false and the loop ends.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string SaveLoadManager::SavePath() {
    return Engine::current().dataFolder().root().string() + "/sp.mrtumnil";
}

void SaveLoadManager::SavePlayer(PlayerData::DataType type, int i) {
    firstUse();
    if (statics.latestData) {
        statics.latestData->SaveData(type, i);
        // The cloud keeps the copy with the longest play time, so every save counts it, not
        // only the rare save of everything.
        if (type != PlayerData::DataType::All && type != PlayerData::DataType::PlayTime)
            statics.latestData->SaveData(PlayerData::DataType::PlayTime);
    } else {
        logInfo("New player data " + dataTypeName(type));
        statics.latestData = std::make_shared<PlayerData>();
    }
    if (GooglePlayCloudSave* cloud = GooglePlayCloudSave::Instance())
        cloud->SaveToCloud();
    // A file that could not be opened is being kept, so nothing may be written over it. The cloud
    // request above has been made by then.
    if (!statics.keptFileProblem.empty())
        return;
    Engine& engine = Engine::current();
    std::string path = SavePath();
    // The record is encoded before the call, so later changes to it do not affect this write. The
    // callback holds its own copy of the path and stays valid however late the outcome arrives.
    engine.saveWriter().write(engine.dataFolder().files(), path,
                              PlayerDataCodec::encode(*statics.latestData),
                              [path](const WriteOutcome& outcome) { report(outcome, path); });
}

void SaveLoadManager::Flush() {
    Engine::current().saveWriter().flush();
}

void SaveLoadManager::report(const WriteOutcome& outcome, const std::string& path) {
    if (outcome.error.empty()) {
        if (!statics.lastSaveProblem.empty())
            logInfo("Progress saved again to " + path);
        statics.lastSaveProblem.clear();
        return;
    }
    // The same problem is logged once, not at every save: three failures with one text followed by
    // a success give one message and then "Progress saved again".
    if (outcome.error == statics.lastSaveProblem)
        return;
    statics.lastSaveProblem = outcome.error;
    // An error with `replaced` set means that the new file is in place, hence a warning rather
    // than an error.
    if (outcome.replaced) {
        logWarning("Progress saved, but a power cut now could undo it: " + outcome.error);
        return;
    }
    std::error_code ec;
    logError(std::filesystem::exists(path, ec)
                 ? "Progress not saved, the previous save file stays: " + outcome.error
                 : "Progress not saved, and there is no earlier save file: " + outcome.error);
}

void SaveLoadManager::keepUnopenedFile(const std::string& path, const std::string& reason) {
    // Play needs a record even when the file stays closed, so this is set before the early return
    // for a problem already logged.
    statics.latestData = std::make_shared<PlayerData>();
    const std::string problem = "The save file " + path + " cannot be opened (" + reason +
                                "); it is not damaged, so it stays as it is and is not "
                                "overwritten: play goes on with new progress that is not saved";
    if (problem == statics.keptFileProblem)
        return;
    // From here on `SavePlayer` skips the disk, until a later load finds the file missing or gets
    // past opening it.
    statics.keptFileProblem = problem;
    logError(problem);
}

void SaveLoadManager::LoadPlayer(PlayerData::DataType type) {
    firstUse();
    // Saves still waiting must reach the disk first, or the load could bring back older progress.
    Flush();
    const std::string path = SavePath();
    std::vector<std::uint8_t> bytes;
    const std::error_code ec =
        Engine::current().dataFolder().files().read(path, bytes, PlayerDataCodec::maxFileBytes);
    std::string problem;
    if (ec == std::errc::no_such_file_or_directory) {
        statics.keptFileProblem.clear();
        statics.latestData = std::make_shared<PlayerData>();
        logInfo("Loaded");
        return;
    }
    // A folder or an oversized file can never be loaded, so both skip decoding and are moved aside
    // below. Other errors, such as a denied permission, say nothing about the content, so the file
    // is left in place.
    if (ec == std::errc::is_a_directory) {
        problem = path + " is a folder, not a file";
    } else if (ec == std::errc::file_too_large) {
        problem = path + " holds more than a save can be (over " +
                  std::to_string(PlayerDataCodec::maxFileBytes) + " bytes)";
    } else if (ec) {
        keepUnopenedFile(path, ec.message());
        return;
    }
    statics.keptFileProblem.clear();
    // An empty file holds nothing worth keeping, so it is not moved aside.
    if (!ec && bytes.empty()) {
        statics.latestData = std::make_shared<PlayerData>();
        return;
    }
    std::optional<PlayerData> data;
    if (!ec)
        data = PlayerDataCodec::decode(bytes, problem);
    if (!data) {
        // Moved before play goes on, since the next save writes to this same path.
        setAside(path, problem);
        statics.latestData = std::make_shared<PlayerData>();
        return;
    }
    data->growToGameLengths();
    statics.latestData = std::make_shared<PlayerData>(std::move(*data));
    statics.latestData->LoadData(type);
}

std::shared_ptr<HttpRequest> SaveLoadManager::wwwProbe() {
    firstUse();
    auto request = std::make_shared<HttpRequest>(statics.probePage);
    request->timeout = probeTimeout;
    // The request is shared with the statics, where its result can be looked up after the routine
    // has ended.
    statics.probeSite = request;
    return request;
}

Routine SaveLoadManager::CheckInternet() {
    const std::shared_ptr<HttpRequest> request = wwwProbe();
    // Created on first use and then kept; a client that was set beforehand is used instead.
    if (!statics.httpClient)
        statics.httpClient = std::make_shared<CurlHttpClient>();
    statics.httpClient->send(request);
    // Checks once per frame and ends when the request is done, whether it succeeded or not. The
    // local pointer keeps the request alive between frames even if another probe replaces the
    // shared one.
    while (!request->isDone())
        co_await NextFrame{};
}

}  // namespace dv
