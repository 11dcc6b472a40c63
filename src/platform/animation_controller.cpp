/*
 * Plays a controller's state machine on a node: parameters steer the transitions between states,
 * and the current state's tracks are written to the node and the nodes they name. Each call of
 * advance takes up a waiting play request, moves time on, fires the events it passed, looks for a
 * transition and then writes the tracks. Time is kept normalized, 1 being one full pass of a
 * state, and it keeps growing past 1. The parameter values lie in `values_` in the order of the
 * controller's parameters, so one index serves both.
 */
#include "platform/animation_controller.h"

#include <cmath>

#include "platform/debug_log.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

void AnimationController::describe(TypeBuilder<AnimationController>& t) {
    t.field("controller", &AnimationController::controller)
        .field("speed", &AnimationController::speed);
}
DV_REGISTER_COMPONENT(AnimationController);

namespace {
// Lets parameters() return a reference even without a controller.
const std::vector<AnimParam> noParams;

// Normalized time gained per second: a state of length 2 at speed 1 gains 0.5. The length must not
// be 0.
float stateSpeedFactor(const AnimState& s) {
    return s.speed / s.length;
}
}  // namespace

// Goes back to the default state and parameter defaults and writes the first pose at once, without
// firing events. A play request still waiting is kept and takes effect at the next advance.
void AnimationController::rewind() {
    if (!controller)
        return;
    state_ = controller->defaultState;
    normalized_ = 0;
    transition_.reset();
    values_.clear();
    for (const auto& p : controller->params)
        values_.push_back(p.defaultValue);
    applyTracks();
}

void AnimationController::ensureValues() {
    // Parameters may be set before the node was ever shown.
    if (controller && values_.size() != controller->params.size()) {
        // A differing count means the values were never filled or belong to another set of
        // parameters, so all of them start again from the defaults.
        values_.clear();
        for (const auto& p : controller->params)
            values_.push_back(p.defaultValue);
    }
}

// Gives nullptr only without a controller; `state_` must be a valid index into its states. During
// a timed transition this is still the state being left.
const AnimState* AnimationController::current() const {
    if (!controller)
        return nullptr;
    return &controller->states[static_cast<std::size_t>(state_)];
}

// Fills the values first, so an index returned here can be used on `values_` straight away. An
// unknown name gives -1 and a warning in which `use` tells what was attempted; the callers then
// leave the values alone.
int AnimationController::param(const std::string& name, const char* use) {
    ensureValues();
    const int i = controller ? controller->paramIndex(name) : -1;
    if (i < 0) {
        logWarning("Animator on " + node().name + ": parameter \"" + name + "\" does not exist (" +
                   use + ")");
    }
    return i;
}

// Only queues the state, so the change comes at the next advance and a later call before then
// replaces this one. That also lets an event receiver call it without changing the state in the
// middle of a step. A normalizedTime of 0.5 starts halfway through; an unknown state leaves
// everything as it was.
void AnimationController::play(const std::string& state, float normalizedTime) {
    const int i = controller ? controller->stateIndex(state) : -1;
    if (i < 0) {
        logWarning("Animator on " + node().name + ": state \"" + state + "\" does not exist");
        return;
    }
    pending_ = {i, normalizedTime};
    playing_ = true;
}

