/*
 * Times the NRBF writer and reader on one record built in memory, so no file access enters the
 * figures. Both benchmarks prepare their input once before the timed loop: one keeps the record
 * itself, the other the bytes that the writer makes of it, so the read figure depends on the
 * writer's output.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"

namespace {

using namespace dv::nrbf;

// The save record's shape, mid-game: eight members, four flag arrays.
Class playerRecord() {
    std::vector<bool> stamps(20);
    stamps[1] = stamps[4] = true;
    return Class{"PlayerData",
                 "Dirivodiv, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                 {{"collectedStamps", stamps},
                  {"tutorial", std::vector<bool>{true, true, false, false, false}},
                  {"gameCompleted", false},
                  {"puzzleStage", std::int32_t{7}},
                  {"language", std::int32_t{1}},
                  {"playTime", TimeSpan{50'256'780'000}},
                  {"foundMrTumnilAchievement", std::vector<bool>(30)},
                  {"stampAchievement", std::vector<bool>(30, true)}}};
}

void BM_NrbfWritePlayerRecord(benchmark::State& state) {
    const Class record = playerRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(record));
    }
}
BENCHMARK(BM_NrbfWritePlayerRecord);

void BM_NrbfReadPlayerRecord(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = write(playerRecord());
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(bytes));
    }
    // Iterations times the size of one encoded record gives the total bytes parsed, from which the
    // library reports throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfReadPlayerRecord);

}  // namespace
