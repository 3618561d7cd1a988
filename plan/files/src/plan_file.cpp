/*
 * Reads and writes plan files with nlohmann JSON. readRegion refuses oversized, malformed, foreign
 * and newer files, then reads each key into PlanTexts, mostly as the texts written. It leaves
 * their meaning to planRequestOf, which readPlan calls only so that it throws on a region that
 * cannot be planned. readPlanFile checks the path's type and reads at most one byte past the limit
 * before calling readPlan. writePlan writes the same keys back in a fixed order, and savePlanFile
 * writes through a ".part" file renamed onto the target.
 */
#include "quarn/plan_file.h"

#include "plan_text_pieces.h"

#include "quarn/army_limits.h"
#include "quarn/battle_rules_text.h"
#include "quarn/dice_presets.h"
#include "quarn/sentence_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace quarn {
namespace {

using Json = nlohmann::json;
using detail::failPlanText;

// The name of the value's JSON kind for messages, taken from the library's type_name.
Message typeOf(const Json& value) {
    return jsonKindName(value.type_name());
}

// A whole number written as a JSON number or as a text of digits that an int cannot hold, as
// written ("1000000000000000000"); std::nullopt for any other value.
std::optional<std::string> beyondInt(const Json& value) {
    // The library keeps unsigned and signed integers apart, so each is compared to the int range
    // in its own type. For example, 3000000000 does not fit and comes back as "3000000000".
    if (value.is_number_integer()) {
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::uint64_t{INT_MAX}
                : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        return fits ? std::nullopt : std::optional(value.dump());
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string text = detail::trimmedText(value.get<std::string>());
    const std::size_t digitsFrom = text.starts_with('-') ? 1 : 0;
    // This needs at least ten digits after an optional minus. Nine or fewer always fit an int, and
    // INT_MAX has ten. "1000000000000000000" qualifies, while "12" and "12a" do not and are read
    // by readTroops as usual.
    const bool digits = text.size() > digitsFrom + 9 &&
                        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digitsFrom),
                                    text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only a long digit text that wholeNumberText refuses is returned, so a long text it does read
    // passes on.
    return digits && !detail::wholeNumberText(text) ? std::optional(text) : std::nullopt;
}

// `where` names the value: the troops of a territory, or the reinforcements. A whole number
// too large for an int is refused by `tooLarge`, given the number as written.
template <class TooLarge>
int readTroops(const Json& value, const Message& where, const Message& source, TooLarge tooLarge) {
    // This is checked first so the cast below never meets a value outside int. It also lets the
    // caller's range message show the number as written rather than saying it is no whole number.
    if (const std::optional<std::string> written = beyondInt(value)) {
        failPlanText(PlanTextProblem::BadValue, source, tooLarge(*written));
    }
    std::optional<int> troops;
    if (value.is_number_integer()) {
        // The value fits an int here, because beyondInt has refused the rest.
        troops = static_cast<int>(value.get<std::int64_t>());
    } else if (value.is_string()) {
        troops = detail::wholeNumberText(value.get<std::string>());
    }
    // A float such as 2.5, a boolean, null, an object or an unreadable text ends here. Negative
    // numbers that fit an int pass this function, since no range is checked here.
    if (!troops) {
        failPlanText(PlanTextProblem::BadValue, source,
                     Message("{source} has {what} as {kind}, where a whole number belongs.")
                         .message("what", where)
                         .message("kind", typeOf(value)));
    }
    return *troops;
}

// An absent key gives nullopt, and a present one must be a string, which is returned untrimmed.
// territory only names the entry in the message.
std::optional<std::string> optionalText(const Json& object, const char* key,
                                        const std::string& territory, const Message& source) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        failPlanText(PlanTextProblem::BadValue, source,
                     Message("{source} has for \"{name}\" \"{key}\" as {kind}, where a text "
                             "belongs.")
                         .text("name", shownText(territory))
                         .text("key", key)
                         .message("kind", typeOf(*found)));
    }
    return found->get<std::string>();
}

