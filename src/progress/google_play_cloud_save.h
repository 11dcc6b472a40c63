#pragma once

#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

/// Mirrors the progress record into the saved game on Google Play Games.
class GooglePlayCloudSave : public Component {
public:
    static constexpr const char* typeName = "GooglePlayCloudSave";
    static void describe(TypeBuilder<GooglePlayCloudSave>& t);

    enum class CurrentCloudStat {
        None = 0,
        Saving = 1,
        Loading = 2,
        NotAdless = 3,
        LoadComplete = 4,
        LoadError = 5,
        SaveComplete = 6,
        SaveError = 7,
    };

    /// State of the latest cloud request.
    CurrentCloudStat currentCloudStat = CurrentCloudStat::None;

    /// The scene's cloud save, looked up in the loaded scenes when none is cached; never made.
    [[nodiscard]] static GooglePlayCloudSave* Instance();
    /// Starts an upload of the held record.
    void SaveToCloud();

private:
    friend struct ProgramStatics;
    static inline Ref<GooglePlayCloudSave> _instance;
};

DV_ENUM_NAMES(GooglePlayCloudSave::CurrentCloudStat,
              {"None", GooglePlayCloudSave::CurrentCloudStat::None},
              {"Saving", GooglePlayCloudSave::CurrentCloudStat::Saving},
              {"Loading", GooglePlayCloudSave::CurrentCloudStat::Loading},
              {"NotAdless", GooglePlayCloudSave::CurrentCloudStat::NotAdless},
              {"LoadComplete", GooglePlayCloudSave::CurrentCloudStat::LoadComplete},
              {"LoadError", GooglePlayCloudSave::CurrentCloudStat::LoadError},
              {"SaveComplete", GooglePlayCloudSave::CurrentCloudStat::SaveComplete},
              {"SaveError", GooglePlayCloudSave::CurrentCloudStat::SaveError});

}  // namespace dv
