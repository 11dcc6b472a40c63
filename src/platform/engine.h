#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_services.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/component_list.h"
#include "platform/data_folder.h"
#include "platform/debug_log.h"
#include "platform/games_service.h"
#include "platform/input.h"
#include "platform/main_thread_queue.h"
#include "platform/math.h"
#include "platform/pointer_dispatch.h"
#include "platform/preference_store.h"
#include "platform/random_source.h"
#include "platform/routine.h"
#include "platform/routine_scheduler.h"
#include "platform/save_writer.h"
#include "platform/scene_node.h"
#include "platform/trigger_contacts.h"

namespace dv {

class AnimationController;
class Camera;
class TriggerArea;

/// The nodes of one loaded scene file. The engine's own scene of kept nodes is `persistent`.
struct Scene {
    std::string name;
    NodeList roots;
    bool live = false;
    bool persistent = false;
};

/// The node at `path` below the scene's roots: a root's name, then child names
/// ("Canvas/Menu/Start"); null when there is none.
[[nodiscard]] SceneNode* findInScene(const Scene& scene, const std::string& path);

/// Where scenes come from: builds the named scene's nodes into a staging scene, whose hooks
/// do not run until the engine makes it live. Returns an error text, or empty.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::string build(const std::string& name, Engine& engine, Scene& staging) = 0;
};

/// A background scene load. The scene is built at once, reports progress over a few frames and
/// stays held at 0.9 until activation is allowed; it then replaces the loaded scenes at the
/// start of the next frame.
class SceneLoad {
public:
    [[nodiscard]] const std::string& sceneName() const { return name_; }
    /// 0..1; holds at 0.9 while activation is not allowed; 1 once the scene is live.
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    /// Default true.
    bool allowActivation = true;

private:
    friend class Engine;
    std::string name_;
    std::unique_ptr<Scene> staged_;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

/// The engine: owns the scene tree and drives every component through the frame loop.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine game code runs in. There is one at a time.
    static Engine& current();
    static Engine* currentOrNull();

    // Services.
    DebugLog& log() { return log_; }
    RandomSource& random() { return random_; }
    /// The frame's input; none while a view of the games service takes it.
    Input& input() { return inputTaken_ ? noInput_ : input_; }
    const Input& input() const { return inputTaken_ ? noInput_ : input_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Clock& clock() { return *clock_; }
    PreferenceStore& preferences() { return *preferences_; }
    AppServices& app() { return *app_; }
    AudioBackend& audio() { return *audio_; }
    DataFolder& dataFolder() { return dataFolder_; }
    /// Writes saves off the game thread; what became of them is delivered at the start of each
    /// frame. Flushed when the data folder changes and before the engine goes.
    SaveWriter& saveWriter() { return saveWriter_; }
    /// Default: a service in memory that knows no achievements.
    GamesService& gamesService() { return *gamesService_; }
    void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    void setPreferences(std::unique_ptr<PreferenceStore> p) { preferences_ = std::move(p); }
    void setApp(std::unique_ptr<AppServices> app) { app_ = std::move(app); }
    void setAudio(std::unique_ptr<AudioBackend> audio) { audio_ = std::move(audio); }
    void setDataFolder(DataFolder folder) {
        saveWriter_.flush();
        dataFolder_ = std::move(folder);
    }
    void setGamesService(std::unique_ptr<GamesService> s) { gamesService_ = std::move(s); }
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }

    // Time.
    /// Seconds of game time at the start of the current frame.
    [[nodiscard]] double time() const { return time_; }
    /// Seconds since the previous frame.
    [[nodiscard]] float frameTime() const { return frameTime_; }
    /// Seconds per fixed step. Default 0.02.
    [[nodiscard]] float fixedStepLength() const { return fixedStep_; }
    void setFixedStepLength(float seconds) { fixedStep_ = seconds; }
    /// Frames stepped so far; the first frame is 1.
    [[nodiscard]] long frameCount() const { return frame_; }
    /// Frames a background load takes before it is ready. Default 3.
    void setLoadFrames(int frames) { loadFrames_ = frames; }

    /// Canvas size in pixels. Default 1920 × 1080.
    [[nodiscard]] Vec2 canvasSize() const { return canvasSize_; }
    void setCanvasSize(Vec2 size) { canvasSize_ = size; }

