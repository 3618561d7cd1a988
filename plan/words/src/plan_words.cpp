/*
 * Writes a plan and the planner's answer as words. It builds Messages for steps, reinforcement
 * placement, move-in advice, alternatives and the next roll or move-in, and turns them into plain
 * text through english() or render(). planAnswerText assembles the full report in a fixed order:
 * summary rows, the next move from nextMoveText, the steps heading and the numbered steps with
 * their move-ins, the table of how many territories are taken, expected losses, the next best
 * plans and the work done. Territory indices in the answer become names through the request's
 * region, so the answer must belong to that request.
 */
#include "quarn/plan_words.h"

#include "quarn/plan_texts.h"

#include <algorithm>
#include <numeric>

namespace quarn {
namespace {

const std::string& nameOf(const Region& region, int territory) {
    return region.territories[static_cast<std::size_t>(territory)].name;
}

// "Gate, Marsh and Ash": a list in the language's way.
Message namesOf(const Region& region, const std::vector<int>& territories) {
    Message list;
    for (std::size_t k = 0; k < territories.size(); ++k) {
        const std::string& name = nameOf(region, territories[k]);
        // Items are joined with ", " and the last with " and ". Three names build "Gate", then
        // "Gate, Marsh", then "Gate, Marsh and Ash"; two give "Gate and Marsh", and none give an
        // empty Message.
        if (k == 0) {
            list = Message("{name}").text("name", name);
        } else {
            list = (k + 1 == territories.size() ? Message("{list} and {item}")
                                                : Message("{list}, {item}"))
                       .message("list", list)
                       .message("item", Message("{name}").text("name", name));
        }
    }
    return list;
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
    // The first column is padded to `width` but never leaves fewer than two blanks. With width 34,
    // a 10-character label gets 24 blanks and a 40-character label gets 2.
    text.resize(std::max(width, first.size() + 2), ' ');
    return text + second + "\n";
}

std::string steps(const PlanRequest& request, const PlanAnswer& answer, ChanceStyle style) {
    const Region& region = request.region;
    std::string text;
    for (std::size_t k = 0; k < answer.best.steps.size(); ++k) {
        const PlanStep& step = answer.best.steps[k];
        // mayHold and takenProbability are indexed by territory, not by step.
        const bool mayHold = answer.mayHold[static_cast<std::size_t>(step.territory)];
        const std::string played = chance(
            answer.takenProbability[static_cast<std::size_t>(step.territory)], mayHold, style);
        // Move-in advice is matched to steps by position. A step past its end shows the taken
        // chance for both figures and gets no move-in line.
        const std::string inOrder =
            k < answer.moveIn.size() ? chance(answer.moveIn[k].chance, mayHold, style) : played;
        text += "  " + std::to_string(k + 1) + ". " + planStepWords(region, step) + " (" +
                Message("taken: {played}; in order: {inOrder}")
                    .figure("played", played)
                    .figure("inOrder", inOrder)
                    .english() +
                ")\n";
        if (k < answer.moveIn.size()) {
            // The move-in advice goes on its own line, indented under the step's text.
            text += "     " + moveInWords(region, request.moveIn, answer.moveIn[k]) + "\n";
        }
    }
    return text;
}

// What the steps are, and the two ways of playing them with their figures.
std::string stepsHeading(const PlanRequest& request, const std::string& inOrderFigure) {
    const Message played =
        request.goal == PlanGoal::All
            ? Message("The plan's arrows, in the order the best play most often takes them. The "
                      "chance of taking every territory printed first is reached by playing the "
                      "next move at every roll (asking again after each roll, as Next does above). "
                      "Attacking from each territory the territories planned from it one after "
                      "another in this order, each battle to its end (taken, or one troop left), "
                      "with the move-ins below, takes every territory with {figure}:")
            : Message("The plan's arrows, in the order the best play most often takes them. The "
                      "expected number of territories taken printed first is reached by playing "
                      "the next move at every roll (asking again after each roll, as Next does "
                      "above). Attacking from each territory the territories planned from it one "
                      "after another in this order, each battle to its end (taken, or one troop "
                      "left), with the move-ins below, takes {figure} territories expected:");
    return Message(played).figure("figure", inOrderFigure).english();
}

} // namespace

// The target is named first, then its source: "Gate from North".
Message planStepMessage(const Region& region, const PlanStep& step) {
    return std::move(Message("{territory} from {from}")
                         .text("territory", nameOf(region, step.territory))
                         .text("from", nameOf(region, step.from)));
}

std::string planStepWords(const Region& region, const PlanStep& step,
                          std::string_view languageCode) {
    return render(planStepMessage(region, step), languageCode);
}

Message planStepsMessage(const Region& region, const std::vector<PlanStep>& steps) {
    Message list;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // Steps are joined by ", " only, with no "and" before the last; an empty list gives an
        // empty Message.
        list = k == 0 ? planStepMessage(region, steps[k])
                      : Message("{list}, {item}")
                            .message("list", list)
                            .message("item", planStepMessage(region, steps[k]));
    }
    return list;
}

