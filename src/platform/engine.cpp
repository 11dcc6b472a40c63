/*
 * Runs the game one frame at a time and owns the scene tree it runs on. A staged scene goes live
 * in makeLive, which registers its components with the passes and then runs their creation hooks;
 * from then on step() drives them. The passes and lists hold raw component pointers while nodes
 * are held by shared ownership, so destruction has two stages: destroy() marks objects at once,
 * and sweepDestroyed() clears the lists at the end of the frame before it lets the memory go.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/animation_controller.h"
#include "platform/assert.h"
#include "platform/canvas.h"
#include "platform/component_type.h"
#include "platform/graphic.h"
#include "platform/local_games_service.h"
#include "platform/ui_geometry.h"

namespace dv {

namespace {
// Set by the engine constructed last, and cleared by an engine's destructor only if it still
// points to that engine.
Engine* currentEngine = nullptr;

// A long frame (a stall, a breakpoint) runs at most this much fixed-step time, so the steps it
// owes do not make the next frames longer still; the time beyond the cap is dropped.
constexpr double maxFixedTimePerFrame = 1.0 / 3.0;
}  // namespace

Engine::Engine()
    : clock_(std::make_unique<SystemClock>()),
      preferences_(std::make_unique<PreferenceStore>()),
      app_(std::make_unique<AppServices>()),
      audio_(std::make_unique<SilentAudioBackend>()),
      dataFolder_(DataFolder::defaultRoot()),
      gamesService_(std::make_unique<LocalGamesService>()),
      persistent_(std::make_unique<Scene>()),
      active_(std::make_unique<Scene>()) {
    persistent_->name = "(kept across loads)";
    persistent_->live = persistent_->persistent = true;
    active_->live = true;
    currentEngine = this;
}

Engine::~Engine() {
    // Members are destroyed after this body, so the saves are flushed while the log, the data
    // folder and the other services still exist.
    saveWriter_.flush();
    if (currentEngine == this)
        currentEngine = nullptr;
}

Engine& Engine::current() {
    DV_ASSERT(currentEngine, "Engine::current() with no engine alive");
    return *currentEngine;
}
Engine* Engine::currentOrNull() {
    return currentEngine;
}

// ---- Scene tree -------------------------------------------------------------------------------

SceneNode* findInScene(const Scene& scene, const std::string& path) {
    // With no slash, substr(0, npos) is the whole path and the root itself is the answer. For
    // "Canvas/Menu/Start" the root must be "Canvas" and find() gets "Menu/Start". Roots may share
    // a name: if one lacks the rest of the path, the search goes on to the next.
    const auto slash = path.find('/');
    for (const auto& root : scene.roots) {
        if (root->name != path.substr(0, slash))
            continue;
        if (slash == std::string::npos)
            return root.get();
        if (SceneNode* n = root->find(path.substr(slash + 1)))
            return n;
    }
    return nullptr;
}

SceneNode* Engine::createNode(const std::string& name, SceneNode* parent) {
    auto node = std::make_shared<SceneNode>(*this, name);
    SceneNode* raw = node.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.add(std::move(node));
    } else {
        raw->scene_ = active_.get();
        active_->roots.add(std::move(node));
    }
    // A new node under an inactive parent is inactive in the hierarchy even when its own flag is
    // on.
    raw->activeInHierarchy_ = raw->activeSelf_ && (!parent || parent->activeInHierarchy_);
    return raw;
}

// Gives a scene source its roots; their children come from the other overload, which takes the
// scene from the parent and so keeps the whole tree in the staging scene.
SceneNode* Engine::createNode(const std::string& name, Scene& scene) {
    auto node = std::make_shared<SceneNode>(*this, name);
    SceneNode* raw = node.get();
    raw->scene_ = &scene;
    raw->activeInHierarchy_ = true;
    scene.roots.add(std::move(node));
    return raw;
}

void Engine::retire(Component& c) {
    c.destroyed_ = true;
    stopRoutinesOf(c);
    components_.remove(c);
    frameHooks_.remove(c);
    fixedStepHooks_.remove(c);
    // The component's bits name the plain lists that still hold it. A TriggerArea that has not had
    // its first frame carries 1 | 4 = 5, so it makes the sweep search the pending and trigger
    // lists.
    listsToSweep_ |= c.sweptLists_;
}

void Engine::markDestroyed(SceneNode& node) {
    node.destroyed_ = true;
    for (const auto& c : node.components_)
        retire(*c);
    for (const auto& child : node.children_)
        markDestroyed(*child);
}

void Engine::destroy(SceneNode* node) {
    // A repeated request does nothing, so a node is not queued twice, nor when an ancestor's
    // destruction has already marked it.
    if (!node || node->isDestroyed())
        return;
    markDestroyed(*node);
    // This shared pointer keeps the node alive until the sweep, since code further up the call
    // stack and the raw lists may still point into it.
    destroyedNodes_.push_back(std::static_pointer_cast<SceneNode>(node->shared_from_this()));
    // The node leaves its siblings' list at its next read, or at the sweep; the roots of the
    // loaded scenes are settled there in any case.
    if (SceneNode* parent = node->parent_) {
        if (parent->children_.leave())
            parentsLosingChildren_.emplace_back(parent);
    } else {
        node->scene_->roots.leave();
    }
    needsSweep_ = true;
}

void Engine::destroy(Component* component) {
    if (!component || component->isDestroyed())
        return;
    retire(*component);
    nodesLosingComponents_.emplace_back(component->node_);
    needsSweep_ = true;
}

void Engine::keepAcrossLoads(SceneNode* node) {
    // Only a root can move; null, a child node, or a node already kept is ignored.
    if (!node || node->parent_ || node->scene_ == persistent_.get())
        return;
    NodeList::Entry kept = node->scene_->roots.take(*node);
    if (!kept)
        return;
    persistent_->roots.add(std::move(kept));
    node->setSceneRecursive(persistent_.get());
}

std::vector<const Scene*> Engine::loadedScenes() const {
    return {persistent_.get(), active_.get()};
}

Camera* Engine::mainCamera() const {
    // The first match in registration order wins when several cameras are marked main.
    for (Camera* cam : cameras_) {
        if (!cam->isDestroyed() && cam->isMain && cam->isActiveAndEnabled())
            return cam;
    }
    return nullptr;
}

// ---- Components ------------------------------------------------------------------------------

void Engine::registerComponent(Component* c) {
    // The duplicate check keeps a component from being on a list twice, which would run its hooks
    // twice in one pass.
    if (c->isDestroyed() || components_.contains(*c))
        return;
    components_.add(*c);
    if (c->hooks_.frame)
        frameHooks_.add(*c);
    if (c->hooks_.fixedStep)
        fixedStepHooks_.add(*c);
    pendingFirstFrame_.push_back(c);
    c->sweptLists_ = pendingList;
    if (auto* a = dynamic_cast<AnimationController*>(c)) {
        animators_.push_back(a);
        c->sweptLists_ |= animatorList;
    }
    if (auto* t = dynamic_cast<TriggerArea*>(c)) {
        triggers_.push_back(t);
        c->sweptLists_ |= triggerList;
    }
    if (auto* cam = dynamic_cast<Camera*>(c)) {
        cameras_.push_back(cam);
        c->sweptLists_ |= cameraList;
    }
}

void Engine::runCreationHook(Component& c) {
    if (c.created_ || c.isDestroyed())
        return;
    // Set before the call, so that a hook which leads back here, for example by toggling its node,
    // does not run a second time.
    c.created_ = true;
    c.onCreate();
}

void Engine::createComponentsOf(SceneNode& node) {
    // Copy: a creation hook may add components to its own node.
    const auto components = node.components_;
    for (const auto& c : components)
        runCreationHook(*c);
}

// Nodes of a staging scene are skipped, as their hooks wait for makeLive. On activation the rewind
// comes before the creation hooks, so it touches only controllers created earlier; on deactivation
// the components' routines are stopped.
void Engine::onActivationChanged(const std::vector<SceneNode*>& changed) {
    for (SceneNode* node : changed) {
        if (!node->scene_ || !node->scene_->live)
            continue;
        if (node->activeInHierarchy_) {
            for (const auto& c : node->components_) {
                if (auto* a = dynamic_cast<AnimationController*>(c.get()); a && a->created_)
                    a->rewind();
            }
            createComponentsOf(*node);
        } else {
            for (const auto& c : node->components_)
                stopRoutinesOf(*c);
        }
    }
}

// Collects the nodes parents first, so roots A (children B, C) and D give A, B, C, D. The list is
// taken before any hook runs: nodes that hooks add are not visited by these loops, and nodes that
// hooks destroy are skipped by the check below, their memory being held until the sweep.
void Engine::makeLive(std::unique_ptr<Scene> scene) {
    scene->live = true;
    active_ = std::move(scene);
    std::vector<SceneNode*> order;
    std::function<void(SceneNode&)> visit = [&](SceneNode& n) {
        order.push_back(&n);
        for (const auto& child : n.children_)
            visit(*child);
    };
    for (const auto& root : active_->roots)
        visit(*root);
    for (SceneNode* n : order) {
        for (const auto& c : n->components_)
            registerComponent(c.get());
    }
    // Every creation hook of the scene runs before any first-frame hook.
    for (SceneNode* n : order) {
        if (n->activeInHierarchy_ && !n->isDestroyed())
            createComponentsOf(*n);
    }
}

// Only the active scene is replaced; the persistent one keeps its nodes. The old roots are marked
// destroyed before the new scene goes live, so its creation hooks already see them as missing.
void Engine::replaceScenes(std::unique_ptr<Scene> scene) {
    for (const auto& root : active_->roots) {
        markDestroyed(*root);
        destroyedNodes_.push_back(root);
    }
    active_->roots.clear();
    // The destroyed nodes still point at their scene until the end of the frame.
    retiredScenes_.push_back(std::move(active_));
    needsSweep_ = true;
    pointer_.reset();
    makeLive(std::move(scene));
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    load->staged_ = std::make_unique<Scene>();
    load->staged_->name = name;
    const std::string error = sceneSource_ ? sceneSource_->build(name, *this, *load->staged_)
                                           : "no scene source to load \"" + name + "\" from";
    if (!error.empty()) {
        // The load returned here never joins loads_, so its progress stays 0 and isDone() stays
        // false; callers learn of the failure from fatalError().
        fatalError_ = error;
        log_.write(LogLevel::Error, error);
        return load;
    }
    loads_.push_back(load);
    return load;
}

void Engine::loadScene(const std::string& name) {
    // Only one name is held, so a second request before the next frame replaces the first.
    pendingSceneName_ = name;
}

void Engine::applySceneRequests() {
    if (!pendingSceneName_.empty()) {
        // The request is taken out before the scene is built and its hooks run, so a loadScene()
        // call made by one of them stays pending for the next frame.
        const std::string name = std::exchange(pendingSceneName_, {});
        auto staged = std::make_unique<Scene>();
        staged->name = name;
        const std::string error = sceneSource_ ? sceneSource_->build(name, *this, *staged)
                                               : "no scene source to load \"" + name + "\" from";
        if (!error.empty()) {
            fatalError_ = error;
            log_.write(LogLevel::Error, error);
        } else {
            // A direct load drops the background loads, whose handles then never report done.
            // Clearing comes before the swap so that loads started by the new scene's creation
            // hooks survive.
            loads_.clear();
            replaceScenes(std::move(staged));
        }
    }
    for (auto& load : loads_) {
        ++load->framesLoaded_;
        const float loaded =
            static_cast<float>(load->framesLoaded_) / static_cast<float>(std::max(loadFrames_, 1));
        // With the default of 3 frames this gives 0.3, 0.6 and 0.9. If activation is allowed, the
        // third frame goes straight on to 1; otherwise the value holds at 0.9.
        load->progress_ = std::min(0.9f, 0.9f * loaded);
        if (load->framesLoaded_ >= loadFrames_ && load->allowActivation) {
            load->progress_ = 1;
            load->done_ = true;
            // `load` refers to an element of loads_, so the scene is moved out before the erase.
            // The erase comes before the swap because creation hooks may start new loads and grow
            // the vector; the loop must then stop, as its iterators are no longer valid.
            auto staged = std::move(load->staged_);
            loads_.erase(std::find(loads_.begin(), loads_.end(), load));
            replaceScenes(std::move(staged));
            break;
        }
    }
}

// ---- Frame loop ------------------------------------------------------------------------------

void Engine::step(float dt) {
    ++frame_;
    frameTime_ = dt;
    time_ += dt;
    // Scenes change before anything else in the frame, so the hooks and passes below work on the
    // new scene from its first frame. The sweep stays last because the passes between may still
    // hold pointers to destroyed objects.
    applySceneRequests();
    mainThread_.drain();
    saveWriter_.deliver();
    inputTaken_ = gamesService_->update(*this, input_);
    runFirstFrameHooks();
    runFixedSteps();
    if (!inputTaken_)
        pointer_.dispatch(*this);
    runFrameHooks();
    routines_.resumeDue();
    routines_.callDue();
    advanceAnimations();
    input_.endFrame();
    inputTaken_ = false;
    sweepDestroyed();
}

void Engine::runFirstFrameHooks() {
    std::vector<Component*> pending;
    // The swap lets hooks add components while this loop runs: those land in the fresh list and
    // wait for the next frame. Components not yet created, inactive or disabled are put back there
    // too.
    pending.swap(pendingFirstFrame_);
    for (Component* c : pending) {
        if (c->isDestroyed())
            continue;
        if (!c->created_ || !c->isActiveAndEnabled()) {
            pendingFirstFrame_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->sweptLists_ &= static_cast<std::uint8_t>(~pendingList);
        c->onFirstFrame();
    }
}

void Engine::runFixedSteps() {
    // A frame of 0.05 s runs two steps of 0.02 s and carries 0.01 s over. A stall of 2 s is cut to
    // 1/3 s: 16 steps, with about 0.013 s carried over.
    fixedAccumulator_ = std::min<double>(fixedAccumulator_ + frameTime_, maxFixedTimePerFrame);
    // A step length of zero or less runs no steps, where it would otherwise loop forever. The
    // small tolerance keeps rounding in the sums from pushing a due step into the next frame.
    while (fixedStep_ > 0 && fixedAccumulator_ + 1e-7 >= fixedStep_) {
        fixedAccumulator_ -= fixedStep_;
        fixedStepHooks_.runPass([](Component& c) { c.onFixedStep(); });
        // Contacts are refreshed after each step rather than once a frame, so they follow the
        // positions that step left behind.
        triggerContacts_.update(triggers_);
    }
}

void Engine::runFrameHooks() {
    frameHooks_.runPass([](Component& c) { c.onFrame(); });
}

void Engine::advanceAnimations() {
    // The count is fixed up front and the list is read by index: an animator registered during the
    // pass may reallocate the vector, and it waits for the next frame.
    for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
        AnimationController* a = animators_[i];
        if (!a->isDestroyed() && a->isActiveAndEnabled())
            a->advance(frameTime_);
    }
}

void Engine::sweepDestroyed() {
    if (!needsSweep_)
        return;
    needsSweep_ = false;
    components_.compact();
    frameHooks_.compact();
    fixedStepHooks_.compact();
    auto gone = [](const Component* c) { return c->isDestroyed(); };
    if (listsToSweep_ & pendingList)
        std::erase_if(pendingFirstFrame_, gone);
    if (listsToSweep_ & animatorList)
        std::erase_if(animators_, gone);
    if (listsToSweep_ & triggerList)
        std::erase_if(triggers_, gone);
    if (listsToSweep_ & cameraList)
        std::erase_if(cameras_, gone);
    listsToSweep_ = 0;
    for (const Ref<SceneNode>& node : nodesLosingComponents_) {
        // A node that was itself destroyed reads as null here and is skipped, since it goes as a
        // whole below.
        if (SceneNode* n = node.get())
            std::erase_if(n->components_, [](const auto& c) { return c->isDestroyed(); });
    }
    nodesLosingComponents_.clear();
    for (const Ref<SceneNode>& parent : parentsLosingChildren_) {
        if (SceneNode* p = parent.get())
            p->children_.settle();
    }
    parentsLosingChildren_.clear();
    persistent_->roots.settle();
    active_->roots.settle();
    // Memory is released only now that the lists above have dropped their pointers. The nodes go
    // before the retired scenes, because they still point to their scene.
    destroyedNodes_.clear();
    retiredScenes_.clear();
}

// ---- Timed routines and delayed calls ----------------------------------------------------------

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    return routines_.start(owner, std::move(routine));
}

void Engine::stopRoutine(RoutineHandle handle) {
    routines_.stop(handle);
}

void Engine::stopRoutinesOf(const Component& owner) {
    routines_.stopAllOf(owner);
}

void Engine::invokeLater(Component& owner, const std::string& entry, float seconds) {
    routines_.invokeLater(owner, entry, seconds);
}

}  // namespace dv
