#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/scene_node.h"

namespace dv {

/// The heads-up layer of play. For now it owns its shared flags, the loading indicator and the
/// way other code reaches it; tutorials, hold-to-skip, the overlays and its persistence across
/// reloads arrive with the player manager itself.
class PlayerManager : public Component {
public:
    static constexpr const char* typeName = "PlayerManager";
    static void describe(TypeBuilder<PlayerManager>& t);

    enum class Tutorial { None = -1, Move = 0, ZoomOut = 1, Tap = 2 };

    Ref<SceneNode> loadGO;
    static inline Ref<SceneNode> loadGOStatic;
    /// The player has skipped the current end scene.
    static inline bool skipScene = false;

    /// The controller; looked up in the loaded scenes when missing.
    [[nodiscard]] static PlayerManager* Instance();
    /// Shows or hides the loading indicator.
    static void Loading(bool b);

    [[nodiscard]] static bool IsExitGame() { return exitGame; }
    static void SetExitGame(bool b) { exitGame = b; }
    [[nodiscard]] static bool IsResetGame() { return resetGame; }
    static void SetResetGame(bool b) { resetGame = b; }

    void onCreate() override;

private:
    friend struct ProgramStatics;
    static inline Ref<PlayerManager> instance;
    static inline bool exitGame = false;
    static inline bool resetGame = false;
};

DV_ENUM_NAMES(PlayerManager::Tutorial, {"None", PlayerManager::Tutorial::None},
              {"Move", PlayerManager::Tutorial::Move}, {"ZoomOut", PlayerManager::Tutorial::ZoomOut},
              {"Tap", PlayerManager::Tutorial::Tap});

}  // namespace dv
