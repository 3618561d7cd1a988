/*
 * Reads the words of a plan into PlanTexts and turns PlanTexts into a checked PlanRequest. Each
 * refusal is a PlanTextError whose Message names its source and whose PlanTextPlace points at the
 * field, side and entry at fault. The short form of --yours, --theirs and --borders is split into
 * entries, and each name passes readName's checks. readShortPlan then runs planRequestOf over the
 * result only so that a bad region is refused early. planRequestOf settles the region's dice and
 * rules, adds your territories and then theirs under consecutive indices, resolves borders,
 * reinforcements and a pending conquest by name, and finally hands the request to
 * checkPlanRequest.
 */
#include "quarn/plan_texts.h"

#include "plan_text_pieces.h"

#include "quarn/army_limits.h"
#include "quarn/battle_question.h"
#include "quarn/battle_rules_text.h"
#include "quarn/plan_words.h"
#include "quarn/roll_question.h"
#include "quarn/sentence_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <system_error>

namespace quarn {
namespace detail {

[[noreturn]] void failPlanText(PlanTextProblem problem, const Message& source, Message sentence,
                               PlanTextPlace place) {
    // The {source} placeholder is filled here, so callers write sentences that use {source} and
    // pass the source separately.
    throw PlanTextError(problem, std::move(sentence.message("source", source)), std::move(place));
}

std::string trimmedText(std::string_view text) {
    // Only blanks and tabs are trimmed, not line breaks; a text of nothing but blanks becomes
    // empty.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::optional<int> wholeNumberText(std::string_view text) {
    const std::string plain = trimmedText(text);
    int value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // std::from_chars accepts a leading minus for int, so '-' is refused here; a '+' is not
    // accepted by from_chars and fails as a parse error. Trailing characters as in "12a", an empty
    // text and a value that overflows int also give nullopt, while " 007 " reads as 7.
    if (plain.empty() || error != std::errc{} || end != plain.data() + plain.size() ||
        plain.front() == '-' || plain.front() == '+') {
        return std::nullopt;
    }
    return value;
}

void takeTroopsAtStake(DiceOptions& dice, BattleRules& rules,
                       const std::optional<std::string>& troops) {
    // Without troops text nothing changes. readEveryPair decides from the text whether every pair
    // is compared; if so the dice see troops "2", and otherwise the typed text is kept as it
    // stands.
    if (troops) {
        rules.everyPair = readEveryPair(*troops);
        dice.troops = rules.everyPair ? std::optional<std::string>("2") : troops;
    }
}

void takeOwnRules(const PlanTexts::Territory& territory, const DiceOptions& regionDice,
                  const BattleRules& regionRules, const Message& source, const PlanTextPlace& place,
                  RegionTerritory& region) {
    // Troops at stake count as own dice because they rewrite dice.troops; ties alone change only
    // the rules.
    const bool ownDice = territory.attacker || territory.attackerAdd || territory.defender ||
                         territory.defenderAdd || territory.troopsAtStake;
    // A territory with nothing of its own keeps region.dice and region.rules as the caller set
    // them.
    if (!ownDice && !territory.ties) {
        return;
    }
    // Each refusal names the key and the territory and carries the error's own sentence as its
    // problem.
    const auto refuse = [&](std::string_view key, const BattleInputError& error) {
        failPlanText(PlanTextProblem::BadValue, source,
                     Message("{source} is wrong in the \"{key}\" of \"{name}\": {problem}.")
                         .text("key", key)
                         .text("name", shownText(territory.name))
                         .clause("problem", error.sentence()),
                     place);
    };
    // The territory starts from the region's dice, and only the fields it sets are laid over them;
    // each pair maps a territory field to the dice field it replaces.
    DiceOptions dice = regionDice;
    for (const auto& [mine, regions] : {std::pair{&territory.attacker, &dice.attacker},
                                        std::pair{&territory.attackerAdd, &dice.attackerAdd},
                                        std::pair{&territory.defender, &dice.defender},
                                        std::pair{&territory.defenderAdd, &dice.defenderAdd}}) {
        if (*mine) {
            *regions = *mine;
        }
    }
    BattleRules rules = regionRules;
    try {
        takeTroopsAtStake(dice, rules, territory.troopsAtStake);
        if (territory.ties) {
            rules.ties = readTies(*territory.ties);
        }
    } catch (const BattleInputError& error) {
        // Errors from troops at stake and from ties are told apart by the error's field, so the
        // refusal names the key that was typed.
        refuse(error.field() == BattleField::Ties ? "ties" : "troops-at-stake", error);
    }
    try {
        // Own dice are stored whenever any dice field was given, even if they equal the region's,
        // and the roll they describe must exist.
        if (ownDice) {
            region.dice = contentFromDiceOptions(dice);
            requireRollExists(*region.dice);
        }
    } catch (const BattleInputError& error) {
        refuse(battleFieldName(error.field()), error);
    }
    // Rules are stored only when they differ from the region's, so a ties value equal to the
    // region's leaves region.rules empty.
    if (rules != regionRules) {
        region.rules = rules;
    }
}

void takeBordersAndReinforce(const PlanTexts& texts, const TerritoryIndex& index,
                             const Message& source, std::vector<std::pair<int, int>>& borders,
                             std::vector<int>& reinforce) {
    // A name missing from the index is refused with a place that holds the field and the entry's
    // position in its list; the side flag is given as false.
    const auto find = [&](const std::string& name, PlanTextPlace::Field field, std::size_t at) {
        const auto found = index.find(name);
        if (found == index.end()) {
            failPlanText(PlanTextProblem::BadValue, source,
                         (field == PlanTextPlace::Field::Border
                              ? Message("{source} has a border with \"{name}\", which is no "
                                        "territory of the region.")
                              : Message("{source} has reinforcements for \"{name}\", which is "
                                        "no territory of the region."))
                             .text("name", shownText(name)),
                         {field, false, static_cast<int>(at), {}});
        }
        return found->second;
    };
    // Entries are appended in text order; the outputs are not cleared and duplicates are not
    // checked. Both ends of a border are resolved before emplace_back runs, so an entry with a bad
    // name adds nothing.
    for (std::size_t k = 0; k < texts.borders.size(); ++k) {
        const auto& [a, b] = texts.borders[k];
        borders.emplace_back(find(a, PlanTextPlace::Field::Border, k),
                             find(b, PlanTextPlace::Field::Border, k));
    }
    for (std::size_t k = 0; k < texts.reinforce.size(); ++k) {
        reinforce.push_back(find(texts.reinforce[k], PlanTextPlace::Field::Reinforce, k));
    }
}

} // namespace detail

namespace {

// moveInRuleName and readMoveInRule both walk this table, so writing a rule and reading it back
// use the same names.
constexpr std::array<std::pair<MoveInRule, std::string_view>, 4> ruleNames{{
    {MoveInRule::Best, "best"},
    {MoveInRule::AllButOne, "all-but-one"},
    {MoveInRule::One, "one"},
    {MoveInRule::Dice, "dice"},
}};
constexpr std::array<std::pair<PlanGoal, std::string_view>, 2> goalNames{{
    {PlanGoal::All, "all"},
    {PlanGoal::Count, "count"},
}};

// The characters of a UTF-8 text, one for each byte that starts one (a byte that does not
// start a well-formed sequence counts as one character of its own).
std::vector<char32_t> charactersOf(std::string_view text) {
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The length comes from the lead byte alone: below 0x80 it is one byte, from 0xf0 four,
        // from 0xe0 three, and two for anything else, including stray continuation bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        // The lead keeps only its payload bits. For "é", bytes 0xc3 0xa9, that is 0x03, and the
        // loop makes (0x03 << 6) | 0x29 = 0xe9.
        char32_t c = lead < 0x80    ? lead
                     : lead >= 0xf0 ? lead & 0x07u
                     : lead >= 0xe0 ? lead & 0x0fu
                                    : lead & 0x1fu;
        std::size_t k = 1;
        // Only a lead of 0xc0 or above takes continuation bytes. The loop stops at the first byte
        // not of the form 10xxxxxx, or at the end of the text.
        for (; lead >= 0xc0 && k < length && at + k < text.size(); ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xc0u) != 0x80u) {
                break;
            }
            c = (c << 6) | (next & 0x3fu);
        }
        // A sequence cut short, or a lone byte from 0x80 to 0xbf, is pushed as its own byte value
        // and only that byte is skipped, so the bytes after it are read afresh. Lone bytes 0x80 to
        // 0x9f thus fall in the control range that readName refuses.
        characters.push_back(lead >= 0xc0 && k == length ? c : lead);
        at += lead >= 0xc0 && k == length ? length : 1;
    }
    return characters;
}