    // Scene tree.
    /// A new node under `parent`, or a root of the active scene.
    SceneNode* createNode(const std::string& name, SceneNode* parent = nullptr);
    /// A new root node in a staging scene (for scene sources).
    SceneNode* createNode(const std::string& name, Scene& scene);
    /// Marks the node, its children and their components destroyed now; removes them at the end
    /// of the frame.
    void destroy(SceneNode* node);
    void destroy(Component* component);
    /// Moves a root node into the engine's own scene, which survives scene loads.
    void keepAcrossLoads(SceneNode* node);

    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    /// Replaces the loaded scenes with `name` at the start of the next frame.
    void loadScene(const std::string& name);
    [[nodiscard]] Scene* activeScene() const { return active_.get(); }
    [[nodiscard]] std::vector<const Scene*> loadedScenes() const;
    /// The first enabled component of type T on a node active in the loaded scenes.
    template <class T>
    [[nodiscard]] T* findComponent() const {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c || !c->isActiveAndEnabled())
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }
    [[nodiscard]] Camera* mainCamera() const;

    /// A scene that could not be built: the run cannot go on. Empty while all is well.
    [[nodiscard]] const std::string& fatalError() const { return fatalError_; }

    // Frame loop.
    /// Runs one frame of `dt` seconds.
    void step(float dt);
    void requestQuit() { quit_ = true; }
    [[nodiscard]] bool quitRequested() const { return quit_; }

    // Timed routines and delayed calls (through Component).
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutinesOf(const Component& owner);
    void invokeLater(Component& owner, const std::string& entry, float seconds);

private:
    friend class SceneNode;
    void registerComponent(Component* c);
    void createComponentsOf(SceneNode& node);
    void onActivationChanged(const std::vector<SceneNode*>& changed);
    void runCreationHook(Component& c);
    void makeLive(std::unique_ptr<Scene> scene);
    void replaceScenes(std::unique_ptr<Scene> scene);
    void applySceneRequests();
    void runFirstFrameHooks();
    void runFixedSteps();
    void runFrameHooks();
    void advanceAnimations();
    void sweepDestroyed();
    void markDestroyed(SceneNode& node);
    /// Marks the component destroyed, stops its routines and takes it out of the passes.
    void retire(Component& c);

    DebugLog log_;
    RandomSource random_;
    Input input_;
    Input noInput_;
    bool inputTaken_ = false;
    MainThreadQueue mainThread_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<AudioBackend> audio_;
    DataFolder dataFolder_;
    SaveWriter saveWriter_;
    std::unique_ptr<GamesService> gamesService_;
    SceneSource* sceneSource_ = nullptr;

    double time_ = 0;
    float frameTime_ = 0;
    float fixedStep_ = 0.02f;
    double fixedAccumulator_ = 0;
    long frame_ = 0;
    int loadFrames_ = 3;
    Vec2 canvasSize_{1920, 1080};
    bool quit_ = false;
    std::string fatalError_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::string pendingSceneName_;

    // Every live component, and those with each pass's hook, in the order they were registered.
    ComponentList components_{0};
    ComponentList frameHooks_{1};
    ComponentList fixedStepHooks_{2};
    std::vector<Component*> pendingFirstFrame_;
    std::vector<AnimationController*> animators_;
    std::vector<TriggerArea*> triggers_;
    std::vector<Camera*> cameras_;
    // The lists besides the ComponentLists that a destroyed component may be left on: the sweep
    // looks through only those.
    enum SweptList : std::uint8_t {
        pendingList = 1,
        animatorList = 2,
        triggerList = 4,
        cameraList = 8,
    };
    std::uint8_t listsToSweep_ = 0;
    // Kept in memory until the end of the frame.
    std::vector<std::shared_ptr<SceneNode>> destroyedNodes_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    // The nodes whose lists the sweep takes destroyed components or children out of.
    std::vector<Ref<SceneNode>> nodesLosingComponents_;
    std::vector<Ref<SceneNode>> parentsLosingChildren_;
    bool needsSweep_ = false;

    RoutineScheduler routines_{*this};
    PointerDispatch pointer_;
    TriggerContacts triggerContacts_;
};

}  // namespace dv