std::string planStepsWords(const Region& region, const std::vector<PlanStep>& steps,
                           std::string_view languageCode) {
    return render(planStepsMessage(region, steps), languageCode);
}

Message placementMessage(const Region& region, const std::vector<int>& placement) {
    Message list;
    bool any = false;
    // Position t in placement is the territory's index. Only positive entries are listed, as in
    // "Gate +3, Ash +1", and a placement with none reads "none".
    for (std::size_t t = 0; t < placement.size(); ++t) {
        if (placement[t] > 0) {
            Message item = Message("{name} +{count}")
                               .text("name", nameOf(region, static_cast<int>(t)))
                               .count("count", placement[t]);
            list =
                any ? Message("{list}, {item}").message("list", list).message("item", item) : item;
            any = true;
        }
    }
    return any ? list : Message("none");
}

std::string placementWords(const Region& region, const std::vector<int>& placement) {
    return placementMessage(region, placement).english();
}

Message moveInMessage(const Region& region, MoveInRule rule, const MoveInAdvice& advice) {
    const std::string& taken = nameOf(region, advice.territory);
    const std::string& from = nameOf(region, advice.from);
    // A territory never taken gets this note whatever the rule, before the rule or the pattern is
    // looked at.
    if (advice.chance == 0.0) {
        return Message("({taken} is never taken with this plan)").text("taken", taken);
    }
    // forWhat names the territories the troops are kept for, or a general phrase when keptFor is
    // empty.
    const Message forWhat = !advice.keptFor.empty()
                                ? namesOf(region, advice.keptFor)
                                : Message("the territories still to take from it");
    // The One and AllButOne rules fix the move-in, so the advice's pattern is not read for them.
    if (rule == MoveInRule::One) {
        return Message("after taking {taken}, move in 1 troop (the move-in rule)")
            .text("taken", taken);
    }
    if (rule == MoveInRule::AllButOne) {
        return Message("after taking {taken}, move in all but one of the troops in {from} (the "
                       "move-in rule)")
            .text("taken", taken)
            .text("from", from);
    }
    Message advised;
    switch (advice.pattern) {
    case MoveInPattern::AllButOne:
        advised = advice.othersLeft
                      ? Message("after taking {taken}, move in all but one of the troops in {from}")
                      : Message("after taking {taken}, move in all but one of the troops in {from} "
                                "(nothing else is left to take from {from})");
        break;
    case MoveInPattern::Keep:
        // Keep has four wordings, chosen by whether others are left to take from the source and
        // whether the keep is capped; keepHigh fills {keep}.
        advised = (!advice.othersLeft
                       ? (advice.keepCapped
                              ? Message("after taking {taken} with t troops in {from}, move in t "
                                        "- {keep}, keeping {keep} there (with fewer, move in as "
                                        "few as the rule allows)")
                              : Message("after taking {taken} with t troops in {from}, move in t "
                                        "- {keep}, keeping {keep} there"))
                   : advice.keepCapped
                       ? Message("after taking {taken} with t troops in {from}, move in t - "
                                 "{keep}, keeping {keep} for {for} (with fewer, move in as few as "
                                 "the rule allows)")
                       : Message("after taking {taken} with t troops in {from}, move in t - "
                                 "{keep}, keeping {keep} for {for}"))
                      .count("keep", advice.keepHigh)
                      .message("for", forWhat);
        break;
    case MoveInPattern::Move:
        // Move gives the lowest move-in, moveLow, with the rest kept in the source.
        advised = (advice.othersLeft
                       ? Message::plural("after taking {taken}, move in {count} troop and keep "
                                         "the rest in {from} for {for}",
                                         "after taking {taken}, move in {count} troops and keep "
                                         "the rest in {from} for {for}",
                                         "count")
                             .message("for", forWhat)
                       : Message::plural("after taking {taken}, move in {count} troop and keep "
                                         "the rest in {from}",
                                         "after taking {taken}, move in {count} troops and keep "
                                         "the rest in {from}",
                                         "count"))
                      .count("count", advice.moveLow);
        break;
    case MoveInPattern::Varies: {
        // Each range of troops with the number kept: "1 if t is 2, 3 if t is 4 to 9".
        Message table;
        for (std::size_t k = 0; k < advice.keeps.size(); ++k) {
            const KeepRange& range = advice.keeps[k];
            Message item =
                (range.fromTroops == range.toTroops
                     ? Message("{kept} if t is {low}")
                     : Message("{kept} if t is {low} to {high}").count("high", range.toTroops))
                    .count("kept", range.kept)
                    .count("low", range.fromTroops);
            table = k == 0 ? item
                           : (k + 1 == advice.keeps.size() ? Message("{list} and {item}")
                                                           : Message("{list}, {item}"))
                                 .message("list", table)
                                 .message("item", item);
        }
        advised = (advice.othersLeft
                       ? Message("after taking {taken} with t troops in {from}, move in all but "
                                 "those kept for {for}: {table}")
                             .message("for", forWhat)
                       : Message("after taking {taken} with t troops in {from}, move in all but "
                                 "those kept there: {table}"))
                      .message("table", table);
        break;
    }
    case MoveInPattern::NoChoice:
        // When every allowed number is the same, moveLow gives it; otherwise the rules force all
        // but one.
        advised = advice.allSame
                      ? Message::plural("after taking {taken}, {count} troop moves in from {from}: "
                                        "the rules allow no other number",
                                        "after taking {taken}, {count} troops move in from "
                                        "{from}: the rules allow no other number",
                                        "count")
                            .count("count", advice.moveLow)
                      : Message("after taking {taken}, all but one of the troops in {from} move "
                                "in: the rules allow no other number");
        break;
    }
    // {taken} and {from} are filled last, once, for whichever sentence was picked.
    return std::move(advised.text("taken", taken).text("from", from));
}

