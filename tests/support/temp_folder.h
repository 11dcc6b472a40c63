#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace dv::test {

/// A new empty folder under the system's temporary folder, named after `label`, removed with all
/// it holds when the object goes. Every object has a folder of its own, also across test
/// processes running at the same time.
class TempFolder {
public:
    explicit TempFolder(const std::string& label) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("dirivodiv-" + label + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder like " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace dv::test
