// The sentences of the planner's and the hold question's failures: each check worded from the
// facts its failure carries, the same in every front end.

#include "quarn/display_masks.h"
#include "quarn/hold_words.h"
#include "quarn/plan_words.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace quarn {
namespace {

// Memory figures come in bytes and are divided by this to be shown in MiB: 1024 × 1024 =
// 1,048,576, so an estimate of 3,145,728 bytes is shown as 3.
constexpr double mebibyte = 1024.0 * 1024.0;

// A count with its thousands grouped: "8,000,000".
std::string grouped(double value) {
    // The mask has a "0" digit and no decimal part, which suits the counts and MiB figures the
    // sentences below show as whole numbers; 8000000 comes out as "8,000,000".
    return formatWithMask(value, "#,##0");
}

// A figure in scientific form with one decimal: "6.0e+09".
std::string roughly(double value) {
    // Used for figures too large to group readably, such as step counts. "%.1e" keeps one decimal
    // of the mantissa, so 123456789 becomes "1.2e+08". Sixty-four bytes hold any double in this
    // form, and snprintf would cut rather than overrun in any case.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1e", value);
    return buffer;
}

// `sentence` with the territory the facts name as {name}.
Message naming(Message sentence, const CheckFacts& facts) {
    // Only {name} is filled; any other placeholder in the sentence, such as {troops}, is left for
    // the caller to fill from the same facts.
    return std::move(sentence.text("name", facts.name));
}

// "... must be from {low} to {high}, not {count}." with the facts' numbers, the number found
// placed as `found`.
Message between(Message sentence, const CheckFacts& facts, std::string_view found) {
    // facts.least fills {low} and facts.most, cast to a 64-bit count, fills {high}. `found` names
    // the placeholder that takes facts.found: "troops" for a territory's troops, "count" for
    // reinforcements and similar totals, so one helper serves sentences worded differently.
    return std::move(sentence.count("low", facts.least)
                         .count("high", static_cast<std::int64_t>(facts.most))
                         .count(found, facts.found));
}

} // namespace

