#pragma once

#include "platform/field_codec.h"

namespace dv {

/// The current interface language, for the whole run of the program.
class LanguageSetting {
public:
    enum class Language { EN = 0, CN = 1 };

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// EN at program start.
        Language language = Language::EN;
    };
    static Statics statics;
};

inline LanguageSetting::Statics LanguageSetting::statics;

DV_ENUM_NAMES(LanguageSetting::Language, {"EN", LanguageSetting::Language::EN},
              {"CN", LanguageSetting::Language::CN});

}  // namespace dv
