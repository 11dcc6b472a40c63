#include "flow/player_manager.h"

#include "platform/engine.h"

namespace dv {

void PlayerManager::describe(TypeBuilder<PlayerManager>& t) { t.field("loadGO", &PlayerManager::loadGO); }
DV_REGISTER_COMPONENT(PlayerManager);

PlayerManager* PlayerManager::Instance() {
    if (!instance) {
        if (Engine* engine = Engine::currentOrNull()) instance = engine->findComponent<PlayerManager>();
    }
    return instance.get();
}

void PlayerManager::Loading(bool b) {
    if (SceneNode* n = loadGOStatic.get()) n->setActive(b);
}

void PlayerManager::onCreate() {
    skipScene = false;
    if (!instance) {
        instance = this;
        loadGOStatic = loadGO;
    }
}

}  // namespace dv
