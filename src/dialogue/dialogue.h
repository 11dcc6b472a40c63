#pragma once

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"

namespace dv {

// Defined in dialogue_action.h, which needs the puzzle types that already name Dialogue.
struct DialogueAction;

/// A conversation carried by a scene object: its lines in both languages, the speakers'
/// portraits and the actions run at its empty lines.
class Dialogue : public Component {
public:
    static constexpr const char* typeName = "Dialogue";
    static void describe(TypeBuilder<Dialogue>& t);

    Dialogue();
    ~Dialogue() override;

    std::vector<std::string> enDialogue;
    /// Same count as enDialogue, with the empty lines at the same places.
    std::vector<std::string> cnDialogue;
    /// The lines in use: those of the language chosen at the last CheckLanguage.
    std::vector<std::string> current;
    /// Run in order at the empty lines.
    std::vector<DialogueAction> actions;
    /// Portraits of the lines marked "1_" (element 0) and "2_" (element 1).
    std::vector<SpriteRef> characterSprite;
    /// The speakers' names in each language: element i names the speaker of characterSprite[i].
    std::vector<std::string> enCharacterName;
    std::vector<std::string> cnCharacterName;
    /// Where ShowTextInSequence writes.
    Ref<TextLabel> textBox;
    /// The next line ShowTextInSequence writes.
    int currentInt = 0;

    void onCreate() override;
    void onFirstFrame() override;

    /// Takes the lines of the current language; a dialogue without that language keeps its
    /// lines.
    void CheckLanguage();
    /// Writes the next line into textBox, starting over after the last.
    void ShowTextInSequence();
    /// The name of the speaker of portrait `i` in the current language; empty when the content
    /// names none.
    [[nodiscard]] std::string CharacterName(std::size_t i) const;

private:
    /// Mismatched languages and action slots without actions, said once when the scene loads.
    void ReportContentGaps() const;
};

}  // namespace dv