// Each check reads only the facts fields its sentence needs, so a failure need carry only those.
// For example, a territory's name for a border to itself, or a count and a limit for too many
// territories. Checks whose sentence has no placeholder ignore the facts altogether.
Message planFailureSentence(const PlanFailure& failure) {
    const CheckFacts& facts = failure.facts();
    switch (failure.check()) {
    case PlanCheck::NoTerritoryOfYours:
        return Message("The region has no territory of yours to attack from.");
    case PlanCheck::NoTerritoryOfTheirs:
        return Message("The region has no territory of theirs to take.");
    case PlanCheck::TooManyTerritories:
        // facts.found is the number of territories and facts.most the limit. With 13 and 12 this
        // gives "The region has 13 territories; the planner takes at most 12."
        return std::move(
            Message("The region has {count} territories; the planner takes at most {most}.")
                .count("count", facts.found)
                .count("most", static_cast<std::int64_t>(facts.most)));
    case PlanCheck::ConquestNamesNoTerritory:
        return Message("The conquest waiting names a territory the region does not have.");
    case PlanCheck::TakenHoldsTroops:
        // naming fills {name} first, then facts.found fills {troops} with the troops the taken
        // territory was given instead of 0.
        return std::move(naming(Message("\"{name}\" has just been taken, so it holds 0 troops "
                                        "until the move-in, not {troops}."),
                                facts)
                             .count("troops", facts.found));
    case PlanCheck::BadTroops:
        // Two helpers are nested: naming puts in the territory, and between fills the range and
        // the number found as {troops}.
        return between(
            naming(Message("The troops of \"{name}\" must be from {low} to {high}, not {troops}."),
                   facts),
            facts, "troops");
    case PlanCheck::BorderNamesNoTerritory:
        return Message("A border names a territory the region does not have.");
    case PlanCheck::BorderToItself:
        return naming(Message("A border joins \"{name}\" to itself."), facts);
    case PlanCheck::Unreachable:
        return naming(Message("No plan can reach \"{name}\": no border leads to it from your "
                              "territories."),
                      facts);
    case PlanCheck::BadReinforcements:
        return between(Message("The reinforcements must be from {low} to {high}, not {count}."),
                       facts, "count");
    case PlanCheck::ReinforceTheirs:
        return naming(Message("Reinforcements go on your territories only, not on \"{name}\"."),
                      facts);
    case PlanCheck::ReinforceNoTerritory:
        return Message("Reinforcements go on a territory the region does not have.");
    case PlanCheck::ConquestTakesTheirs:
        return naming(Message("The conquest waiting takes \"{name}\", which must be listed among "
                              "your territories, with 0 troops."),
                      facts);
    case PlanCheck::ConquestFromTheirs:
        return naming(Message("The conquest waiting is made from \"{name}\", which is not a "
                              "territory of yours."),
                      facts);
    case PlanCheck::ConquestNotBordering:
        // This check alone names two territories, so naming is not used: facts.name is the
        // territory taken and facts.from the one it is taken from.
        return std::move(Message("The conquest waiting takes \"{to}\" from \"{from}\", which "
                                 "does not border it.")
                             .text("to", facts.name)
                             .text("from", facts.from));
    case PlanCheck::ConquestFewTroops:
        return std::move(naming(Message("The conquest waiting is made from \"{name}\", which "
                                        "holds {troops} troops; a move-in needs 2 or more, one to "
                                        "move in and one to stay."),
                                facts)
                             .count("troops", facts.found));
    case PlanCheck::ConquestBadDice:
        return std::move(
            Message("The dice of the conquest waiting must be from 1 to 3, not {dice}.")
                .count("dice", facts.found));
    case PlanCheck::ConquestReinforcements:
        return std::move(Message("A conquest waits for its move-in, so the reinforcements are "
                                 "placed already and must be 0, not {count}.")
                             .count("count", facts.found));
    case PlanCheck::NoReinforcementsLeft:
        return Message("A conquest waits for its move-in, so no reinforcements are left to "
                       "place.");
    case PlanCheck::Balanced:
        return Message("The planner does not take balanced battles: balancing reshapes the ends "
                       "of one battle fought to its end, and a plan's play switches between "
                       "territories from one roll to the next.");
    case PlanCheck::NoAttackerDice:
        return Message("The attacker has no die in use, so no roll can be decided.");
    case PlanCheck::NoDefenderDice:
        return naming(Message("The defenders of \"{name}\" have no die in use, so no roll can be "
                              "decided."),
                      facts);
    case PlanCheck::TooManyPlans:
        // facts.most is a count of plans here, grouped into thousands rather than cast like the
        // counts above.
        return std::move(Message("The region has more than {most} plans (ways to choose where "
                                 "each territory is attacked from); the planner weighs at most "
                                 "{most}. Fewer borders or territories make fewer plans.")
                             .figure("most", grouped(facts.most)));
    case PlanCheck::PartTooBig:
        // facts.estimate carries the number of states for the territory named by facts.name, and
        // facts.most is the state limit. Both are shown grouped.
        return std::move(Message("Planning the attacks from \"{name}\" takes {states} states "
                                 "(its troops times the defenders, plus one, of each territory "
                                 "attacked from it); the planner takes at most {most}.")
                             .text("name", facts.name)
                             .figure("states", grouped(facts.estimate))
                             .figure("most", grouped(facts.most)));
    case PlanCheck::TooMuchMemory:
        // The estimate in bytes is rounded up to whole MiB, so a need a little over a limit never
        // reads as equal to it. 5,500,000 bytes is 5.25 MiB and shows as 6. The limit is shown as
        // its plain quotient.
        return std::move(Message("Planning the region takes about {memory} MiB of memory, and "
                                 "the planner takes at most {most} MiB.")
                             .figure("memory", grouped(std::ceil(facts.estimate / mebibyte)))
                             .figure("most", grouped(facts.most / mebibyte)));
    case PlanCheck::TooManySteps:
        // Steps and their limit are shown in scientific form, as "6.0e+09", while the number of
        // plans is grouped in full.
        return std::move(Message("The region is too big to plan exactly: about {steps} steps "
                                 "over {plans} plans, and the planner's limit is {most} (about a "
                                 "minute). Fewer troops, reinforcements or territories make it "
                                 "smaller.")
                             .figure("steps", roughly(facts.estimate))
                             .figure("plans", grouped(facts.plans))
                             .figure("most", roughly(facts.most)));
    }
    // Reached only for a check value that none of the cases above names; the message is empty
    // then.
    return Message();
}

