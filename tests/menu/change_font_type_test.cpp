/*
 * Checks that a label takes the font and size of the current language, both when it is created and
 * whenever SetFont runs. Fonts come from a MenuManager that createMenu builds, while the size is
 * worked out from the authored size, so labels made before any menu are still resized. The
 * language is a shared static and must be set before a label is created.
 */
#include "menu/change_font_type.h"

#include <gtest/gtest.h>

#include <memory>

#include "dialogue/language_setting.h"
#include "menu/menu_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using Language = LanguageSetting::Language;

class ChangeFontTypeTest : public EngineTest {
protected:
    /// A label of `size` on a node of its own, its ChangeFontType created with it.
    ChangeFontType* labelOf(int size) {
        SceneNode* n = engine.createNode("Label");
        // Kept inactive while it is filled in, so the component starts with the final font size
        // already there.
        n->setActive(false);
        n->add<TextLabel>()->fontSize = size;
        auto* f = n->add<ChangeFontType>();
        n->setActive(true);
        return f;
    }
    void createMenu() {
        SceneNode* n = engine.createNode("Menu");
        n->setActive(false);
        n->add<MenuManager>()->font = {sans, sansTC};
        n->setActive(true);
    }
    FontRef sans = std::make_shared<Font>(Font{"Sans", "", 0});
    FontRef sansTC = std::make_shared<Font>(Font{"SansTC", "", 0});
};

TEST_F(ChangeFontTypeTest, ChineseTakesAnEighthOffTheAuthoredSizeWithoutEverAccumulating) {
    createMenu();
    struct Case {
        int authored, chinese;
    };
    // The eighth is a whole number, rounded down: 30 / 8 is 3, giving 27, and 7 / 8 is 0, leaving
    // 7.
    for (const Case c : {Case{40, 35}, Case{30, 27}, Case{7, 7}, Case{8, 7}}) {
        SCOPED_TRACE(c.authored);
        LanguageSetting::statics.language = Language::EN;
        ChangeFontType* f = labelOf(c.authored);
        for (int round = 0; round < 2; ++round) {
            LanguageSetting::statics.language = Language::CN;
            f->SetFont();
            // The second call must change nothing. Shrinking 35 once more would give 31.
            f->SetFont();
            EXPECT_EQ(f->text->fontSize, c.chinese);
            EXPECT_EQ(f->text->font, sansTC);
            LanguageSetting::statics.language = Language::EN;
            f->SetFont();
            EXPECT_EQ(f->text->fontSize, c.authored);
            EXPECT_EQ(f->text->font, sans);
        }
        EXPECT_EQ(f->oriSize, c.authored);
    }
}

TEST_F(ChangeFontTypeTest, ALabelAppliesTheLanguageAtItsCreationAndKeepsItsFontBeforeAnyMenu) {
    LanguageSetting::statics.language = Language::CN;
    ChangeFontType* early = labelOf(40);
    EXPECT_EQ(early->text->font, nullptr) << "no menu yet: no font to give";
    EXPECT_EQ(early->text->fontSize, 35);
    // Only labels created from here on are checked for a font.
    createMenu();
    ChangeFontType* later = labelOf(40);
    EXPECT_EQ(later->text->font, sansTC);
    EXPECT_EQ(MenuManager::GetFont(), sansTC);
}

}  // namespace
}  // namespace dv::test