// The marks, embeddings, overrides and isolates that change the direction text is shown in.
bool isDirectionControl(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Refusals here carry a default place; planRequestOf rethrows them with the territory's place,
// while readShortSide passes them on as they are.
std::string readName(std::string_view text, const Message& source) {
    std::string name = detail::trimmedText(text);
    if (name.empty()) {
        detail::failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} has a territory without a name."));
    }
    const std::vector<char32_t> characters = charactersOf(name);
    // The limit counts characters as charactersOf splits them, not bytes, so "é" counts once.
    if (characters.size() > maxTerritoryNameSize) {
        detail::failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} has a territory name longer than {most} characters.")
                                 .count("most", static_cast<std::int64_t>(maxTerritoryNameSize)));
    }
    // Refused here are C0 controls (which include a tab inside the name), DEL and C1 controls.
    if (std::any_of(characters.begin(), characters.end(),
                    [](char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); })) {
        detail::failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} has a territory name with a control character."));
    }
    if (std::any_of(characters.begin(), characters.end(), isDirectionControl)) {
        detail::failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} has a territory name with a control of the "
                                     "writing direction."));
    }
    return name;
}

// An option of the short form as messages name it: "--yours:".
Message optionSource(std::string_view option) {
    return Message("{option}:").text("option", option);
}

