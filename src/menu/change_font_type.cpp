#include "menu/change_font_type.h"

#include "dialogue/language_setting.h"
#include "menu/menu_manager.h"
#include "platform/scene_node.h"

namespace dv {

DV_REGISTER_COMPONENT(ChangeFontType);

void ChangeFontType::Initiate() {
    if (initiated)
        return;
    text = node().get<TextLabel>();
    if (TextLabel* label = text.get())
        oriSize = label->fontSize;
    initiated = true;
}

void ChangeFontType::SetFont() {
    Initiate();
    TextLabel* label = text.get();
    if (!label)
        return;
    // Before any menu controller exists there is no font to give; the label keeps its own.
    if (FontRef f = MenuManager::GetFont())
        label->font = std::move(f);
    label->fontSize = LanguageSetting::statics.language == LanguageSetting::Language::EN
                          ? oriSize
                          : oriSize - oriSize / 8;
}

}  // namespace dv
