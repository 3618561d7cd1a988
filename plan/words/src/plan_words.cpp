#include "quarn/plan_words.h"

#include "quarn/plan_texts.h"

#include <algorithm>
#include <numeric>

namespace quarn {
namespace {

const std::string& nameOf(const Region& region, int territory) {
    return region.territories[static_cast<std::size_t>(territory)].name;
}

std::string namesOf(const Region& region, const std::vector<int>& territories) {
    std::string text;
    for (std::size_t k = 0; k < territories.size(); ++k) {
        text += k == 0 ? "" : k + 1 == territories.size() ? " and " : ", ";
        text += nameOf(region, territories[k]);
    }
    return text;
}

std::string troopsWord(int count) {
    return std::to_string(count) + (count == 1 ? " troop" : " troops");
}

// A chance that is not the headline: never a plain 100 % when the other outcome is possible.
std::string chance(double value, bool otherPossible, ChanceStyle style) {
    return formatChance(value, shownComplement(1.0 - value, otherPossible), style);
}

// "  3": a number in the first column of a table, indented. (Built in steps: GCC 12 warns
// wrongly about a literal joined to a number's text.)
std::string indented(std::size_t number) {
    std::string text(2, ' ');
    text.append(std::to_string(number));
    return text;
}

std::string row(const std::string& first, const std::string& second, std::size_t width) {
    std::string text = first;
    text.resize(std::max(width, first.size() + 2), ' ');
    return text + second + "\n";
}

std::string steps(const PlanRequest& request, const PlanAnswer& answer, ChanceStyle style) {
    const Region& region = request.region;
    std::string text;
    for (std::size_t k = 0; k < answer.best.steps.size(); ++k) {
        const PlanStep& step = answer.best.steps[k];
        text += "  " + std::to_string(k + 1) + ". " + planStepWords(region, step) + " (taken: " +
                chance(answer.takenProbability[static_cast<std::size_t>(step.territory)],
                       answer.mayHold[static_cast<std::size_t>(step.territory)], style) +
                ")\n";
        if (k < answer.moveIn.size()) {
            text += "     " + moveInWords(region, request.moveIn, answer.moveIn[k]) + "\n";
        }
    }
    return text;
}

} // namespace

Message planStepMessage(const Region& region, const PlanStep& step) {
    return std::move(Message("{territory} from {from}")
                         .text("territory", nameOf(region, step.territory))
                         .text("from", nameOf(region, step.from)));
}

std::string planStepWords(const Region& region, const PlanStep& step,
                          std::string_view languageCode) {
    return render(planStepMessage(region, step), languageCode);
}

std::string planStepsWords(const Region& region, const std::vector<PlanStep>& steps,
                           std::string_view languageCode) {
    std::string text;
    for (const PlanStep& step : steps) {
        text += (text.empty() ? "" : ", ") + planStepWords(region, step, languageCode);
    }
    return text;
}

std::string placementWords(const Region& region, const std::vector<int>& placement) {
    std::string text;
    for (std::size_t t = 0; t < placement.size(); ++t) {
        if (placement[t] > 0) {
            text += (text.empty() ? "" : ", ") + nameOf(region, static_cast<int>(t)) + " +" +
                    std::to_string(placement[t]);
        }
    }
    return text.empty() ? "none" : text;
}

std::string moveInWords(const Region& region, MoveInRule rule, const MoveInAdvice& advice) {
    const std::string taken = nameOf(region, advice.territory);
    const std::string from = nameOf(region, advice.from);
    if (advice.chance == 0.0) {
        return "(" + taken + " is never taken with this plan)";
    }
    const std::string forWhat = !advice.keptFor.empty() ? namesOf(region, advice.keptFor)
                                                        : "the territories still to take from it";
    if (rule == MoveInRule::One) {
        return "after taking " + taken + ", move in 1 troop (the move-in rule)";
    }
    if (rule == MoveInRule::AllButOne) {
        return "after taking " + taken + ", move in all but one of the troops in " + from +
               " (the move-in rule)";
    }
    const std::string then = advice.lastAllButOne ? "; once nothing else is left to take from " +
                                                        from + ", move in all but one"
                                                  : "";
    switch (advice.pattern) {
    case MoveInPattern::AllButOne:
        return "after taking " + taken + ", move in all but one of the troops in " + from +
               (advice.othersLeft ? "" : " (nothing else is left to take from " + from + ")");
    case MoveInPattern::Keep:
        return "after taking " + taken + " with t troops in " + from + ", move in t - " +
               std::to_string(advice.keepHigh) + ", keeping " + std::to_string(advice.keepHigh) +
               " for " + forWhat +
               (advice.keepCapped ? " (with fewer, move in as few as the rule allows)" : "") + then;
    case MoveInPattern::Move:
        return "after taking " + taken + ", move in " + troopsWord(advice.moveLow) +
               " and keep the rest in " + from + " for " + forWhat + then;
    case MoveInPattern::Varies:
        break;
    }
    return "after taking " + taken + " with t troops in " + from + ", keep " +
           std::to_string(advice.keepLow) + " to " + std::to_string(advice.keepHigh) + " for " +
           forWhat + " (most often " + std::to_string(advice.keepMostOften) +
           ") and move in the rest, as the troops left allow" + then;
}

std::string alternativeWords(const PlanRequest& request, const PlanAnswer& answer,
                             const PlanChoice& other, ChanceStyle style) {
    const Region& region = request.region;
    const double worse =
        (request.goal == PlanGoal::All ? answer.winProbability - other.winProbability
                                       : answer.expectedConquered - other.expectedConquered);
    std::string text = chance(other.winProbability, answer.mayFail, style) +
                       " to take every territory, " + formatDecimal(other.expectedConquered, 3) +
                       " expected";
    if (worse <= 1e-12) { // rounding apart
        text += " (just as good)";
    } else if (request.goal == PlanGoal::All) {
        text += worse * 100.0 < 0.001 ? " (worse by a chance of " + formatTinyChance(worse) + ")"
                                      : " (" + formatDecimal(worse * 100.0, 3) + " points worse)";
    } else {
        text += worse < 0.001 ? " (fewer by " + formatTinyChance(worse) + ")"
                              : " (" + formatDecimal(worse, 3) + " territories fewer)";
    }
    text += ": " + planStepsWords(region, other.steps);
    if (request.reinforcements > 0) {
        text += "; " + placementWords(region, other.placement);
    }
    return text;
}

std::string planAnswerText(const PlanRequest& request, const PlanAnswer& answer,
                           ChanceStyle style) {
    const Region& region = request.region;
    const std::size_t theirs = answer.conquered.size() - 1;
    const double notAll =
        std::accumulate(answer.conquered.begin(), answer.conquered.end() - 1, 0.0);
    constexpr std::size_t width = 34;
    std::string text;
    text += row("Chance of taking every territory",
                formatChance(answer.winProbability, shownComplement(notAll, answer.mayFail), style),
                width);
    text +=
        row("Expected territories taken",
            formatDecimal(answer.expectedConquered, 3) + " of " + std::to_string(theirs), width);
    text += row("Reinforcements",
                request.reinforcements == 0 ? std::string("none")
                                            : placementWords(region, answer.best.placement),
                width);
    text += row("Move-in rule", std::string(moveInRuleName(request.moveIn)), width);
    text += row("Goal",
                request.goal == PlanGoal::All ? "take every territory"
                                              : "take as many territories as can be",
                width);
    text += '\n';
    text += nextMoveText(request, answer, style);
    text += "The plan, in an order to follow (between two rolls you may switch to any\n"
            "territory still to take from the same one):\n";
    text += steps(request, answer, style);
    text += '\n';
    text += row("Territories taken", "Chance", width);
    bool leftOut = false;
    for (std::size_t k = 0; k <= theirs; ++k) {
        if (answer.conquered[k] == 0.0) {
            leftOut = true; // impossible, or too rare for a double: no figure to show
        } else if (k == theirs) {
            text += row(
                indented(k),
                formatChance(answer.conquered[k], shownComplement(notAll, answer.mayFail), style),
                width);
        } else {
            text += row(indented(k), chance(answer.conquered[k], true, style), width);
        }
    }
    if (leftOut) {
        text += "  (numbers not listed cannot happen, or are too rare for a figure)\n";
    }
    text += '\n';
    text +=
        row("Expected troops lost, yours", formatDecimal(answer.expectedAttackerLosses, 3), width);
    text +=
        row("Expected troops lost, theirs", formatDecimal(answer.expectedDefenderLosses, 3), width);
    if (!answer.alternatives.empty()) {
        text += "\nThe next best plans:\n";
        for (const PlanChoice& other : answer.alternatives) {
            text += "  " + alternativeWords(request, answer, other, style) + "\n";
        }
    }
    text += "\nWeighed " + std::to_string(answer.work.plans) +
            (answer.work.plans == 1 ? " plan" : " plans") + " (" +
            std::to_string(answer.work.parts) + " parts solved once each)\n";
    return text;
}

Message nextRollMessage(const Region& region, const NextRoll& roll) {
    return std::move(Message("{from} attacks {attack}")
                         .text("from", nameOf(region, roll.from))
                         .text("attack", nameOf(region, roll.attack)));
}

Message nextMoveInMessage(const Region& region, const PendingConquest& conquest, int troops) {
    return std::move(Message::plural("move {troops} troop from {from} into {to}",
                                     "move {troops} troops from {from} into {to}", "troops")
                         .count("troops", troops)
                         .text("from", nameOf(region, conquest.from))
                         .text("to", nameOf(region, conquest.to)));
}

std::string nextMoveText(const PlanRequest& request, const PlanAnswer& answer, ChanceStyle style) {
    if (!answer.nextWeighed) {
        return {};
    }
    const Region& region = request.region;
    const bool all = request.goal == PlanGoal::All;
    const auto figure = [&](double win, double count) {
        return all ? chance(win, answer.mayFail || win < 1.0, style)
                   : formatDecimal(count, 3) + " expected";
    };
    std::string text;
    if (request.conquest) {
        const PendingConquest& conquest = *request.conquest;
        text += Message("Next: {move}. Every number of troops the move-in rule allows, best first, "
                        "with {figure} when the best plan is followed after it:")
                    .message("move", nextMoveInMessage(region, conquest,
                                                       answer.nextMoveInOptions.front().troops))
                    .message("figure", all ? Message("the chance of taking every territory")
                                           : Message("the expected number of the territories "
                                                     "still theirs taken"))
                    .english();
        text += '\n';
        for (const NextMoveIn& option : answer.nextMoveInOptions) {
            text += row("  " + nextMoveInMessage(region, conquest, option.troops).english(),
                        figure(option.winProbability, option.expectedConquered), 44);
        }
        text += Message::plural("The figures and the plan below are those after moving in {troops} "
                                "troop.",
                                "The figures and the plan below are those after moving in {troops} "
                                "troops.",
                                "troops")
                    .count("troops", answer.nextMoveInOptions.front().troops)
                    .english();
        return text + "\n\n";
    }
    if (answer.nextOptions.empty()) {
        return Message("Next: no roll is left: no territory of yours with 2 troops or more borders "
                       "one of theirs.")
                   .english() +
               "\n\n";
    }
    text += Message("Next: {roll}. Every roll that can be made now, best first, with {figure} when "
                    "it is made and the best plan is followed from where it leaves you{placed}:")
                .message("roll", nextRollMessage(region, answer.nextOptions.front()))
                .message("figure", all ? Message("the chance of taking every territory")
                                       : Message("the expected number of territories taken (a "
                                                 "conquest by the roll counts 1)"))
                .message("placed", request.reinforcements > 0
                                       ? Message(" (the reinforcements placed as above)")
                                       : Message())
                .english();
    text += '\n';
    for (const NextRoll& roll : answer.nextOptions) {
        text += row("  " + nextRollMessage(region, roll).english(),
                    figure(roll.winProbability, roll.expectedConquered), 44);
    }
    return text + '\n';
}

std::string reinforcementsNeededText(const PlanRequest& request, double wanted,
                                     const ReinforcementsNeeded& needed, ChanceStyle style) {
    if (needed.neverCertain) {
        return "No number of reinforcements takes every territory for certain: the attacker can "
               "lose every roll against some of them.\n";
    }
    if (!needed.reinforcements) {
        return "No number of reinforcements up to " + std::to_string(needed.searchedUpTo) +
               " takes every territory with " + formatWantedChance(wanted, style) +
               (needed.searchedUpTo < 10000 ? " (more would pass the planner's limits)" : "") +
               ".\n";
    }
    const int count = *needed.reinforcements;
    std::string text =
        std::to_string(count) + (count == 1 ? " reinforcement takes" : " reinforcements take") +
        " every territory with at least " + formatWantedChance(wanted, style) + "\n\n";
    PlanRequest asked = request;
    asked.reinforcements = count;
    asked.goal = PlanGoal::All;
    return text + planAnswerText(asked, *needed.answer, style);
}

} // namespace quarn
