/*
 * Answers the game's questions about the application and machine around it, and hands URLs to the
 * desktop through a child process that the caller does not wait for.
 */
#include "platform/app_services.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <thread>

#include "platform/debug_log.h"

extern char** environ;

namespace dv {

std::string AppServices::version() const {
    return DV_VERSION;
}

std::string AppServices::deviceModel() const {
    utsname u{};
    if (uname(&u) != 0)
        return "unknown";
    // Gives the system and machine names, for example "Linux x86_64".
    return std::string(u.sysname) + " " + u.machine;
}

void AppServices::openUrl(const std::string& url) {
    if (!spawnDetached("xdg-open", {url}))
        logWarning("Cannot open " + url + ": xdg-open failed");
}

bool spawnDetached(const std::string& program, const std::vector<std::string>& args) {
    // The pointers borrow from `program` and `args`, and the list must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reap the opener when it ends so it leaves no zombie, without holding up the frame.
    std::thread([pid] {
        // The exit status is dropped, so a true result means only that the program started.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace dv
