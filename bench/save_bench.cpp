#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "flow/program_statics.h"
#include "platform/engine.h"
#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"

namespace dv {
namespace {

std::vector<std::uint8_t> fixture(const char* name) {
    const std::string path = std::string(DV_SOURCE_DIR "/tests/platform/nrbf/fixtures/") + name;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << path << "\n";
        std::abort();
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Mid-game progress as Mono's formatter wrote it (the fixture of the codec tests);
// bench/codec-vs-mono.sh times the formatter on the same record.
PlayerData midGame() {
    std::string error;
    std::optional<PlayerData> data = PlayerDataCodec::decode(fixture("mid_game.bin"), error);
    if (!data) {
        std::cerr << "mid_game.bin: " << error << "\n";
        std::abort();
    }
    return std::move(*data);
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

// The same members declared in another order: not the game's layout, so the general reader.
void BM_PlayerDataDecodeOtherLayout(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fixture("reordered.bin");
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerDataCodec::decode(bytes, error));
}
BENCHMARK(BM_PlayerDataDecodeOtherLayout);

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
