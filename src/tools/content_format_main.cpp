// dirivodiv-format: formats the content's JSON files in place, or with --check names each file
// that is not formatted and exits 1. Nothing is written while any file cannot be read.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "content/content_formatter.h"
#include "platform/atomic_write.h"
#include "platform/data_folder.h"

// Exits with 2 for bad arguments, with 1 for a read error, a failed write or, under --check, an
// unformatted file, and with 0 otherwise.
int main(int argc, char** argv) {
    bool check = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A second --check fails this test and, starting with a dash, falls into the usage branch,
        // as does a second folder.
        if (arg == "--check" && !check) {
            check = true;
        } else if (arg.starts_with("-") || !root.empty()) {
            std::cerr << "usage: dirivodiv-format [--check] [CONTENT-DIR]\n";
            return 2;
        } else {
            root = arg;
        }
    }
    if (root.empty())
        root = "content";
    const dv::ContentFormatter::Result result = dv::ContentFormatter::formatAll(root);
    for (const std::string& error : result.errors)
        std::cerr << "dirivodiv-format: " << error << "\n";
    if (!result.errors.empty())
        return 1;
    int changed = 0;
    for (const auto& [path, text] : result.files) {
        std::string problem;
        // A file already equal to its formatted text is skipped, so it is neither rewritten nor
        // counted.
        if (dv::readTextFile(path, problem) == text)
            continue;
        ++changed;
        if (check) {
            std::cout << path.string() << ": not formatted\n";
            continue;
        }
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        // A failed write stops the run; files replaced earlier in the loop stay formatted.
        if (const dv::WriteOutcome out = dv::writeFileAtomically(path, bytes); !out.replaced) {
            std::cerr << "dirivodiv-format: " << out.error << "\n";
            return 1;
        }
    }
    if (!check)
        std::cout << "formatted " << changed << " of " << result.files.size() << " files\n";
    // Reads as (check && changed) ? 1 : 0, so a formatting run that changed files still exits with
    // 0.
    return check && changed ? 1 : 0;
}
