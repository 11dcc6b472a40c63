// libFuzzer target for the headless script parser: any text gives events or one message that
// names the file and line, never both and never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto events = dv::parseScript(text, "fuzz.script", error);
    if (events.has_value() == !error.empty())
        __builtin_trap();
    if (!events && !error.starts_with("fuzz.script:"))
        __builtin_trap();
    int previousLine = 0;
    for (const auto& e : events.value_or(std::vector<dv::ScriptEvent>{})) {
        if (e.line <= previousLine || e.seconds < 0 || e.frames < 0)
            __builtin_trap();
        previousLine = e.line;
    }
    return 0;
}