std::string moveInWords(const Region& region, MoveInRule rule, const MoveInAdvice& advice) {
    return moveInMessage(region, rule, advice).english();
}

Message alternativeMessage(const PlanRequest& request, const PlanAnswer& answer,
                           const PlanChoice& other, ChanceStyle style) {
    const Region& region = request.region;
    // worse is how far the alternative falls short of the best in the goal's own measure: the win
    // chance for All, the expected number conquered for Count.
    const double worse =
        (request.goal == PlanGoal::All ? answer.winProbability - other.winProbability
                                       : answer.expectedConquered - other.expectedConquered);
    Message comparison;
    // An alternative that is no more than 1e-12 worse, or better by any amount, reads "just as
    // good".
    if (worse <= 1e-12) { // rounding apart
        comparison = Message("just as good");
    } else if (request.goal == PlanGoal::All) {
        // Gaps under 0.001 points go to formatTinyChance; larger ones show as points with 3
        // decimals, so chances of 0.62 and 0.60 give a gap of 0.02, which is 2 points.
        comparison =
            worse * 100.0 < 0.001
                ? Message("worse by a chance of {chance}").figure("chance", formatTinyChance(worse))
                : Message("{points} points worse")
                      .figure("points", formatDecimal(worse * 100.0, 3));
    } else {
        comparison =
            worse < 0.001
                ? Message("fewer by {count}").figure("count", formatTinyChance(worse))
                : Message("{count} territories fewer").figure("count", formatDecimal(worse, 3));
    }
    // The placement is added only when there were reinforcements to place.
    Message words = request.reinforcements > 0
                        ? Message("{chance} to take every territory, {expected} expected "
                                  "({comparison}): {steps}; {placement}")
                              .message("placement", placementMessage(region, other.placement))
                        : Message("{chance} to take every territory, {expected} expected "
                                  "({comparison}): {steps}");
    // The alternative's chance takes its complement from the best answer's mayFail.
    return words.figure("chance", chance(other.winProbability, answer.mayFail, style))
        .figure("expected", formatDecimal(other.expectedConquered, 3))
        .message("comparison", comparison)
        .message("steps", planStepsMessage(region, other.steps));
}

std::string alternativeWords(const PlanRequest& request, const PlanAnswer& answer,
                             const PlanChoice& other, ChanceStyle style) {
    return alternativeMessage(request, answer, other, style).english();
}