// The trigger stays set over any number of frames until a transition that tests it is taken, or
// until it is reset or the values go back to their defaults.
void AnimationController::setTrigger(const std::string& name) {
    if (int i = param(name, "set trigger"); i >= 0)
        values_[static_cast<std::size_t>(i)] = 1;
}
void AnimationController::resetTrigger(const std::string& name) {
    if (int i = param(name, "reset trigger"); i >= 0)
        values_[static_cast<std::size_t>(i)] = 0;
}
void AnimationController::setBool(const std::string& name, bool value) {
    if (int i = param(name, "set bool"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
void AnimationController::setFloat(const std::string& name, float value) {
    if (int i = param(name, "set float"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value;
}
// Values of every type share one float array, so whole numbers are exact only up to 16777216.
void AnimationController::setInteger(const std::string& name, int value) {
    if (int i = param(name, "set int"); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
bool AnimationController::getBool(const std::string& name) {
    const int i = param(name, "get bool");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}
float AnimationController::getFloat(const std::string& name) {
    const int i = param(name, "get float");
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0;
}

const std::vector<AnimParam>& AnimationController::parameters() const {
    return controller ? controller->params : noParams;
}

bool AnimationController::hasState(const std::string& state) const {
    return controller && controller->stateIndex(state) >= 0;
}

bool AnimationController::isCurrentState(const std::string& state) const {
    const AnimState* s = current();
    return s && s->name == state;
}

std::string AnimationController::currentStateName() const {
    const AnimState* s = current();
    return s ? s->name : std::string();
}

float AnimationController::currentLength() const {
    const AnimState* s = current();
    return s ? s->length : 0;
}

float AnimationController::currentSpeed() const {
    const AnimState* s = current();
    return s ? s->speed : 0;
}

// Gives 0 when no transition runs; 0.1 seconds into one of 0.4 gives 0.25.
float AnimationController::transitionNormalizedTime() const {
    if (!transition_)
        return 0;
    return transition_->duration > 0 ? clamp01(transition_->elapsed / transition_->duration) : 1;
}

// The exit time and all conditions must hold; a transition with neither is taken at once. The time
// is not wrapped for loops, so an exit time of 0.9 holds at 0.9 and also at 1.2 in the second
// pass.
bool AnimationController::conditionsHold(const AnimTransition& t) const {
    if (t.exitTime && normalized_ < *t.exitTime)
        return false;
    for (const auto& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.param)];
        bool ok = false;
        switch (c.mode) {
            case AnimCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void AnimationController::takeTransitions() {
    // Transitions from any state are looked at first, then those of the current state.
    for (int pass = 0; pass < 2 && !transition_; ++pass) {
        for (const auto& t : controller->transitions) {
            // A negative `from` marks a transition from any state. Within a pass the first match
            // in list order wins.
            const bool fromHere = pass == 0 ? t.from < 0 : t.from == state_;
            if (!fromHere || !conditionsHold(t))
                continue;
            // Only the triggers of the transition taken are used up; those that other transitions
            // wait for stay set.
            for (const auto& c : t.conditions) {
                if (controller->params[static_cast<std::size_t>(c.param)].type ==
                    AnimParamType::Trigger)
                    values_[static_cast<std::size_t>(c.param)] = 0;
            }
            // With a duration the old state stays current until advance completes the transition;
            // without one the switch is immediate and starts at 0.
            if (t.duration > 0) {
                transition_ = RunningTransition{t.to, 0, t.duration, 0};
            } else {
                state_ = t.to;
                normalized_ = 0;
            }
            return;
        }
    }
}

// Because the end is left out and the next step begins there, an event on the boundary fires once.
// For example, an event at 0.5 in a looping state of length 2 has its moment at 0.25; going from
// 0.9 to 1.3, k starts at 1 and it fires at 1.25. A long step over several passes of a loop fires
// it once for each.
void AnimationController::fireEvents(const AnimState& state, float from, float to) {
    for (const auto& e : state.events) {
        const float at = e.time / state.length;
        // Fires once per play whose event moment lies in [from, to).
        for (float k = std::max(std::ceil(from - at), 0.0f); k + at < to; ++k) {
            // A state that does not loop has only its first pass, though its time runs on.
            if (!state.loop && k > 0)
                break;
            bool received = false;
            // A copy: a receiver may add components to this node.
            const auto components = node().components();
            for (const auto& c : components) {
                // An earlier receiver of the same event may have destroyed this component.
                if (c->isDestroyed())
                    continue;
                const EntryPoint* entry = c->type().entry(e.call);
                if (!entry)
                    continue;
                // Set before the argument is bound, so the warning below is only about a missing
                // entry point, not about an argument that could not be bound.
                received = true;
                NullResolver resolver;
                if (auto call = entry->bind(e.arg, resolver))
                    (*call)(*c);
            }
            if (!received) {
                logWarning("Animation event \"" + e.call + "\" of state \"" + state.name +
                           "\" on " + node().name + " has no receiver");
            }
        }
    }
}

void AnimationController::applyTracks() {
    const AnimState* s = current();
    if (!s || s->tracks.empty())
        return;
    // A loop uses only the fraction, so 2.25 shows the pose at 0.25; other states hold their last
    // pose once past 1.
    const float played = s->loop ? normalized_ - std::floor(normalized_) : clamp01(normalized_);
    const float seconds = played * s->length;
    for (const auto& track : s->tracks) {
        // An empty target means this node; a track whose target is not found is skipped silently.
        SceneNode* target = track.target.empty() ? &node() : node().find(track.target);
        if (!target)
            continue;
        const float v = track.sample(seconds);
        const std::string& p = track.property;
        if (p == "x")
            target->localPosition.x = v;
        else if (p == "y")
            target->localPosition.y = v;
        else if (p == "scale")
            target->localScale = {v, v};
        else if (p == "scaleX")
            target->localScale.x = v;
        else if (p == "scaleY")
            target->localScale.y = v;
        else if (p == "rotation")
            target->localRotation = v;
        else if (p == "alpha") {
            if (auto* g = target->get<Graphic>())
                g->color.a = v;
        } else if (p == "fillAmount") {
            if (auto* img = target->get<Image>())
                img->fillAmount = v;
        }
    }
}

// Does nothing until play has been called or while there is no controller. The values are filled
// first because the conditions index them directly.
void AnimationController::advance(float dt) {
    if (!controller || !playing_)
        return;
    ensureValues();
    // Taken before time moves, so this step already counts for the new state; a running transition
    // is abandoned.
    if (pending_) {
        state_ = pending_->first;
        normalized_ = pending_->second;
        transition_.reset();
        pending_.reset();
    }
    const float step = dt * speed;
    // The old state keeps playing below and supplies the pose until the transition ends; there is
    // no blending of the two.
    if (transition_) {
        transition_->elapsed += step;
        const AnimState& target = controller->states[static_cast<std::size_t>(transition_->to)];
        // The target plays during the transition, so its events are due as it passes them.
        const float targetBefore = transition_->targetNormalized;
        transition_->targetNormalized += step * stateSpeedFactor(target);
        fireEvents(target, targetBefore, transition_->targetNormalized);
        if (transition_->elapsed >= transition_->duration) {
            // The target goes on from the time it has already played. With a duration of 0.25,
            // steps of 0.1 and a target of length 2 at speed 1, the third step ends the transition
            // at 0.15. Returning here keeps the new state from being moved twice in one step.
            state_ = transition_->to;
            normalized_ = transition_->targetNormalized;
            transition_.reset();
            applyTracks();
            return;
        }
    }
    const AnimState& s = *current();
    const float before = normalized_;
    normalized_ += step * stateSpeedFactor(s);
    fireEvents(s, before, normalized_);
    // A running transition cannot be interrupted by another, only by play or rewind.
    if (!transition_)
        takeTransitions();
    // Comes after the transitions so that an immediate switch shows the new state's first pose in
    // the same step.
    applyTracks();
}

}  // namespace dv
