/*
 * Gives HookRecorder its callable entries, registers it as a component, and holds the journal as a
 * static created on first use.
 */
#include "platform/hook_recorder.h"

namespace dv::test {

void HookRecorder::describe(TypeBuilder<HookRecorder>& t) {
    t.entry("Ping", &HookRecorder::Ping).entry("Say", &HookRecorder::Say);
}

std::vector<std::string>& HookRecorder::journal() {
    static std::vector<std::string> lines;
    return lines;
}

DV_REGISTER_COMPONENT(HookRecorder);

}  // namespace dv::test
