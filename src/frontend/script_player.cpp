/*
 * Plays script events into the engine's input. Each call applies events in order until a wait
 * moves resumeFrame_ past the current frame or the list runs out; next_ and resumeFrame_ carry the
 * place over to the next call, so frame numbers must not go backwards.
 */
#include "frontend/script_player.h"

#include <cmath>

namespace dv {

void ScriptPlayer::feed(Input& input, long frame, float dt, Vec2 canvasSize) {
    // Events with no wait between them all land in the same frame.
    while (next_ < events_.size() && frame >= resumeFrame_) {
        const ScriptEvent& e = events_[next_++];
        const Vec2 at{e.position.x, canvasSize.y - e.position.y};
        switch (e.kind) {
            case ScriptEvent::Kind::Wait:
                // Rounded to whole frames: "wait 1.5" met in frame 10 at 1/60 second resumes in
                // frame 100. A wait under half a frame rounds to 0, and the loop carries on at
                // once.
                resumeFrame_ = frame + static_cast<long>(std::llround(e.seconds / dt));
                break;
            case ScriptEvent::Kind::WaitFrames:
                resumeFrame_ = frame + e.frames;
                break;
            case ScriptEvent::Kind::Down:
                input.movePointer(at);
                input.setButton(0, true);
                break;
            case ScriptEvent::Kind::Move:
                input.movePointer(at);
                break;
            case ScriptEvent::Kind::Up:
                input.movePointer(at);
                input.setButton(0, false);
                break;
            case ScriptEvent::Kind::SecondDown:
                input.setButton(1, true);
                break;
            case ScriptEvent::Kind::SecondUp:
                input.setButton(1, false);
                break;
            case ScriptEvent::Kind::TouchBegin:
                input.beginTouch(e.touchId, at);
                break;
            case ScriptEvent::Kind::TouchMove:
                input.moveTouch(e.touchId, at);
                break;
            case ScriptEvent::Kind::TouchEnd:
                input.endTouch(e.touchId);
                break;
            case ScriptEvent::Kind::Key:
                input.pressKey(e.key);
                break;
        }
    }
}

}  // namespace dv