std::string_view diceKeyOf(BattleField field) {
    return battleFieldName(field); // the dice fields' names, as the settings file's keys
}

std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // At least one part is always returned: an empty text gives one empty part, and "a,,b" gives
    // "a", "" and "b". When no separator is left, end is npos and substr takes the rest of the
    // text.
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(detail::trimmedText(text.substr(start, end - start)));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::vector<PlanTexts::Territory> readShortSide(std::string_view text, const char* option) {
    std::vector<PlanTexts::Territory> territories;
    const Message source = optionSource(option);
    // An empty text splits into one empty entry, which has no '=' and is refused as malformed.
    // Troops are only parsed here; their range is checked in planRequestOf.
    for (const std::string& entry : splitList(text, ',')) {
        const std::size_t equals = entry.find('=');
        // Everything after the first '=' must be a whole number, so "Gate=3=4" and "Gate=" are
        // refused, as is an entry with no '='.
        const std::optional<int> troops = equals == std::string::npos
                                              ? std::nullopt
                                              : detail::wholeNumberText(entry.substr(equals + 1));
        if (!troops) {
            detail::failPlanText(PlanTextProblem::Malformed, source,
                                 Message("{source} each territory is NAME=TROOPS, such as Gate=3, "
                                         "and \"{entry}\" is not.")
                                     .text("entry", entry));
        }
        PlanTexts::Territory territory;
        territory.name = readName(entry.substr(0, equals), source);
        territory.troops = *troops;
        territories.push_back(std::move(territory));
    }
    return territories;
}

} // namespace

bool operator==(const PlanTexts& a, const PlanTexts& b) {
    // DiceOptions are compared here on their five fields, one by one.
    const auto sameDice = [](const DiceOptions& x, const DiceOptions& y) {
        return x.attacker == y.attacker && x.defender == y.defender &&
               x.attackerAdd == y.attackerAdd && x.defenderAdd == y.defenderAdd &&
               x.troops == y.troops;
    };
    return sameDice(a.dice, b.dice) && a.ties == b.ties && a.yours == b.yours &&
           a.theirs == b.theirs && a.borders == b.borders && a.reinforcements == b.reinforcements &&
           a.reinforce == b.reinforce && a.moveIn == b.moveIn && a.goal == b.goal &&
           a.conquest == b.conquest;
}

// english_ is computed from sentence_, which is only safe if sentence_ is declared before english_
// in the class. Members are initialised in declaration order, not in the order listed here.
PlanTextError::PlanTextError(PlanTextProblem problem, Message sentence, PlanTextPlace place)
    : problem_(problem), sentence_(std::move(sentence)), english_(sentence_.english()),
      place_(std::move(place)) {}

Message typedRegionSource() {
    return Message("The region");
}

Message planFileSource(std::string_view fileName) {
    return Message("The plan file \"{name}\"").text("name", shownText(fileName));
}

Message exampleSource(std::string_view name) {
    return Message("The example \"{name}\"").text("name", shownText(name));
}

Message shortFormSource() {
    return Message("The region of --yours, --theirs and --borders");
}

Message cannotBePlannedMessage(const Message& source, const Message& problem) {
    return std::move(Message("{source} cannot be planned: {problem}.")
                         .message("source", source)
                         .clause("problem", problem));
}

