/*
 * Builds a checked HoldRequest from the texts of a hold question and words the answers to it.
 * holdRequestOf reads the dice, then your territories and theirs in that order, then borders and
 * reinforcements, and finally runs checkHoldRequest. Each input or check failure becomes a
 * plan-text failure that points at the field at fault. On the answer side, troopsOnMessage and
 * replyMessage word placements, and holdAnswerMessage gives the lead sentence. holdAnswerText lays
 * out labelled rows padded to a fixed column with row, and holdReinforcementsNeededText and
 * severalAttackersText build on the same pieces.
 */
#include "quarn/hold_words.h"

#include "plan_text_pieces.h"

#include "quarn/army_limits.h"
#include "quarn/battle_question.h"
#include "quarn/battle_rules_text.h"
#include "quarn/display_masks.h"
#include "quarn/roll_question.h"
#include "quarn/sentence_text.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace quarn {
namespace {

// `territory` must be an index into region.territories; placements and first attacks are indexed
// the same way.
const std::string& nameOf(const Region& region, int territory) {
    return region.territories[static_cast<std::size_t>(territory)].name;
}

// "6 on Gate and 4 on Crown": the territories that take troops, in the region's order.
Message troopsOnMessage(const Region& region, const std::vector<int>& placement) {
    // Placements are indexed like the region's territories, and only entries above 0 make an item,
    // so a placement of {0, 6, 4} names the second and third territories.
    std::vector<Message> items;
    for (std::size_t t = 0; t < placement.size(); ++t) {
        if (placement[t] > 0) {
            items.push_back(Message("{count} on {name}")
                                .count("count", placement[t])
                                .text("name", nameOf(region, static_cast<int>(t))));
        }
    }
    Message list;
    // The first item stands alone, the last is joined with "and" and the ones between with commas.
    // Items a, b, c give "a", then "a, b", then "a, b and c". An empty list leaves a default-built
    // Message.
    for (std::size_t k = 0; k < items.size(); ++k) {
        list = k == 0 ? items[k]
                      : (k + 1 == items.size() ? Message("{list} and {item}")
                                               : Message("{list}, {item}"))
                            .message("list", list)
                            .message("item", items[k]);
    }
    return list;
}

// Their reply: "its 6 on Birch", or "3 on Birch and 3 on Ash".
Message replyMessage(const Region& region, const std::vector<int>& placement) {
    // With exactly one territory placed on, the reply reads as a single move ("its 6 on Birch").
    // Zero or several places fall through to the plain list.
    const auto places =
        std::count_if(placement.begin(), placement.end(), [](int n) { return n > 0; });
    if (places == 1) {
        const auto at =
            std::find_if(placement.begin(), placement.end(), [](int n) { return n > 0; });
        return std::move(
            Message("its {count} on {name}")
                .count("count", *at)
                .text("name", nameOf(region, static_cast<int>(at - placement.begin()))));
    }
    return troopsOnMessage(region, placement);
}

std::string chanceText(double chance, double complement, ChanceStyle style) {
    // The caller's own complement is passed rather than 1 - chance, along with whether it is above
    // 0, as shownComplement takes it.
    return formatChance(chance, shownComplement(complement, complement > 0.0), style);
}

std::string row(const std::string& first, const std::string& second, std::size_t width) {
    std::string text = first;
    // Pads the label out to `width` but always leaves at least two spaces. With width 38, a
    // 20-character label puts the value at column 38, while a 37-character one is padded to 39.
    text.resize(std::max(width, first.size() + 2), ' ');
    return text + second + "\n";
}

std::string grouped(double value) {
    return formatWithMask(value, "#,##0");
}

} // namespace

