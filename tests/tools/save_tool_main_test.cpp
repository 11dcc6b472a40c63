/*
 * Runs the built save tool as a child process and checks its exit codes and output; the test
 * exists only where DV_SAVE_TOOL is defined.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/nrbf/nrbf_fixture.h"

namespace dv::test {
namespace {

#ifdef DV_SAVE_TOOL
// Runs the built tool with `args` (no shell) and collects what it writes to both streams.
int runTool(const std::vector<std::string>& args, std::string& output) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::vector<std::string> all = {DV_SAVE_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, DV_SAVE_TOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // The parent's write end had to be closed first, or read would never see end of file. Draining
    // the pipe before waitpid keeps a child with much output from blocking on a full pipe.
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal gives -1, which no real exit code, 0 to 255, can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveToolMain, TheBuiltToolChecksDecodesAndExitsWithItsCodes) {
    const std::string fixture = nrbf::testing::fixturePath("mid_game", ".bin");
    std::string output;
    EXPECT_EQ(runTool({"check", fixture}, output), 0) << output;
    // runTool appends, so leftover text could satisfy the next search.
    output.clear();
    EXPECT_EQ(runTool({"decode", fixture}, output), 0) << output;
    EXPECT_NE(output.find("\"puzzleStage\": 7"), std::string::npos) << output;
    output.clear();
    // Here the file is readable but of the wrong format, giving 1; an unknown command gives 2.
    EXPECT_EQ(runTool({"check", DV_SOURCE_DIR "/CMakeLists.txt"}, output), 1);
    EXPECT_NE(output.find("not an MS-NRBF object"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(runTool({"frobnicate"}, output), 2);
}
#endif

}  // namespace
}  // namespace dv::test