// Worded like planFailureSentence, with the same sentences for the checks both share. Their own
// checks are their reinforcements, the troops a territory of theirs keeps, and table size.
Message holdFailureSentence(const HoldFailure& failure) {
    const CheckFacts& facts = failure.facts();
    switch (failure.check()) {
    case HoldCheck::NoTerritoryOfYours:
        return Message("The region has no territory of yours to hold.");
    case HoldCheck::TooManyTerritories:
        return std::move(Message("The region has {count} territories; the hold question takes "
                                 "at most {most}.")
                             .count("count", facts.found)
                             .count("most", static_cast<std::int64_t>(facts.most)));
    case HoldCheck::BadTroops:
        return between(
            naming(Message("The troops of \"{name}\" must be from {low} to {high}, not {troops}."),
                   facts),
            facts, "troops");
    case HoldCheck::BorderNamesNoTerritory:
        return Message("A border names a territory the region does not have.");
    case HoldCheck::BorderToItself:
        return naming(Message("A border joins \"{name}\" to itself."), facts);
    case HoldCheck::BadReinforcements:
        return between(Message("The reinforcements must be from {low} to {high}, not {count}."),
                       facts, "count");
    case HoldCheck::BadTheirReinforcements:
        // Same shape as the reinforcements of yours just above, with the range and facts.found as
        // {count}.
        return between(Message("Their reinforcements must be from {low} to {high}, not {count}."),
                       facts, "count");
    case HoldCheck::ReinforceTheirs:
        return naming(Message("Reinforcements go on your territories only, not on \"{name}\"."),
                      facts);
    case HoldCheck::ReinforceNoTerritory:
        return Message("Reinforcements go on a territory the region does not have.");
    case HoldCheck::BadStopAt:
        // The range is for the troops a territory of theirs stops at, and facts.found, the value
        // given, fills {count}.
        return between(Message("The troops a territory of theirs keeps must be from {low} to "
                               "{high}, not {count}."),
                       facts, "count");
    case HoldCheck::Balanced:
        return Message("The hold question takes no balanced battles: their ends are reshaped "
                       "battle by battle, and an attack switching between territories is no one "
                       "battle.");
    case HoldCheck::NoAttackerDice:
        return Message("Their attacker dice have none in use, so no roll can be decided.");
    case HoldCheck::NoDefenderDice:
        return naming(Message("The defenders of \"{name}\" have no die in use, so no roll can be "
                              "decided."),
                      facts);
    case HoldCheck::TooMuchMemory:
        // facts.states, the table's size, can be vast and so is shown in scientific form. The
        // memory estimate in bytes is divided into MiB without the rounding up that the planner's
        // memory sentence applies.
        return std::move(Message("The region is too big to answer exactly: its table of {states} "
                                 "states (the product of every territory's most troops) takes "
                                 "about {memory} MiB, and the limit is {most} MiB. Fewer troops, "
                                 "reinforcements or territories make it smaller.")
                             .figure("states", roughly(facts.states))
                             .figure("memory", grouped(facts.estimate / mebibyte))
                             .figure("most", grouped(facts.most / mebibyte)));
    case HoldCheck::TooManySteps:
        // Both the estimated steps and the limit are shown in scientific form.
        return std::move(Message("The region is too big to answer exactly: about {steps} steps, "
                                 "and the limit is {most} (some seconds). Fewer troops, "
                                 "reinforcements or territories make it smaller.")
                             .figure("steps", roughly(facts.estimate))
                             .figure("most", roughly(facts.most)));
    }
    // Reached only for a check value no case names; the message is empty then.
    return Message();
}

} // namespace quarn
