#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace dv::test {

/// What a run of a command printed (stdout and stderr together) and its exit code.
struct CommandRun {
    int exitCode;
    std::string out;
};

/// Runs `command` through the shell, its standard error folded into its output.
inline CommandRun runCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

/// Runs the game binary with `args`.
inline CommandRun runGame(const std::string& args) {
    return runCommand(std::string(DV_BINARY) + " " + args);
}

/// One headless run of the game binary with the script `file` on the data folder `data`; returns
/// the state dump it wrote, named after `name`. The run must end well and log no warning or error.
inline nlohmann::json playHeadlessFile(const std::filesystem::path& file,
                                       const std::filesystem::path& data, const std::string& name) {
    const auto dump = data.parent_path() / (name + ".dump.json");
    const CommandRun run = runGame("--headless --script " + file.string() + " --data-dir " +
                                   data.string() + " --dump-state " + dump.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("warning:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

/// One headless run with a script from tests/playthrough/ on the data folder `data`.
inline nlohmann::json playHeadless(const std::string& script, const std::filesystem::path& data) {
    return playHeadlessFile(DV_SOURCE_DIR "/tests/playthrough/" + script, data, script);
}

/// Writes scripts from tests/playthrough/ one after another into `file` (the whole chain, then
/// the end of the game), so a playthrough shares the steps of another.
inline void joinScripts(std::initializer_list<std::string> scripts,
                        const std::filesystem::path& file) {
    std::ofstream joined(file);
    for (const std::string& script : scripts) {
        std::ifstream part(DV_SOURCE_DIR "/tests/playthrough/" + script);
        joined << part.rdbuf() << "\n";
    }
}

/// One headless run of scripts from tests/playthrough/ played one after another.
inline nlohmann::json playHeadlessScripts(std::initializer_list<std::string> scripts,
                                          const std::filesystem::path& data) {
    std::string name;
    for (const std::string& script : scripts)
        name += (name.empty() ? "" : "+") + script;
    const auto joined = data.parent_path() / (name + ".script");
    joinScripts(scripts, joined);
    return playHeadlessFile(joined, data, name);
}

/// A playthrough with a folder of its own (for its data folders and dumps), removed afterwards.
class PlaythroughTest : public ::testing::Test {
protected:
    TempFolder folder_{"playthrough"};
    std::filesystem::path dir = folder_.path();
};

/// The numbers of the stamps a dump's progress record has earned.
inline std::vector<int> earnedStamps(const nlohmann::json& dump) {
    std::vector<int> earned;
    const auto& flags = dump["playerData"]["collectedStamps"];
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i].get<bool>())
            earned.push_back(static_cast<int>(i));
    return earned;
}

}  // namespace dv::test
