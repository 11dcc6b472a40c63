// libFuzzer target for the content loader: any text comes back as a staged scene or a message,
// never a crash. An input it finds failing becomes a case in tests/content/scene_loader_test.cpp.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bundled content, so includes, sprites and controllers resolve as in the game.
    static dv::SceneLoader loader(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                  "content");
    const std::string text(reinterpret_cast<const char*>(data), size);
    dv::Engine engine;
    dv::Scene staging;
    const std::string error = loader.buildFromText(text, "fuzz.json", engine, staging);
    if (!error.empty() && !error.starts_with("fuzz.json: "))
        __builtin_trap();
    return 0;
}
