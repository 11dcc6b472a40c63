#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "content/content_library.h"
#include "platform/engine.h"

namespace dv {

/// Builds scenes from `<content>/scenes/<name>.json`. A scene with an unknown component, field
/// or enumeration member, a bad value or a reference that does not resolve is refused whole,
/// with a message naming the file, node and field of each fault. A sound that cannot be read is
/// only a warning, given once: the game plays on without it.
class SceneLoader final : public SceneSource {
public:
    explicit SceneLoader(std::filesystem::path contentRoot) : library_(std::move(contentRoot)) {}

    std::string build(const std::string& name, Engine& engine, Scene& staging) override;
    /// Builds from JSON text (for tests); `file` names it in messages.
    std::string buildFromText(const std::string& text, const std::string& file, Engine& engine,
                              Scene& staging);

    [[nodiscard]] ContentLibrary& library() { return library_; }

private:
    ContentLibrary library_;
    std::set<std::string> reportedClips_;
};

}  // namespace dv
