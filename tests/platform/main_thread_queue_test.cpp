/*
 * Checks when work handed to the engine's main-thread queue by another thread gets run. A worker
 * posts a closure, nothing runs until the next step, and then the closure runs on the stepping
 * thread ahead of the recorded frame hook. Work it posts in turn waits one step more.
 */
#include "platform/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

class MainThreadQueueTest : public EngineTest {};

TEST_F(MainThreadQueueTest, WorkPostedElsewhereRunsOnTheMainThreadBeforeTheFrameHooks) {
    HookRecorder::journal().clear();
    engine.setFixedStepLength(0);
    engine.createNode("A")->add<HookRecorder>();
    step();
    HookRecorder::journal().clear();
    std::thread::id ranOn;
    std::thread worker([&] {
        engine.mainThread().post([&] {
            ranOn = std::this_thread::get_id();
            HookRecorder::journal().push_back("posted");
            // Posted while draining: waits for the next frame.
            engine.mainThread().post([] { HookRecorder::journal().push_back("posted later"); });
        });
    });
    // Joining first guarantees the post is in the queue. The closure holds references to locals,
    // so it has to run before this test returns.
    worker.join();
    EXPECT_FALSE(engine.mainThread().empty());
    EXPECT_TRUE(HookRecorder::journal().empty()) << "nothing runs between frames";
    step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(HookRecorder::journal(), (std::vector<std::string>{"posted", "A frame"}));
    step();
    EXPECT_EQ(HookRecorder::journal(),
              (std::vector<std::string>{"posted", "A frame", "posted later", "A frame"}));
    EXPECT_TRUE(engine.mainThread().empty());
}

}  // namespace
}  // namespace dv::test
