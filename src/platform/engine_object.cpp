/*
 * Gives engine objects their ids from an atomic counter starting at 1.
 */
#include "platform/engine_object.h"

#include <atomic>

namespace dv {

namespace {
std::atomic<std::int32_t> nextInstanceId{1};
}

EngineObject::EngineObject() : instanceId_(nextInstanceId++) {}

}  // namespace dv
