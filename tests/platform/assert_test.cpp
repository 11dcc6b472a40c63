/*
 * In builds that define DV_CHECKED, using a Ref whose object was destroyed, or one that was never
 * set, must end the program with a message.
 */
#include "platform/assert.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace dv {
namespace {

#ifdef DV_CHECKED
TEST(AssertDeathTest, AMissingObjectStopsTheProgramWithAMessageInCheckedBuilds) {
    Engine engine;
    Ref<SceneNode> gone(engine.createNode("Gone"));
    engine.destroy(gone.get());
    EXPECT_DEATH((void)gone->name, "used a reference whose object is missing");
    EXPECT_DEATH((void)*Ref<SceneNode>(), "used a reference whose object is missing");
}
#endif

}  // namespace
}  // namespace dv