Message reinforcementsOptionName() {
    return Message("--reinforcements: The reinforcements");
}

Message reinforcementsCountName() {
    return Message("The reinforcements");
}

Message troopsCountName(std::string_view territory) {
    return Message("The troops of \"{name}\"").text("name", shownText(territory));
}

std::string readTerritoryName(std::string_view text, const Message& source) {
    return readName(text, source);
}

int readPlanCount(std::string_view text, const Message& what, int lowest) {
    const std::optional<int> count = detail::wholeNumberText(text);
    // A nullopt covers text that is not plain digits. The accepted range is from lowest to
    // maxArmySize inclusive, and the error carries a default place.
    if (!count || *count < lowest || *count > maxArmySize) {
        throw PlanTextError(PlanTextProblem::BadValue,
                            Message("{what} must be a whole number from {low} to {high}, not "
                                    "\"{typed}\".")
                                .message("what", what)
                                .count("low", lowest)
                                .count("high", maxArmySize)
                                .text("typed", shownText(text)));
    }
    return *count;
}

std::string_view moveInRuleName(MoveInRule rule) noexcept {
    for (const auto& [value, name] : ruleNames) {
        if (value == rule) {
            return name;
        }
    }
    // A value missing from the table falls back to "best".
    return "best";
}

std::string_view planGoalName(PlanGoal goal) noexcept {
    // Any goal other than All is named "count".
    return goal == PlanGoal::All ? "all" : "count";
}