// A territory's preset gives a roll against it every die and rule of that preset, as the
// command line's --preset does for a battle.
void takePreset(const std::string& name, PlanTexts::Territory& territory, const Message& source) {
    const DicePreset* preset = findDicePreset(name);
    if (preset == nullptr) {
        failPlanText(PlanTextProblem::BadValue, source,
                     Message("{source} gives \"{name}\" an unknown preset: {problem}.")
                         .text("name", shownText(territory.name))
                         .clause("problem", unknownPresetMessage(name)));
    }
    // The preset is applied to the calculator's default window content, so a dice key the preset
    // leaves alone takes the opening value.
    WindowContent content = defaultWindowContent();
    applyDicePreset(*preset, content);
    const DiceOptions dice = diceOptionsOf(content);
    const BattleRules rules = presetRules(*preset);
    territory.attacker = dice.attacker;
    territory.attackerAdd = dice.attackerAdd;
    territory.defender = dice.defender;
    territory.defenderAdd = dice.defenderAdd;
    // A preset that compares every pair is stored as troops at stake "3", the same text the file
    // uses for that rule. All six fields are overwritten, whatever the entry held before.
    territory.troopsAtStake = rules.everyPair ? std::string(1, '3') : dice.troops;
    territory.ties = tiesText(rules.ties);
}

std::vector<PlanTexts::Territory> readSide(const Json& file, const char* side,
                                           const Message& source) {
    // A side left out reads as an empty list, not an error.
    const auto found = file.find(side);
    if (found == file.end()) {
        return {};
    }
    if (!found->is_array()) {
        failPlanText(
            PlanTextProblem::BadValue, source,
            Message("{source} has \"{key}\" as {kind}, where a list of territories belongs.")
                .text("key", side)
                .message("kind", typeOf(*found)));
    }
    std::vector<PlanTexts::Territory> territories;
    for (const Json& entry : *found) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has an entry of \"{key}\" that is not a territory "
                                 "with a \"name\" text.")
                             .text("key", side));
        }
        PlanTexts::Territory territory;
        // The name goes through readTerritoryName, which uses the source for its messages. Troops
        // default to 0 when the key is left out.
        territory.name = readTerritoryName(entry["name"].get<std::string>(), source);
        const Message where =
            Message("the troops of \"{name}\"").text("name", shownText(territory.name));
        // The lambda captures territory by reference. readTroops below is its only caller, and it
        // runs while territory is in scope and before territory is moved into the list.
        const auto tooLarge = [&territory](const std::string& written) {
            return std::move(Message("{source} gives \"{name}\" {troops} troops; troops must be "
                                     "from {low} to {high}.")
                                 .text("name", shownText(territory.name))
                                 .text("troops", written)
                                 .count("low", 1)
                                 .count("high", maxArmySize));
        };
        territory.troops =
            entry.contains("troops") ? readTroops(entry["troops"], where, source, tooLarge) : 0;
        // The preset is read first, so the keys read after it override single values. For example,
        // "preset" with "defender": "1..6" keeps the preset's other dice.
        if (const auto preset = optionalText(entry, "preset", territory.name, source)) {
            takePreset(*preset, territory, source);
        }
        // A key beside the preset changes what the preset set.
        const auto take = [&](const char* key, std::optional<std::string>& text) {
            if (auto given = optionalText(entry, key, territory.name, source)) {
                text = std::move(given);
            }
        };
        take("attacker", territory.attacker);
        take("attacker-add", territory.attackerAdd);
        take("defender", territory.defender);
        take("defender-add", territory.defenderAdd);
        // troops-at-stake may be a JSON integer, which is kept as its decimal text (3 becomes
        // "3"). Any other value must be text, or optionalText fails.
        if (const auto stake = entry.find("troops-at-stake");
            stake != entry.end() && stake->is_number_integer()) {
            territory.troopsAtStake = std::to_string(stake->get<std::int64_t>());
        } else {
            take("troops-at-stake", territory.troopsAtStake);
        }
        take("ties", territory.ties);
        territories.push_back(std::move(territory));
    }
    return territories;
}

// The calculator's opening dice, every one given: what a file leaves out.
DiceOptions openingDice() {
    return diceOptionsOf(defaultWindowContent());
}

void readDice(const Json& file, PlanTexts& texts, const Message& source) {
    DiceOptions& dice = texts.dice;
    // This is set before the "dice" lookup, so a file without "dice" still gets every opening
    // value. A file that gives only "attacker" keeps the opening values of the others.
    dice = openingDice();
    const auto found = file.find("dice");
    if (found == file.end()) {
        return;
    }
    if (!found->is_object()) {
        failPlanText(PlanTextProblem::BadValue, source,
                     Message("{source} has \"{key}\" as {kind}, where an object of dice belongs.")
                         .text("key", "dice")
                         .message("kind", typeOf(*found)));
    }
    if (const auto ties = found->find("ties"); ties != found->end()) {
        if (!ties->is_string()) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has \"{key}\" as {kind}, where a text belongs.")
                             .text("key", "dice.ties")
                             .message("kind", typeOf(*ties)));
        }
        // Ties are kept in texts.ties, not in DiceOptions, and only a text is accepted.
        texts.ties = ties->get<std::string>();
    }
    // Member pointers let one loop read all five keys into their fields of dice.
    const std::array<std::pair<const char*, std::optional<std::string> DiceOptions::*>, 5> keys{{
        {"attacker", &DiceOptions::attacker},
        {"defender", &DiceOptions::defender},
        {"attacker-add", &DiceOptions::attackerAdd},
        {"defender-add", &DiceOptions::defenderAdd},
        {"troops", &DiceOptions::troops},
    }};
    for (const auto& [key, member] : keys) {
        const auto value = found->find(key);
        if (value == found->end()) {
            continue;
        }
        if (value->is_string()) {
            dice.*member = value->get<std::string>();
        } else if (std::string_view(key) == "troops" && value->is_number_integer()) {
            dice.*member = std::to_string(value->get<std::int64_t>());
        } else {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has \"{key}\" as {kind}, where a text belongs.")
                             .text("key", "dice." + std::string(key))
                             .message("kind", typeOf(*value)));
        }
    }
}

} // namespace

