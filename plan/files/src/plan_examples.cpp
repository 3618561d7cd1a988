/*
 * Holds five example regions as embedded plan files and turns them into PlanTexts in a chosen
 * language. planExampleTexts parses an example with readPlan and passes every territory name,
 * wherever it appears, through the catalogue in the context "territory". renamedExample uses
 * planExampleTexts to recognise an untouched example in any language before naming it anew.
 */
#include "quarn/plan_examples.h"

#include "quarn/message.h"
#include "quarn/plan_file.h"
#include "quarn/sentence_language.h"

#include <algorithm>
#include <array>

namespace quarn {
namespace {

// Kept smallest first, as planExamples promises, and each name must differ, since findPlanExample
// returns the first match. Titles are catalogue keys. Every file is version 1 with no "dice", so
// the opening dice apply.
constexpr std::array<PlanExample, 5> examples{{
    {"chain-of-three", messageKey("A chain of three"),
     R"({"format": "quarn-odds-plan", "version": 1,
  "yours": [{"name": "North", "troops": 12}],
  "theirs": [{"name": "Gate", "troops": 3}, {"name": "Crown", "troops": 4},
             {"name": "Marsh", "troops": 2}],
  "borders": [["North", "Gate"], ["Gate", "Crown"], ["Crown", "Marsh"]]}
)"},
    {"three-targets", messageKey("Three targets from one territory"),
     R"({"format": "quarn-odds-plan", "version": 1,
  "yours": [{"name": "Home", "troops": 30}],
  "theirs": [{"name": "Ash", "troops": 5}, {"name": "Birch", "troops": 5},
             {"name": "Cedar", "troops": 5}],
  "borders": [["Home", "Ash"], ["Home", "Birch"], ["Home", "Cedar"]]}
)"},
    {"branch", messageKey("Four territories with a branch"),
     R"({"format": "quarn-odds-plan", "version": 1,
  "yours": [{"name": "North", "troops": 30}],
  "theirs": [{"name": "Gate", "troops": 3}, {"name": "Crown", "troops": 4},
             {"name": "Marsh", "troops": 2}],
  "borders": [["North", "Gate"], ["Gate", "Crown"], ["Gate", "Marsh"], ["North", "Marsh"]],
  "reinforcements": 5}
)"},
    {"two-ways-in", messageKey("Six territories with two ways in"),
     R"({"format": "quarn-odds-plan", "version": 1,
  "yours": [{"name": "West", "troops": 22}, {"name": "East", "troops": 18}],
  "theirs": [{"name": "Ford", "troops": 4}, {"name": "Hill", "troops": 3},
             {"name": "Fort", "troops": 6, "defender": "1..6,1..6,1..6"},
             {"name": "Vale", "troops": 3}],
  "borders": [["West", "Ford"], ["West", "Hill"], ["East", "Hill"], ["East", "Vale"],
              ["Ford", "Hill"], ["Ford", "Fort"], ["Hill", "Fort"], ["Vale", "Fort"]],
  "reinforcements": 10}
)"},
    {"old-town", messageKey("Nine territories: the old town"),
     R"({"format": "quarn-odds-plan", "version": 1,
  "yours": [{"name": "Harbour", "troops": 40}, {"name": "Mill", "troops": 25}],
  "theirs": [{"name": "Bridge", "troops": 5}, {"name": "Square", "troops": 6},
             {"name": "Tower", "troops": 5}, {"name": "Market", "troops": 4},
             {"name": "Chapel", "troops": 5}, {"name": "Gate", "troops": 4},
             {"name": "Castle", "troops": 8, "defender": "1..6,1..6,1..6"}],
  "borders": [["Harbour", "Bridge"], ["Harbour", "Market"], ["Harbour", "Square"],
              ["Mill", "Market"], ["Mill", "Chapel"], ["Bridge", "Market"],
              ["Bridge", "Square"], ["Market", "Square"], ["Square", "Chapel"],
              ["Square", "Tower"], ["Chapel", "Gate"], ["Tower", "Gate"],
              ["Tower", "Castle"], ["Gate", "Castle"]],
  "reinforcements": 10}
)"},
}};

} // namespace

std::span<const PlanExample> planExamples() noexcept {
    return examples;
}

// The pointer is into a namespace-scope array, so it stays valid for the whole run.
const PlanExample* findPlanExample(std::string_view name) noexcept {
    const auto found = std::find_if(examples.begin(), examples.end(),
                                    [name](const PlanExample& e) { return e.name == name; });
    return found == examples.end() ? nullptr : &*found;
}

PlanTexts planExampleTexts(const PlanExample& example, std::string_view languageCode) {
    // The example's name is given as the file name in any error message.
    PlanTexts texts = readPlan(example.file, example.name);
    const auto rename = [languageCode](std::string& name) {
        name = render(Message::inContext("territory", name), languageCode);
    };
    // Every place a name appears is renamed the same way: the territories, both ends of each
    // border, reinforce and the conquest. This way they still match each other after rendering.
    for (auto* side : {&texts.yours, &texts.theirs}) {
        for (PlanTexts::Territory& territory : *side) {
            rename(territory.name);
        }
    }
    for (auto& [one, other] : texts.borders) {
        rename(one);
        rename(other);
    }
    for (std::string& name : texts.reinforce) {
        rename(name);
    }
    if (texts.conquest) {
        rename(texts.conquest->from);
        rename(texts.conquest->to);
    }
    return texts;
}

PlanTexts renamedExample(const PlanTexts& texts, std::string_view languageCode) {
    for (const PlanExample& example : examples) {
        // The whole texts are compared. Any change, such as a troop count, a border or a name
        // typed over, makes no example match, and the texts come back untouched.
        bool loaded = planExampleTexts(example, "en") == texts;
        for (const SentenceLanguage& language : sentenceLanguages()) {
            // The || short-circuits, so once one language matches, no further language is parsed
            // for this example. For instance, the chain of three loaded in "de" and left alone
            // matches at the "de" pass and is rebuilt in languageCode.
            loaded = loaded || planExampleTexts(example, language.code) == texts;
        }
        if (loaded) {
            return planExampleTexts(example, languageCode);
        }
    }
    return texts;
}

} // namespace quarn