std::string planAnswerText(const PlanRequest& request, const PlanAnswer& answer,
                           ChanceStyle style) {
    const Region& region = request.region;
    // conquered holds one chance for each number of territories taken, from 0 to all of theirs, so
    // its size is one more than their count and it must not be empty. The sum of all its entries
    // but the last is the chance of not taking all, which serves as the headline's complement.
    const std::size_t theirs = answer.conquered.size() - 1;
    const double notAll =
        std::accumulate(answer.conquered.begin(), answer.conquered.end() - 1, 0.0);
    constexpr std::size_t width = 34;
    std::string text;
    text += row("Chance of taking every territory",
                formatChance(answer.winProbability, shownComplement(notAll, answer.mayFail), style),
                width);
    const bool all = request.goal == PlanGoal::All;
    // The played-in-order figure follows the goal, a chance for All and an expected count for
    // Count, and its row is placed right after the row of that measure.
    const std::string inOrderFigure =
        all ? chance(answer.inOrder.winProbability, answer.mayFail, style)
            : formatDecimal(answer.inOrder.expectedConquered, 3) + " of " + std::to_string(theirs);
    const std::string inOrderLabel = Message("  played in order").english();
    if (all) {
        text += row(inOrderLabel, inOrderFigure, width);
    }
    text +=
        row("Expected territories taken",
            formatDecimal(answer.expectedConquered, 3) + " of " + std::to_string(theirs), width);
    if (!all) {
        text += row(inOrderLabel, inOrderFigure, width);
    }
    // With no reinforcements the row reads "none" and placementWords is not called.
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
    // The next move comes before the steps, and the steps heading reuses the in-order figure from
    // the summary.
    text += nextMoveText(request, answer, style);
    text += stepsHeading(request, inOrderFigure) + "\n";
    text += steps(request, answer, style);
    text += '\n';
    text += row("Territories taken", "Chance", width);
    bool leftOut = false;
    // A count whose chance is exactly 0 is left out of the table and noted below. The last row,
    // taking all, uses the headline's complement; every other row is shown as one whose other
    // outcome is possible.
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
    // The work line uses "plan" or "plans" by the plan count.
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
    // Nothing is written unless the next move was weighed.
    if (!answer.nextWeighed) {
        return {};
    }
    const Region& region = request.region;
    const bool all = request.goal == PlanGoal::All;
    // Each option's figure follows the goal. Under All its complement counts as possible when the
    // answer may fail or the option's chance is below 1.
    const auto figure = [&](double win, double count) {
        return all ? chance(win, answer.mayFail || win < 1.0, style)
                   : formatDecimal(count, 3) + " expected";
    };
    std::string text;
    // A pending conquest takes precedence, because the next move is then a move-in, not a roll.
    // nextMoveInOptions is read from its front, best first, so it must not be empty here.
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
            // Option rows use a first column of 44 rather than the report's 34.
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
        // The move-in branch returns here with a blank line after it, so roll options are never
        // listed beside it.
        return text + "\n\n";
    }
    // With no conquest pending and no roll possible, a single sentence explains why and nothing is
    // listed.
    if (answer.nextOptions.empty()) {
        return Message("Next: no roll is left: no territory of yours with 2 troops or more borders "
                       "one of theirs.")
                   .english() +
               "\n\n";
    }
    // The best roll, at the front of nextOptions, is named in the heading and then listed again
    // with the others.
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
    // Each option row already ends in a newline, so this one leaves a blank line before what
    // follows.
    return text + '\n';
}

std::string reinforcementsNeededText(const PlanRequest& request, double wanted,
                                     const ReinforcementsNeeded& needed, ChanceStyle style) {
    // neverCertain is checked first, since it settles the question for every count.
    if (needed.neverCertain) {
        return "No number of reinforcements takes every territory for certain: the attacker can "
               "lose every roll against some of them.\n";
    }
    // When the search found no count, the limit searched is reported, with a note added when that
    // limit is under 10000.
    if (!needed.reinforcements) {
        return "No number of reinforcements up to " + std::to_string(needed.searchedUpTo) +
               " takes every territory with " + formatWantedChance(wanted, style) +
               (needed.searchedUpTo < 10000 ? " (more would pass the planner's limits)" : "") +
               ".\n";
    }
    const int count = *needed.reinforcements;
    // The wording is singular only for exactly 1 reinforcement.
    std::string text =
        std::to_string(count) + (count == 1 ? " reinforcement takes" : " reinforcements take") +
        " every territory with at least " + formatWantedChance(wanted, style) + "\n\n";
    // The report for the found count is written for a copy of the request with that many
    // reinforcements and the All goal. It uses needed.answer, which must be set whenever
    // reinforcements is.
    PlanRequest asked = request;
    asked.reinforcements = count;
    asked.goal = PlanGoal::All;
    return text + planAnswerText(asked, *needed.answer, style);
}

} // namespace quarn
