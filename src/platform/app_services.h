#pragma once

#include <string>
#include <vector>

namespace dv {

/// What the game asks of the application around it.
class AppServices {
public:
    virtual ~AppServices() = default;
    [[nodiscard]] virtual std::string version() const;
    [[nodiscard]] virtual std::string deviceModel() const;
    /// Never true here: there is no authoring editor around the game.
    [[nodiscard]] virtual bool isEditor() const { return false; }
    virtual void openUrl(const std::string& url);
};

/// Records opened URLs instead of opening them; for tests and headless runs.
class RecordingAppServices final : public AppServices {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

/// Starts `program` with `args` without a shell, not waiting for it. Returns false on failure.
bool spawnDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace dv