PlanTexts readRegion(std::string_view bytes, std::string_view fileName) {
    const Message source = planFileSource(fileName);
    // The size is checked before parsing, so no more than 64 KiB is ever parsed.
    if (bytes.size() > maxPlanFileSize) {
        failPlanText(PlanTextProblem::TooLarge, source,
                     Message("{source} is larger than 64 KiB, far more than a region takes, so "
                             "it is not read."));
    }
    Json file;
    try {
        file = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        // error.byte is the position where the parser stopped.
        failPlanText(PlanTextProblem::Malformed, source,
                     Message("{source} is not valid JSON (at byte {byte}).")
                         .count("byte", static_cast<std::int64_t>(error.byte)));
    } catch (const Json::out_of_range&) {
        // The parser raises this for a number it cannot hold.
        failPlanText(PlanTextProblem::Malformed, source,
                     Message("{source} holds a number too large to read."));
    }
    // A document that is not an object, such as an array or a bare number, has no format and is
    // WrongKind.
    const auto format = file.is_object() ? file.find("format") : file.end();
    if (format == file.end() || !format->is_string() ||
        format->get<std::string>() != planFormatName) {
        failPlanText(PlanTextProblem::WrongKind, source,
                     Message("{source} is not a Quarn Odds plan file (its \"format\" is not "
                             "\"quarn-odds-plan\")."));
    }
    const auto version = file.find("version");
    // A float or a version below 1 is WrongKind, and a version above planFormatVersion is
    // NewerVersion. Versions 1 and 2 go through the same code below, so version 2 keys in a
    // version 1 file are still taken.
    if (version == file.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() < 1) {
        failPlanText(PlanTextProblem::WrongKind, source,
                     Message("{source} has no valid \"version\" (a whole number from 1), so it "
                             "is not a plan file this program can read."));
    }
    if (version->get<std::int64_t>() > planFormatVersion) {
        failPlanText(PlanTextProblem::NewerVersion, source,
                     Message("{source} was written by a newer version of Quarn Odds (plan "
                             "version {version}; this one reads up to {newest}).")
                         .count("version", version->get<std::int64_t>())
                         .count("newest", planFormatVersion));
    }
    PlanTexts texts;
    // Keys are read in this order: dice, yours, theirs, borders, then the rest. The first bad key
    // met in this order is the one reported.
    readDice(file, texts, source);
    texts.yours = readSide(file, "yours", source);
    texts.theirs = readSide(file, "theirs", source);
    if (const auto borders = file.find("borders"); borders != file.end()) {
        if (!borders->is_array()) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has \"{key}\" as {kind}, where a list of pairs belongs.")
                             .text("key", "borders")
                             .message("kind", typeOf(*borders)));
        }
        for (const Json& border : *borders) {
            if (!border.is_array() || border.size() != 2 || !border[0].is_string() ||
                !border[1].is_string()) {
                failPlanText(PlanTextProblem::BadValue, source,
                             Message("{source} has a border that is not a pair of names, such as "
                                     "[\"North\", \"Gate\"]."));
            }
            // Border names are only trimmed here; whether they name listed territories is not
            // checked in this function.
            texts.borders.emplace_back(detail::trimmedText(border[0].get<std::string>()),
                                       detail::trimmedText(border[1].get<std::string>()));
        }
    }
    if (const auto value = file.find("reinforcements"); value != file.end()) {
        texts.reinforcements = readTroops(
            *value, Message("\"reinforcements\""), source, [](const std::string& written) {
                return std::move(
                    Message("{source} cannot be planned: {problem}.")
                        .clause("problem",
                                Message("The reinforcements must be from {low} to {high}, not "
                                        "{count}.")
                                    .count("low", 0)
                                    .count("high", maxArmySize)
                                    .text("count", written)));
            });
    }
    // Every element must be text. An empty list reads as an empty reinforce, the same as leaving
    // the key out.
    if (const auto value = file.find("reinforce"); value != file.end()) {
        if (!value->is_array() || !std::all_of(value->begin(), value->end(),
                                               [](const Json& v) { return v.is_string(); })) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has \"{key}\" as {kind}, where a list of your "
                                 "territories' names belongs.")
                             .text("key", "reinforce")
                             .message("kind", typeOf(*value)));
        }
        for (const Json& name : *value) {
            texts.reinforce.push_back(detail::trimmedText(name.get<std::string>()));
        }
    }
    if (const auto value = file.find("move-in"); value != file.end()) {
        // A value that is not text fails the same way as an unknown rule name.
        const auto rule =
            value->is_string() ? readMoveInRule(value->get<std::string>()) : std::nullopt;
        if (!rule) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has a \"move-in\" that is none of best, all-but-one, "
                                 "one and dice."));
        }
        texts.moveIn = *rule;
    }
    if (const auto value = file.find("goal"); value != file.end()) {
        const auto goal =
            value->is_string() ? readPlanGoal(value->get<std::string>()) : std::nullopt;
        if (!goal) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has a \"goal\" that is neither all nor count."));
        }
        texts.goal = *goal;
    }
    if (const auto value = file.find("conquest"); value != file.end()) {
        const auto text = [&](const char* key) {
            // The object test comes first, so the [] indexing below is reached only on an object
            // holding both keys as texts.
            return value->is_object() && value->contains(key) && (*value)[key].is_string();
        };
        const auto dice = value->is_object() ? value->find("dice") : value->end();
        if (!text("from") || !text("to") || dice == value->end() || !dice->is_number_integer() ||
            dice->get<std::int64_t>() < 1 || dice->get<std::int64_t>() > 3) {
            failPlanText(PlanTextProblem::BadValue, source,
                         Message("{source} has a \"conquest\" that is not an object with "
                                 "\"from\" and \"to\", the names of two territories of yours, "
                                 "and \"dice\", a whole number from 1 to 3."));
        }
        // Only the shape is checked here; whether from and to are territories of yours is not.
        texts.conquest =
            PlanTexts::Conquest{detail::trimmedText((*value)["from"].get<std::string>()),
                                detail::trimmedText((*value)["to"].get<std::string>()),
                                static_cast<int>(dice->get<std::int64_t>())};
    }
    return texts;
}

