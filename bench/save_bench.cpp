#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "flow/program_statics.h"
#include "platform/engine.h"
#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"

namespace dv {
namespace {

// Mid-game progress: some stamps, tutorials and finds.
PlayerData midGame() {
    PlayerData data;
    for (std::size_t i : {1u, 4u, 6u})
        data.collectedStamps.set(i);
    data.tutorial.set(0);
    data.tutorial.set(2);
    data.puzzleStage = 7;
    data.language = 1;
    data.playTime.ticks = 50'256'780'000;
    data.foundMrTumnilAchievement.set(3);
    data.stampAchievement.set(4);
    return data;
}

void BM_PlayerDataEncode(benchmark::State& state) {
    const PlayerData data = midGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerDataCodec::encode(data));
}
BENCHMARK(BM_PlayerDataEncode);

void BM_PlayerDataDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(midGame());
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerDataCodec::decode(bytes, error));
}
BENCHMARK(BM_PlayerDataDecode);

// One save as the game makes it, on the game thread: apply, encode and hand the bytes to the
// writer (the disk work goes on meanwhile on the writer's thread, coalescing what comes faster).
// With the argument 1, every save also waits until it is on disk: the whole cost of a save.
void BM_SavePlayer(benchmark::State& state) {
    const bool flushEach = state.range(0) != 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "dv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        Engine engine;
        engine.setDataFolder(DataFolder(pattern));
        ProgramStatics::reset();
        SaveLoadManager::statics.latestData = std::make_shared<PlayerData>(midGame());
        int stage = 0;
        for (auto _ : state) {
            SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, ++stage % 30);
            if (flushEach)
                SaveLoadManager::Flush();
        }
        SaveLoadManager::Flush();
        ProgramStatics::reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_SavePlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dv
