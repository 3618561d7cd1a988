/*
 * Builds the sentences a played session shows, as Messages whose placeholders are filled by text,
 * count, figure, clause or message: rolls and their losses, move-ins, steps and a session's
 * history, its outcome, the plan's figures and how far they moved. Territories travel as indices
 * into a Region and become names only through nameOf. playPositionTexts goes the other way: it
 * rewrites the plan texts a session started from so they describe the session's current position.
 */
#include "quarn/plan_play_words.h"

#include <cmath>
#include <cstdint>

namespace quarn {
namespace {

// There is no bounds check, so `territory` must be a valid index into region.territories.
const std::string& nameOf(const Region& region, int territory) {
    return region.territories[static_cast<std::size_t>(territory)].name;
}

// "up 4.1 points": `difference` written with `decimals`, or "less than" the least it shows.
Message moved(double difference, int decimals, const char* least, bool points) {
    const double shown = std::abs(difference);
    const bool up = difference > 0.0;
    const double smallest = std::pow(10.0, -decimals);
    // A difference that is zero apart from rounding noise reads "unchanged", neither up nor down.
    if (shown < 1e-12) {
        return Message("unchanged");
    }
    // A difference below half the smallest step that `decimals` can show gives "less than" `least`
    // instead of a figure; with one decimal the half step is 0.05, so 0.03 falls here.
    if (shown < smallest / 2.0) {
        if (points) {
            return (up ? Message("up less than {points} points")
                       : Message("down less than {points} points"))
                .figure("points", least);
        }
        return (up ? Message("up less than {count} territories expected")
                   : Message("down less than {count} territories expected"))
            .figure("count", least);
    }
    if (points) {
        return (up ? Message("up {points} points") : Message("down {points} points"))
            .figure("points", formatDecimal(shown, decimals));
    }
    return (up ? Message("up {count} territories expected")
               : Message("down {count} territories expected"))
        .figure("count", formatDecimal(shown, decimals));
}

} // namespace

Message playRollMessage(const Region& region, const PlayRoll& roll) {
    return std::move(Message::plural("{from} attacks {attack}: {attackerDice} die against "
                                     "{defenderDice}",
                                     "{from} attacks {attack}: {attackerDice} dice against "
                                     "{defenderDice}",
                                     "attackerDice")
                         .count("attackerDice", roll.attackerDice)
                         .count("defenderDice", roll.defenderDice)
                         .text("from", nameOf(region, roll.from))
                         .text("attack", nameOf(region, roll.attack)));
}

Message playResultMessage(const PlayResult& result) {
    const int yours = result.attackerLoss;
    const int theirs = result.defenderLoss;
    // Cases run from the most specific. One loss each reads "Each loses 1". If they lose nothing,
    // only your loss is given, so 2 and 0 read "You lose 2". Next comes their loss alone, then
    // both.
    if (yours == 1 && theirs == 1) {
        return Message("Each loses 1");
    }
    if (theirs == 0) {
        return Message("You lose {count}").count("count", yours);
    }
    if (yours == 0) {
        return Message("They lose {count}").count("count", theirs);
    }
    return std::move(Message("You lose {yours} and they lose {theirs}")
                         .count("yours", yours)
                         .count("theirs", theirs));
}

Message playMoveInMessage(int troops) {
    return Message::plural("Move in {count} troop", "Move in {count} troops", "count")
        .count("count", troops);
}

Message playChoiceMessage(const Message& choice, double chance, bool otherPossible,
                          ChanceStyle style) {
    return std::move(
        Message("{choice} ({chance})")
            .message("choice", choice)
            .figure("chance",
                    formatChance(chance, shownComplement(1.0 - chance, otherPossible), style)));
}

Message playStepMessage(const Region& region, const PlayStep& step) {
    // A MoveIn step names the taken territory by its roll's attack index; every other kind of step
    // reads as an attack with its losses.
    if (step.kind == PlayStep::Kind::MoveIn) {
        return std::move(Message("{from} takes {taken} and moves in {count}")
                             .text("from", nameOf(region, step.roll.from))
                             .text("taken", nameOf(region, step.roll.attack))
                             .count("count", step.troops));
    }
    return std::move(Message("{from} attacks {attack}: {result}")
                         .text("from", nameOf(region, step.roll.from))
                         .text("attack", nameOf(region, step.roll.attack))
                         .clause("result", playResultMessage(step.result)));
}

std::vector<Message> playHistoryMessages(const PlaySession& session) {
    std::vector<Message> lines;
    // Names come from the request's region, so every step index must refer to one of that region's
    // territories.
    for (const PlayStep& step : session.steps()) {
        lines.push_back(playStepMessage(session.request().region, step));
    }
    return lines;
}

Message playOutcomeMessage(const PlaySession& session) {
    // An unfinished session gives an empty Message.
    if (!session.finished()) {
        return Message();
    }
    if (session.territoriesTaken() == session.territoriesToTake()) {
        return Message("Every territory is taken.");
    }
    return std::move(Message::plural("No roll is left: {taken} of {total} territory taken.",
                                     "No roll is left: {taken} of {total} territories taken.",
                                     "total")
                         .count("taken", session.territoriesTaken())
                         .count("total", session.territoriesToTake()));
}

Message playChanceMessage(PlanGoal goal, const PlayFigures& figures, int territoriesToTake,
                          ChanceStyle style) {
    // For All the headline is the win chance, with its complement treated as possible when the
    // plan may fail or the chance is below 1. For Count it is the expected number taken, with 2
    // decimals, out of territoriesToTake.
    if (goal == PlanGoal::All) {
        return std::move(
            Message("{chance}")
                .figure("chance", formatChance(figures.winProbability,
                                               shownComplement(1.0 - figures.winProbability,
                                                               figures.mayFail ||
                                                                   figures.winProbability < 1.0),
                                               style)));
    }
    return std::move(Message("{count} of {total} expected")
                         .figure("count", formatDecimal(figures.expectedTaken, 2))
                         .count("total", territoriesToTake));
}

Message chanceMovedMessage(PlanGoal goal, const PlayFigures& before, const PlayFigures& after) {
    if (goal == PlanGoal::All) {
        // Win chances are compared in points with 1 decimal. Going from 0.500 to 0.512 gives 1.2,
        // "up 1.2 points". Going from 0.500 to 0.5003 gives 0.03, which is under half of 0.1, so
        // it reads "up less than 0.1 points".
        return moved(100.0 * (after.winProbability - before.winProbability), 1, "0.1", true);
    }
    return moved(after.expectedTaken - before.expectedTaken, 2, "0.01", false);
}

PlanTexts playPositionTexts(const PlanTexts& start, const PlaySession& session) {
    const PlayPosition& now = session.position();
    const Region& region = now.region;
    const auto find = [&](const std::string& name) -> const RegionTerritory* {
        for (const RegionTerritory& territory : region.territories) {
            if (territory.name == name) {
                return &territory;
            }
        }
        return nullptr;
    };
    // Dice, ties, borders, move-in rule and goal are kept from the start texts; reinforcements and
    // the reinforce list are cleared, and theirs is rebuilt below.
    PlanTexts texts = start;
    texts.reinforcements = 0;
    texts.reinforce.clear();
    texts.theirs.clear();
    // A territory of yours that the position does not list by that name keeps its starting troops.
    for (PlanTexts::Territory& territory : texts.yours) {
        if (const RegionTerritory* standing = find(territory.name)) {
            territory.troops = standing->troops;
        }
    }
    // Their territories are matched to the position by name. One the position marks as yours is
    // appended to yours with only its name and current troops, so its own dice and rules are
    // dropped. Each other one keeps its entry and takes its current troops when found.
    for (const PlanTexts::Territory& territory : start.theirs) {
        const RegionTerritory* standing = find(territory.name);
        if (standing == nullptr || !standing->yours) {
            texts.theirs.push_back(territory);
            if (standing != nullptr) {
                texts.theirs.back().troops = standing->troops;
            }
            continue;
        }
        PlanTexts::Territory taken;
        taken.name = territory.name;
        taken.troops = standing->troops;
        texts.yours.push_back(std::move(taken));
    }
    // The pending conquest is replaced by the position's, with indices turned into names, or left
    // empty when none waits.
    texts.conquest.reset();
    if (now.conquest) {
        texts.conquest = PlanTexts::Conquest{nameOf(region, now.conquest->from),
                                             nameOf(region, now.conquest->to), now.conquest->dice};
    }
    return texts;
}

} // namespace quarn
