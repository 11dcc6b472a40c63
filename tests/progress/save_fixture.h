#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "progress/save_load_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {

/// A fresh program and its empty data folder, `folder`.
class SaveTest : public EngineTest {
protected:
    [[nodiscard]] std::filesystem::path savePath() const { return folder / "sp.mrtumnil"; }
    /// The save file's bytes once the saves handed to the writer so far are on disk.
    [[nodiscard]] std::vector<std::uint8_t> saveBytes() const {
        SaveLoadManager::Flush();
        return bytesOf(savePath());
    }
    void writeSave(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    /// Everything in the data folder but the save itself.
    [[nodiscard]] std::vector<std::filesystem::path> otherFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path() != savePath())
                files.push_back(entry.path());
        }
        return files;
    }

    static std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const std::filesystem::path folder = dataFolderPath();
};

}  // namespace dv::test