// Territories get indexes in the order they are added: all of yours first, then theirs. This is
// the order of request.region.territories, which the borders and reinforcements are resolved
// against.
HoldRequest holdRequestOf(const PlanTexts& texts, int theirReinforcements, const Message& source) {
    HoldRequest request;
    request.reinforcements = texts.reinforcements;
    request.theirReinforcements = theirReinforcements;
    // A copy, so takeTroopsAtStake and the reading of the rules change only regionDice, and texts
    // stay as given.
    DiceOptions regionDice = texts.dice;
    try {
        detail::takeTroopsAtStake(regionDice, request.region.rules, texts.dice.troops);
        if (texts.ties) {
            request.region.rules.ties = readTies(*texts.ties);
        }
        request.region.dice = contentFromDiceOptions(regionDice);
        requireRollExists(request.region.dice);
    } catch (const BattleInputError& error) {
        const std::string key(battleFieldName(error.field()));
        detail::failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} is wrong in \"{key}\": {problem}.")
                                 .text("key", "dice." + key)
                                 .clause("problem", error.sentence()),
                             {PlanTextPlace::Field::Dice, false, -1, key});
    }
    detail::TerritoryIndex index;
    // `at` is the position within its own list (yours or theirs), not within the region; together
    // with `yours` it locates the text a failure points at.
    const auto add = [&](const PlanTexts::Territory& territory, bool yours, int at) {
        const PlanTextPlace place{PlanTextPlace::Field::Name, yours, at, {}};
        try {
            // A name that reads back differently had blanks around it. Any error raised in this
            // try is thrown again with the name's place attached.
            if (readTerritoryName(territory.name, source) != territory.name) {
                detail::failPlanText(
                    PlanTextProblem::BadValue, source,
                    Message("{source} has a territory name with blanks around it, \"{name}\".")
                        .text("name", shownText(territory.name)));
            }
        } catch (const PlanTextError& error) {
            throw PlanTextError(error.problem(), error.sentence(), place);
        }
        // emplace fails on a name already in the index, including a name listed once as yours and
        // once as theirs.
        if (!index.emplace(territory.name, static_cast<int>(index.size())).second) {
            detail::failPlanText(
                PlanTextProblem::BadValue, source,
                Message("{source} names \"{name}\" twice.").text("name", shownText(territory.name)),
                place);
        }
        // Troops must be from 1 to maxArmySize on every territory listed, yours or theirs.
        if (territory.troops < 1 || territory.troops > maxArmySize) {
            detail::failPlanText(PlanTextProblem::BadValue, source,
                                 Message("{source} gives \"{name}\" {troops} troops; troops "
                                         "must be from {low} to {high}.")
                                     .text("name", shownText(territory.name))
                                     .count("troops", territory.troops)
                                     .count("low", 1)
                                     .count("high", maxArmySize),
                                 {PlanTextPlace::Field::Troops, yours, at, {}});
        }
        RegionTerritory region;
        region.name = territory.name;
        region.yours = yours;
        region.troops = territory.troops;
        // Only your territories carry rules of their own; theirs use the region's rules.
        if (yours) {
            detail::takeOwnRules(territory, regionDice, request.region.rules, source,
                                 {PlanTextPlace::Field::Defender, true, at, {}}, region);
        }
        request.region.territories.push_back(std::move(region));
    };
    for (std::size_t k = 0; k < texts.yours.size(); ++k) {
        add(texts.yours[k], true, static_cast<int>(k));
    }
    for (std::size_t k = 0; k < texts.theirs.size(); ++k) {
        add(texts.theirs[k], false, static_cast<int>(k));
    }
    detail::takeBordersAndReinforce(texts, index, source, request.region.borders,
                                    request.reinforce);
    try {
        // Only a reinforcements failure gets a field to point at; any other check failure is
        // reported with a default place.
        checkHoldRequest(request);
    } catch (const HoldFailure& failure) {
        PlanTextPlace place;
        if (failure.problem() == HoldProblem::BadReinforcements) {
            place.field = PlanTextPlace::Field::Reinforcements;
        }
        detail::failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} cannot be answered: {problem}.")
                                 .clause("problem", holdFailureSentence(failure)),
                             place);
    }
    return request;
}

Message holdPlacementMessage(const Region& region, const std::vector<int>& placement) {
    return std::move(Message("Put {troops}").message("troops", troopsOnMessage(region, placement)));
}

