#include "progress/google_play_cloud_save.h"

#include "platform/engine.h"

namespace dv {

void GooglePlayCloudSave::describe(TypeBuilder<GooglePlayCloudSave>&) {}
DV_REGISTER_COMPONENT(GooglePlayCloudSave);

GooglePlayCloudSave* GooglePlayCloudSave::Instance() {
    if (!_instance) {
        if (Engine* engine = Engine::currentOrNull())
            _instance = engine->findComponent<GooglePlayCloudSave>();
    }
    return _instance.get();
}

void GooglePlayCloudSave::SaveToCloud() {
    currentCloudStat = CurrentCloudStat::Saving;
    // Signing in and the upload itself arrive with the cloud sync.
}

}  // namespace dv
