/*
 * Holds the lines of a conversation in two languages and copies those of the chosen one into
 * current, from which the dialogue runner reads. The copy is made on the first frame and again at
 * each CheckLanguage call. On creation the authored lists are compared and gaps are logged, with
 * nothing changed. ShowTextInSequence is a separate path that steps through current with its own
 * index and text box.
 */
#include "dialogue/dialogue.h"

#include <algorithm>

#include "dialogue/dialogue_action.h"
#include "dialogue/language_setting.h"
#include "platform/debug_log.h"
#include "platform/scene_node.h"

namespace dv {

void Dialogue::describe(TypeBuilder<Dialogue>& t) {
    t.field("enDialogue", &Dialogue::enDialogue)
        .field("cnDialogue", &Dialogue::cnDialogue)
        .field("current", &Dialogue::current)
        .field("actions", &Dialogue::actions)
        .field("characterSprite", &Dialogue::characterSprite)
        .field("enCharacterName", &Dialogue::enCharacterName)
        .field("cnCharacterName", &Dialogue::cnCharacterName)
        .field("textBox", &Dialogue::textBox)
        .field("currentInt", &Dialogue::currentInt)
        .entry("ShowTextInSequence", &Dialogue::ShowTextInSequence);
}
DV_REGISTER_COMPONENT(Dialogue);

// Defined here, where DialogueAction is complete: the header just declares it, and destroying the
// actions vector needs the full type.
Dialogue::Dialogue() = default;
Dialogue::~Dialogue() = default;

void Dialogue::onCreate() {
    ReportContentGaps();
}

void Dialogue::onFirstFrame() {
    CheckLanguage();
}

void Dialogue::CheckLanguage() {
    // Without lines in the chosen language current is not touched, so lines written straight into
    // it, as ActiveDialogue does in one-line mode, survive.
    if (LanguageSetting::statics.language == LanguageSetting::Language::CN && !cnDialogue.empty())
        current = cnDialogue;
    else if (LanguageSetting::statics.language == LanguageSetting::Language::EN &&
             !enDialogue.empty())
        current = enDialogue;
}

void Dialogue::ShowTextInSequence() {
    TextLabel* box = textBox.get();
    if (!box || current.empty()) {
        logError("Dialogue on " + node().path() +
                 ": ShowTextInSequence needs a textBox and at least one line");
        return;
    }
    // Kept in range even if the content set the index or the lines changed language.
    if (currentInt < 0 || currentInt >= static_cast<int>(current.size()))
        currentInt = 0;
    box->text = current[static_cast<std::size_t>(currentInt)];
    if (++currentInt >= static_cast<int>(current.size()))
        currentInt = 0;
}

std::string Dialogue::CharacterName(std::size_t i) const {
    const auto& names = LanguageSetting::statics.language == LanguageSetting::Language::CN
                            ? cnCharacterName
                            : enCharacterName;
    return i < names.size() ? names[i] : std::string();
}

void Dialogue::ReportContentGaps() const {
    if (enDialogue.empty() && cnDialogue.empty())
        return;
    const std::string where = "Dialogue on " + node().path();
    if (enDialogue.size() != cnDialogue.size()) {
        logWarning(where + ": enDialogue has " + std::to_string(enDialogue.size()) +
                   " lines but cnDialogue has " + std::to_string(cnDialogue.size()));
    } else {
        for (std::size_t i = 0; i < enDialogue.size(); ++i) {
            // An empty line is an action slot, and the runner counts slots as it meets them. A
            // slot in one language alone would therefore pair the later slots with different
            // actions in each language.
            if (enDialogue[i].empty() != cnDialogue[i].empty())
                logWarning(where + ": line " + std::to_string(i) +
                           " is an action slot in one language only");
        }
    }
    // The larger count decides: 2 empty English lines and 3 empty Chinese lines call for 3
    // actions.
    const auto slots = std::max(std::ranges::count(enDialogue, std::string()),
                                std::ranges::count(cnDialogue, std::string()));
    if (slots > static_cast<long>(actions.size()))
        logWarning(where + ": " + std::to_string(slots) + " action slots but only " +
                   std::to_string(actions.size()) + " actions; the extra slots do nothing");
}

}  // namespace dv