// A safe region gets one sentence. Otherwise the placement leads only when you have
// reinforcements, and a tail follows only when there is a first attack. The tail words their reply
// placement only when they have reinforcements.
Message holdAnswerMessage(const HoldRequest& request, const HoldAnswer& answer, ChanceStyle style) {
    if (answer.safe) {
        return Message("Nothing can attack: the region is safe.");
    }
    const Region& region = request.region;
    const std::string chance = chanceText(answer.holdProbability, answer.breakProbability, style);
    Message lead =
        request.reinforcements > 0
            ? Message("{placement}: you keep the region {chance} of the time")
                  .message("placement", holdPlacementMessage(region, answer.best.placement))
            : Message("You keep the region {chance} of the time");
    lead.figure("chance", chance);
    if (!answer.firstAttack) {
        return std::move(Message("{lead}.").message("lead", lead));
    }
    Message tail = request.theirReinforcements > 0
                       ? Message("their best reply puts {reply} and attacks {attack} from {from} "
                                 "first")
                             .message("reply", replyMessage(region, answer.best.theirPlacement))
                       : Message("their best first roll attacks {attack} from {from}");
    tail.text("attack", nameOf(region, answer.firstAttack->attack))
        .text("from", nameOf(region, answer.firstAttack->from));
    return std::move(Message("{lead}; {tail}.").message("lead", lead).message("tail", tail));
}

Message holdAlternativeMessage(const HoldRequest& request, const HoldAnswer& answer,
                               const HoldChoice& other, ChanceStyle style) {
    const Region& region = request.region;
    // The gap is given in percentage points with three decimals: 0.8123 against 0.7991 holds gives
    // "1.320".
    const double points = 100.0 * (answer.holdProbability - other.holdProbability);
    Message words = request.theirReinforcements > 0
                        ? Message("{placement}: {chance} ({points} points less); their best reply "
                                  "puts {reply}")
                              .message("reply", replyMessage(region, other.theirPlacement))
                        : Message("{placement}: {chance} ({points} points less)");
    return std::move(
        words.message("placement", holdPlacementMessage(region, other.placement))
            .figure("chance", chanceText(other.holdProbability, other.breakProbability, style))
            .figure("points", formatDecimal(points, 3)));
}

std::string holdAnswerText(const HoldRequest& request, const HoldAnswer& answer,
                           ChanceStyle style) {
    const Region& region = request.region;
    // Wider than the longest label, "Territory of theirs that breaks in" (34 characters), so every
    // value starts at the same column.
    constexpr std::size_t width = 38;
    std::string text = holdAnswerMessage(request, answer, style).english() + "\n\n";
    text += row(Message("Chance of keeping the region").english(),
                chanceText(answer.holdProbability, answer.breakProbability, style), width);
    // A safe region has nothing else to show beyond the chance row.
    if (answer.safe) {
        return text;
    }
    // An all-zero or empty placement is shown as "none" rather than as an empty list.
    const auto placed = [&](const std::vector<int>& placement) {
        return std::any_of(placement.begin(), placement.end(), [](int n) { return n > 0; })
                   ? troopsOnMessage(region, placement).english()
                   : Message("none").english();
    };
    text += row(Message("Your reinforcements").english(), placed(answer.best.placement), width);
    text +=
        row(Message("Their reinforcements").english(), placed(answer.best.theirPlacement), width);
    if (answer.firstAttack) {
        text += row(Message("Their first roll").english(),
                    Message("{from} attacks {attack}")
                        .text("from", nameOf(region, answer.firstAttack->from))
                        .text("attack", nameOf(region, answer.firstAttack->attack))
                        .english(),
                    width);
    }
    text += '\n' +
            row(Message("Territory of yours taken").english(), Message("Chance").english(), width);
    // fallProbability is indexed by territory; only yours get a row, with 1 - p as the complement.
    for (std::size_t t = 0; t < region.territories.size(); ++t) {
        if (region.territories[t].yours) {
            text +=
                row("  " + region.territories[t].name,
                    chanceText(answer.fallProbability[t], 1.0 - answer.fallProbability[t], style),
                    width);
        }
    }
    text += '\n' + row(Message("Territory of theirs that breaks in").english(),
                       Message("Chance").english(), width);
    // Only territories of theirs from which a break-in has a chance above 0 are listed.
    for (std::size_t t = 0; t < region.territories.size(); ++t) {
        if (!region.territories[t].yours && answer.breakFromProbability[t] > 0.0) {
            text += row("  " + region.territories[t].name,
                        chanceText(answer.breakFromProbability[t],
                                   1.0 - answer.breakFromProbability[t], style),
                        width);
        }
    }
    if (!answer.alternatives.empty()) {
        text += '\n' + Message("The next best placements:").english() + '\n';
        for (const HoldChoice& other : answer.alternatives) {
            text += "  " + holdAlternativeMessage(request, answer, other, style).english() + "\n";
        }
    }
    // One placement of yours (all on the one territory that can be attacked) is said as one.
    Message weighed =
        answer.work.yourPlacements == 1.0
            ? Message("Weighed {states} states, one placement of yours against {theirs} of "
                      "theirs.")
            : std::move(Message("Weighed {states} states, {yours} placements of yours against "
                                "{theirs} of theirs.")
                            .figure("yours", grouped(answer.work.yourPlacements)));
    // The states and their placements are filled in both branches, so only the yours figure
    // differs between them.
    weighed.figure("states", grouped(answer.work.states))
        .figure("theirs", grouped(answer.work.theirPlacements));
    text += '\n' + weighed.english() + '\n';
    return text;
}