PlanTexts readPlan(std::string_view bytes, std::string_view fileName) {
    PlanTexts texts = readRegion(bytes, fileName);
    (void)planRequestOf(texts, planFileSource(fileName));
    return texts;
}

PlanTexts readPlanFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    const Message source = planFileSource(name);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        failPlanText(PlanTextProblem::Missing, source, Message("{source} does not exist."));
    }
    // A folder gets its own Unreadable message, and any other status error gets the plain one.
    if (error || status.type() == std::filesystem::file_type::directory) {
        failPlanText(PlanTextProblem::Unreadable, source,
                     status.type() == std::filesystem::file_type::directory
                         ? Message("{source} is a folder, not a file.")
                         : Message("{source} cannot be read."));
    }
    if (status.type() != std::filesystem::file_type::regular) {
        // A pipe, a device or a socket might never end, or never begin.
        failPlanText(PlanTextProblem::Unreadable, source,
                     Message("{source} is not a regular file (a pipe or a device, say), so it "
                             "is not read."));
    }
    std::ifstream in(path, std::ios::binary);
    // A regular file that cannot be opened, for lack of permission say, is Unreadable.
    if (!in) {
        failPlanText(PlanTextProblem::Unreadable, source, Message("{source} cannot be read."));
    }
    // One byte past the limit is read, so a larger file gives readRegion maxPlanFileSize + 1 bytes
    // and fails as TooLarge without the rest being read.
    std::string bytes(maxPlanFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only badbit counts here. A file shorter than the buffer sets failbit and eofbit, which is
    // the normal end; gcount then gives the bytes read.
    if (in.bad()) {
        failPlanText(PlanTextProblem::Unreadable, source, Message("{source} cannot be read."));
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return readPlan(bytes, name);
}

std::string writePlan(const PlanTexts& texts) {
    using Ordered = nlohmann::ordered_json;
    // ordered_json keeps the keys in the order they are set, the order of the example in
    // plan_file.h.
    Ordered file;
    file["format"] = planFormatName;
    // Version 2 only for a region that uses the rules of whole battles or a territory's own
    // attacker dice, which version 1 lacks.
    const auto newer = [](const PlanTexts::Territory& territory) {
        return territory.troopsAtStake || territory.ties || territory.attacker ||
               territory.attackerAdd;
    };
    // The file is version 2 when the region's troops are "3", the region has ties, or any
    // territory on either side has troops at stake, ties, attacker dice or attacker adds. A
    // territory's defender keys alone keep version 1.
    const bool rules = texts.dice.troops == "3" || texts.ties ||
                       std::any_of(texts.theirs.begin(), texts.theirs.end(), newer) ||
                       std::any_of(texts.yours.begin(), texts.yours.end(), newer);
    file["version"] = rules ? planFormatVersion : 1;
    const DiceOptions opening = openingDice();
    Ordered dice = Ordered::object();
    // Every dice key is written, a missing one with its opening value, so a file read back has all
    // five set.
    dice["attacker"] = texts.dice.attacker.value_or(*opening.attacker);
    dice["defender"] = texts.dice.defender.value_or(*opening.defender);
    dice["attacker-add"] = texts.dice.attackerAdd.value_or(*opening.attackerAdd);
    dice["defender-add"] = texts.dice.defenderAdd.value_or(*opening.defenderAdd);
    const std::string troops = texts.dice.troops.value_or(*opening.troops);
    // A troop count as a number, anything else as typed.
    const auto count = [](const std::string& text) {
        // For example, "2" is written as the number 2, while " 2" or "2d" is written as the text
        // typed. Either way, reading it back gives the same text.
        return text == "1" || text == "2" || text == "3" ? Ordered(text.front() - '0')
                                                         : Ordered(text);
    };
    dice["troops"] = count(troops);
    if (texts.ties) {
        dice["ties"] = *texts.ties;
    }
    file["dice"] = std::move(dice);
    // Every territory's name and troops are written, and its optional keys only when they are set.
    const auto side = [&count](const std::vector<PlanTexts::Territory>& territories) {
        Ordered list = Ordered::array();
        for (const auto& territory : territories) {
            Ordered entry;
            entry["name"] = territory.name;
            entry["troops"] = territory.troops;
            if (territory.attacker) {
                entry["attacker"] = *territory.attacker;
            }
            if (territory.attackerAdd) {
                entry["attacker-add"] = *territory.attackerAdd;
            }
            if (territory.defender) {
                entry["defender"] = *territory.defender;
            }
            if (territory.defenderAdd) {
                entry["defender-add"] = *territory.defenderAdd;
            }
            if (territory.troopsAtStake) {
                entry["troops-at-stake"] = count(*territory.troopsAtStake);
            }
            if (territory.ties) {
                entry["ties"] = *territory.ties;
            }
            list.push_back(std::move(entry));
        }
        return list;
    };
    file["yours"] = side(texts.yours);
    file["theirs"] = side(texts.theirs);
    Ordered borders = Ordered::array();
    for (const auto& [a, b] : texts.borders) {
        borders.push_back(Ordered::array({a, b}));
    }
    file["borders"] = std::move(borders);
    file["reinforcements"] = texts.reinforcements;
    // Left out when empty, which reading takes as the default: every territory of yours.
    if (!texts.reinforce.empty()) {
        file["reinforce"] = texts.reinforce;
    }
    // move-in and goal are always written, even at their defaults.
    file["move-in"] = moveInRuleName(texts.moveIn);
    file["goal"] = planGoalName(texts.goal);
    if (texts.conquest) {
        file["conquest"] = {{"from", texts.conquest->from},
                            {"to", texts.conquest->to},
                            {"dice", texts.conquest->dice}};
    }
    // The replace handler writes U+FFFD for invalid UTF-8 in a name, so writing never throws on a
    // name.
    return file.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

void savePlanFile(const std::filesystem::path& path, const PlanTexts& texts) {
    const Message source = planFileSource(path.string());
    std::filesystem::path temporary = path;
    // The temporary sits beside the target, with ".part" added to the whole name: "north.json"
    // becomes "north.json.part".
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = writePlan(texts);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // This is checked after close, so a failed open, write or flush all end here. The partial
        // temporary is removed, and path is not touched.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            failPlanText(PlanTextProblem::Unwritable, source,
                         Message("{source} cannot be written."));
        }
    }
    std::error_code error;
    // rename replaces an existing file at path. On failure the temporary is removed, reusing the
    // error code, and the call fails as Unwritable.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        failPlanText(PlanTextProblem::Unwritable, source, Message("{source} cannot be written."));
    }
}

} // namespace quarn