std::optional<MoveInRule> readMoveInRule(std::string_view name) noexcept {
    // Names must match exactly, with no trimming and no change of case.
    for (const auto& [value, known] : ruleNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<PlanGoal> readPlanGoal(std::string_view name) noexcept {
    for (const auto& [value, known] : goalNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

PlanTexts readShortRegion(std::string_view yours, std::string_view theirs,
                          std::string_view borders) {
    PlanTexts texts;
    texts.yours = readShortSide(yours, "--yours");
    texts.theirs = readShortSide(theirs, "--theirs");
    // Borders may be left blank, unlike the two sides. Otherwise each entry needs exactly one '-',
    // so a name containing a dash cannot appear in this form.
    if (!detail::trimmedText(borders).empty()) {
        for (const std::string& border : splitList(borders, ',')) {
            const std::size_t dash = border.find('-');
            if (dash == std::string::npos || border.find('-', dash + 1) != std::string::npos) {
                detail::failPlanText(PlanTextProblem::Malformed, optionSource("--borders"),
                                     Message("{source} each border is NAME-NAME, such as "
                                             "North-Gate, and \"{entry}\" is not.")
                                         .text("entry", border));
            }
            // Border names are only trimmed here; whether they name territories is checked by
            // planRequestOf through its index.
            texts.borders.emplace_back(detail::trimmedText(border.substr(0, dash)),
                                       detail::trimmedText(border.substr(dash + 1)));
        }
    }
    return texts;
}

PlanTexts readShortPlan(std::string_view yours, std::string_view theirs, std::string_view borders,
                        std::optional<PlanTexts::Conquest> conquest) {
    PlanTexts texts = readShortRegion(yours, theirs, borders);
    texts.conquest = std::move(conquest);
    (void)planRequestOf(texts, shortFormSource());
    return texts;
}

PlanRequest planRequestOf(const PlanTexts& texts, const Message& source) {
    const Message& from = source;
    PlanRequest request;
    request.moveIn = texts.moveIn;
    request.goal = texts.goal;
    request.reinforcements = texts.reinforcements;
    // The region's dice and rules are settled first, because territories with their own dice start
    // from them.
    DiceOptions regionDice = texts.dice;
    try {
        detail::takeTroopsAtStake(regionDice, request.region.rules, texts.dice.troops);
        if (texts.ties) {
            request.region.rules.ties = readTies(*texts.ties);
        }
        request.region.dice = contentFromDiceOptions(regionDice);
        requireRollExists(request.region.dice);
    } catch (const BattleInputError& error) {
        // Any error here is reported under "dice." plus the field's key, with a Dice place that
        // carries the key.
        const std::string key(diceKeyOf(error.field()));
        detail::failPlanText(PlanTextProblem::BadValue, from,
                             Message("{source} is wrong in \"{key}\": {problem}.")
                                 .text("key", "dice." + key)
                                 .clause("problem", error.sentence()),
                             {PlanTextPlace::Field::Dice, false, -1, key});
    }
    // The index gives each name its position in request.region.territories. emplace receives
    // index.size() before inserting, and each territory is pushed right after, yours first and
    // then theirs, so two of yours and one of theirs get 0, 1 and 2.
    detail::TerritoryIndex index;
    const bool conquestWaits = texts.conquest.has_value();
    const auto add = [&](const PlanTexts::Territory& territory, bool yours, int at) {
        const auto place = [&](PlanTextPlace::Field field) {
            return PlanTextPlace{field, yours, at, {}};
        };
        // Refusals from readName, and the one for a name that is not already trimmed, are caught
        // and thrown again with this territory's Name place, which readName does not have.
        try {
            if (readName(territory.name, from) != territory.name) {
                detail::failPlanText(
                    PlanTextProblem::BadValue, from,
                    Message("{source} has a territory name with blanks around it, \"{name}\".")
                        .text("name", shownText(territory.name)));
            }
        } catch (const PlanTextError& error) {
            throw PlanTextError(error.problem(), error.sentence(),
                                place(PlanTextPlace::Field::Name));
        }
        // A second territory of the same name is refused, whichever side either one is on.
        if (!index.emplace(territory.name, static_cast<int>(index.size())).second) {
            detail::failPlanText(
                PlanTextProblem::BadValue, from,
                Message("{source} names \"{name}\" twice.").text("name", shownText(territory.name)),
                place(PlanTextPlace::Field::Name));
        }
        // The territory a pending conquest moves into may hold 0 troops before its move-in; every
        // other territory needs from 1 to maxArmySize.
        const bool takenNow = conquestWaits && yours && texts.conquest->to == territory.name;
        if (territory.troops < (takenNow ? 0 : 1) || territory.troops > maxArmySize) {
            detail::failPlanText(PlanTextProblem::BadValue, from,
                                 Message("{source} gives \"{name}\" {troops} troops; troops "
                                         "must be from {low} to {high}.")
                                     .text("name", shownText(territory.name))
                                     .count("troops", territory.troops)
                                     .count("low", 1)
                                     .count("high", maxArmySize),
                                 place(PlanTextPlace::Field::Troops));
        }
        // Territories start without dice or rules of their own. Only theirs can receive them,
        // through takeOwnRules, and own dice given for yours are not read.
        RegionTerritory region{territory.name, yours, territory.troops, std::nullopt, std::nullopt};
        if (!yours) {
            detail::takeOwnRules(territory, regionDice, request.region.rules, from,
                                 place(PlanTextPlace::Field::Defender), region);
        }
        request.region.territories.push_back(std::move(region));
    };
    for (std::size_t k = 0; k < texts.yours.size(); ++k) {
        add(texts.yours[k], true, static_cast<int>(k));
    }
    for (std::size_t k = 0; k < texts.theirs.size(); ++k) {
        add(texts.theirs[k], false, static_cast<int>(k));
    }
    // Borders and reinforcements can only be resolved once every name is in the index.
    detail::takeBordersAndReinforce(texts, index, from, request.region.borders, request.reinforce);
    if (texts.conquest) {
        // Conquest names are looked up in the one index that holds both sides.
        const auto named = [&](const std::string& name) {
            const auto found = index.find(name);
            if (found == index.end()) {
                detail::failPlanText(PlanTextProblem::BadValue, from,
                                     Message("{source} has a conquest waiting with \"{name}\", "
                                             "which is no territory of the region.")
                                         .text("name", shownText(name)),
                                     {PlanTextPlace::Field::Conquest, false, -1, {}});
            }
            return found->second;
        };
        request.conquest = PendingConquest{named(texts.conquest->from), named(texts.conquest->to),
                                           texts.conquest->dice};
    }
    try {
        checkPlanRequest(request);
    } catch (const PlanFailure& failure) {
        PlanTextPlace place;
        if (failure.problem() == PlanProblem::BadConquest) {
            place.field = PlanTextPlace::Field::Conquest;
        }
        if (failure.problem() == PlanProblem::BadReinforcements) {
            place.field = request.reinforcements < 0 || request.reinforcements > maxArmySize
                              ? PlanTextPlace::Field::Reinforcements
                              : PlanTextPlace::Field::Reinforce;
        }
        throw PlanTextError(PlanTextProblem::BadValue,
                            cannotBePlannedMessage(from, planFailureSentence(failure)), place);
    }
    return request;
}

} // namespace quarn