std::string holdReinforcementsNeededText(const HoldRequest& request, double chance,
                                         const HoldReinforcementsNeeded& needed,
                                         ChanceStyle style) {
    // A search that stopped below maxArmySize ended at some other limit, and the sentence says
    // that more would pass the limits. One that reached maxArmySize says only how far it looked.
    if (!needed.reinforcements) {
        return (needed.searchedUpTo < maxArmySize
                    ? Message("No number of reinforcements up to {count} keeps the region with "
                              "{chance} (more would pass the limits).")
                    : Message("No number of reinforcements up to {count} keeps the region with "
                              "{chance}."))
                   .count("count", needed.searchedUpTo)
                   .figure("chance", formatWantedChance(chance, style))
                   .english() +
               "\n";
    }
    // The answer is shown for the request with the number found, so its lead names the placement
    // of those reinforcements.
    HoldRequest asked = request;
    asked.reinforcements = *needed.reinforcements;
    return Message::plural("{count} reinforcement keeps the region with at least {chance}.",
                           "{count} reinforcements keep the region with at least {chance}.",
                           "count")
               .count("count", *needed.reinforcements)
               .figure("chance", formatWantedChance(chance, style))
               .english() +
           "\n\n" + holdAnswerText(asked, *needed.answer, style);
}

// Every territory but the last is taken as an attacker, numbered from 1 with its troops. Conquest
// is breakProbability with holding as its complement, and both rows are shown.
std::string severalAttackersText(const HoldRequest& request, const HoldAnswer& answer,
                                 ChanceStyle style) {
    const auto& territories = request.region.territories;
    const auto attacker = [&](int t) {
        return Message("attacker {number} ({troops} troops)")
            .count("number", t + 1)
            .count("troops", territories[static_cast<std::size_t>(t)].troops)
            .english();
    };
    constexpr std::size_t width = 34;
    std::string text;
    text += row(Message("Chance of conquest").english(),
                chanceText(answer.breakProbability, answer.holdProbability, style), width);
    text += row(Message("Chance of holding").english(),
                chanceText(answer.holdProbability, answer.breakProbability, style), width);
    text += '\n' +
            Message("Every attacker rolls against the one territory while it has troops to "
                    "spare, switching between them as suits the attack best.")
                .english() +
            '\n';
    if (answer.firstAttack) {
        text +=
            row(Message("Best first roll").english(), attacker(answer.firstAttack->from), width);
    }
    text += '\n' +
            row(Message("Conquering roll made by").english(), Message("Chance").english(), width);
    // The bound t + 1 < size leaves out the last territory, which gets no row of its own. Each
    // other row shows breakFromProbability for that attacker, with 1 - p as the complement.
    for (std::size_t t = 0; t + 1 < territories.size(); ++t) {
        text += row(
            "  " + attacker(static_cast<int>(t)),
            chanceText(answer.breakFromProbability[t], 1.0 - answer.breakFromProbability[t], style),
            width);
    }
    return text;
}

} // namespace quarn
