#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dv {

/// dirivodiv-save: reads, writes and checks save files for players and authors.
///   decode FILE                 the record as JSON
///   encode JSON-FILE OUT-FILE   a save file from such JSON (written whole or not at all)
///   check FILE                  exit 0 for a readable save, 1 with the reason otherwise
/// Usage errors exit with 2.
class SaveTool {
public:
    SaveTool() = delete;

    static constexpr int ok = 0;
    static constexpr int badInput = 1;
    static constexpr int badUsage = 2;

    /// `args` without the program name; returns the exit code.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace dv
