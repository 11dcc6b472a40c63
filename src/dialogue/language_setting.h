#pragma once

#include "platform/field_codec.h"

namespace dv {

/// The current interface language, for the whole run of the program.
class LanguageSetting {
public:
    enum class Language { EN = 0, CN = 1 };

    /// EN at program start.
    static inline Language language = Language::EN;
};

DV_ENUM_NAMES(LanguageSetting::Language, {"EN", LanguageSetting::Language::EN},
              {"CN", LanguageSetting::Language::CN});

}  // namespace dv
