#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace dv::test {

/// One headless run of the game binary with a script from tests/playthrough/ on the data folder
/// `data`; returns the state dump it wrote. The run must end well and log no warning or error.
inline nlohmann::json playHeadless(const std::string& script, const std::filesystem::path& data) {
    const auto dump = data.parent_path() / (script + ".dump.json");
    const std::string command = std::string(DV_BINARY) + " --headless --script " +
                                DV_SOURCE_DIR "/tests/playthrough/" + script + " --data-dir " +
                                data.string() + " --dump-state " + dump.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out.find("warning:"), std::string::npos) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace dv::test
