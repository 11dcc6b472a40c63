#include "progress/save_load_manager.h"

#include <cstdio>
#include <filesystem>

#include "platform/curl_http_client.h"
#include "platform/data_folder.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "progress/google_play_cloud_save.h"
#include "progress/player_data_codec.h"

namespace dv {

namespace {

// "sp.mrtumnil.unreadable-20260101T120000Z", with "-2", "-3", ... when that name is taken, so
// an earlier unreadable file is never replaced.
std::filesystem::path asideName(const std::filesystem::path& path, DateTime utc) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", utc.year(), utc.month(),
                  utc.day(), utc.hour(), utc.minute(), utc.second());
    const std::string base = path.string() + ".unreadable-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Keeps what the player had: the file is renamed, never deleted.
void setAside(const std::filesystem::path& path, const std::string& problem) {
    const std::filesystem::path aside = asideName(path, SaveLoadManager::nowUtc());
    std::error_code ec;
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
    if (gameStartTime.ticks == 0)
        gameStartTime = nowUtc();
}

DateTime SaveLoadManager::nowUtc() {
    return Engine::current().clock().nowUtc();
}

std::string SaveLoadManager::SavePath() {
    return Engine::current().dataFolder().root().string() + "/sp.mrtumnil";
}

void SaveLoadManager::SavePlayer(PlayerData::DataType type, int i) {
    firstUse();
    if (latestData) {
        latestData->SaveData(type, i);
    } else {
        logInfo("New player data " + dataTypeName(type));
        latestData = std::make_shared<PlayerData>();
    }
    if (GooglePlayCloudSave* cloud = GooglePlayCloudSave::Instance())
        cloud->SaveToCloud();
    const std::string problem =
        writeFileAtomically(SavePath(), PlayerDataCodec::encode(*latestData));
    if (!problem.empty())
        logError("Progress not saved, the previous save file stays: " + problem);
}

void SaveLoadManager::LoadPlayer(PlayerData::DataType type) {
    firstUse();
    const std::filesystem::path path = SavePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        latestData = std::make_shared<PlayerData>();
        logInfo("Loaded");
        return;
    }
    std::string problem;
    const auto bytes = PlayerDataCodec::readFile(path, problem);
    if (bytes && bytes->empty()) {
        latestData = std::make_shared<PlayerData>();
        return;
    }
    std::optional<PlayerData> data;
    if (bytes)
        data = PlayerDataCodec::decode(*bytes, problem);
    if (!data) {
        setAside(path, problem);
        latestData = std::make_shared<PlayerData>();
        return;
    }
    latestData = std::make_shared<PlayerData>(std::move(*data));
    latestData->LoadData(type);
}

std::shared_ptr<HttpRequest> SaveLoadManager::wwwProbe() {
    firstUse();
    auto request = std::make_shared<HttpRequest>(probePage);
    request->timeout = probeTimeout;
    probeSite = request;
    return request;
}

Routine SaveLoadManager::CheckInternet() {
    const std::shared_ptr<HttpRequest> request = wwwProbe();
    if (!httpClient)
        httpClient = std::make_shared<CurlHttpClient>();
    httpClient->send(request);
    while (!request->isDone())
        co_await NextFrame{};
}

}  // namespace dv
