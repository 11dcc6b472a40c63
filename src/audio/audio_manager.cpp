#include "audio/audio_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(AudioManager);

}  // namespace dv
