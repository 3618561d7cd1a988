/*
 * Turns plan texts to and from a JSON plan file and a short command-line form, and turns plan
 * texts into a checked PlanRequest. Reading a file goes readPlanFile → readPlan →
 * readDice/readSide and the other keys, then planRequestOf, whose result is dropped so that a file
 * that cannot be planned is refused when it is read. The short form goes through readShortPlan and
 * the same final check. Writing goes writePlan → savePlanFile. Every problem is thrown as a
 * PlanTextError whose message starts with a source phrase and ends with a full stop, with a
 * PlanTextPlace where one field can be pointed to.
 */
#include "quarn/plan_file.h"

#include "quarn/sentence_text.h"

#include "quarn/army_limits.h"
#include "quarn/battle_question.h"
#include "quarn/roll_question.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <system_error>

namespace quarn {
namespace {

using Json = nlohmann::json;

// One table serves both directions: moveInRuleName maps a rule to its name, and readMoveInRule
// maps a name back to its rule.
constexpr std::array<std::pair<MoveInRule, std::string_view>, 4> ruleNames{{
    {MoveInRule::Best, "best"},
    {MoveInRule::AllButOne, "all-but-one"},
    {MoveInRule::One, "one"},
    {MoveInRule::Dice, "dice"},
}};
// Used by readPlanGoal only; planGoalName maps the other way with its own conditional.
constexpr std::array<std::pair<PlanGoal, std::string_view>, 2> goalNames{{
    {PlanGoal::All, "all"},
    {PlanGoal::Count, "count"},
}};

// The subject of each file message, so that fail can append a predicate and build a whole
// sentence.
std::string fileSource(std::string_view fileName) {
    return "The plan file \"" + std::string(fileName) + "\"";
}

// Joins source and what with a space and adds a full stop. For example, source "--yours:" gives
// "--yours: each territory is NAME=TROOPS, …".
[[noreturn]] void fail(PlanTextProblem problem, const std::string& source, const std::string& what,
                       PlanTextPlace place = {}) {
    throw PlanTextError(problem, source + " " + what + ".", std::move(place));
}

// Strips only spaces and tabs at both ends. Other whitespace and inner blanks are kept, so "North
// Gate" stays one name.
std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// A whole number written with digits only, or std::nullopt.
std::optional<int> wholeNumber(std::string_view text) {
    // from_chars accepts a leading '-', so the explicit sign check is what refuses "-3". Worked
    // cases: " 12 " gives 12; "12x" stops early and gives nullopt; a value past int range gives an
    // error and nullopt; "" gives nullopt.
    const std::string plain = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (plain.empty() || error != std::errc{} || end != plain.data() + plain.size() ||
        plain.front() == '-' || plain.front() == '+') {
        return std::nullopt;
    }
    return value;
}

// Shared by the file reader, the short form and planRequestOf. The trimmed result is what callers
// compare against to detect blanks around a name.
std::string readName(std::string_view text, const std::string& source) {
    std::string name = trimmed(text);
    if (name.empty()) {
        fail(PlanTextProblem::BadValue, source, "has a territory without a name");
    }
    if (name.size() > maxTerritoryNameSize) {
        fail(PlanTextProblem::BadValue, source,
             "has a territory name longer than " + std::to_string(maxTerritoryNameSize) +
                 " characters");
    }
    // The cast to unsigned char keeps UTF-8 bytes (≥ 0x80) from counting as control characters.
    // Only bytes below 0x20 and DEL are refused.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        fail(PlanTextProblem::BadValue, source, "has a territory name with a control character");
    }
    return name;
}

std::string typeOf(const Json& value) {
    return value.type_name();
}

// A territory's troops or the reinforcements may be an integer or a digit text. A string goes
// through wholeNumber, so "3" is accepted and "-1" is refused.
int readTroops(const Json& value, const std::string& where, const std::string& source) {
    std::optional<int> troops;
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        // Integers below -1 or above maxArmySize become maxArmySize + 1 instead of wrapping in the
        // int cast. The range checks in planRequestOf or checkPlanRequest then refuse them with a
        // range message rather than a type message.
        troops = wide < -1 || wide > maxArmySize ? maxArmySize + 1 : static_cast<int>(wide);
    } else if (value.is_string()) {
        troops = wholeNumber(value.get<std::string>());
    }
    if (!troops) {
        fail(PlanTextProblem::BadValue, source,
             "has " + where + " as " + typeOf(value) + ", where a whole number belongs");
    }
    return *troops;
}

// An absent key is nullopt, while a present key of another type is an error. `where` is a prefix
// such as `for "Gate" `, placed before the quoted key.
std::optional<std::string> optionalText(const Json& object, const char* key,
                                        const std::string& where, const std::string& source) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        fail(PlanTextProblem::BadValue, source,
             "has " + where + "\"" + key + "\" as " + typeOf(*found) + ", where a text belongs");
    }
    return found->get<std::string>();
}

std::vector<PlanTexts::Territory> readSide(const Json& file, const char* side,
                                           const std::string& source) {
    // A missing side is an empty list, not an error; planRequestOf and checkPlanRequest decide
    // whether the region can still be planned.
    const auto found = file.find(side);
    if (found == file.end()) {
        return {};
    }
    if (!found->is_array()) {
        fail(PlanTextProblem::BadValue, source,
             "has \"" + std::string(side) + "\" as " + typeOf(*found) +
                 ", where a list of territories belongs");
    }
    std::vector<PlanTexts::Territory> territories;
    for (const Json& entry : *found) {
        // The name must be checked as a string here, because entry["name"].get<std::string>()
        // below would otherwise throw a JSON error instead of a PlanTextError.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            fail(PlanTextProblem::BadValue, source,
                 "has an entry of \"" + std::string(side) +
                     "\" that is not a territory with a \"name\" text");
        }
        PlanTexts::Territory territory;
        territory.name = readName(entry["name"].get<std::string>(), source);
        const std::string where = "the troops of \"" + territory.name + "\"";
        territory.troops =
            entry.contains("troops") ? readTroops(entry["troops"], where, source) : 0;
        const std::string of = "for \"" + territory.name + "\" ";
        territory.defender = optionalText(entry, "defender", of, source);
        territory.defenderAdd = optionalText(entry, "defender-add", of, source);
        territories.push_back(std::move(territory));
    }
    return territories;
}

// The calculator's opening dice, every one given: what a file leaves out.
DiceOptions openingDice() {
    return diceOptionsOf(defaultWindowContent());
}

void readDice(const Json& file, DiceOptions& dice, const std::string& source) {
    // Starts from the calculator's opening dice, so a file that leaves out "dice" or some of its
    // keys gets those defaults rather than empty options.
    dice = openingDice();
    const auto found = file.find("dice");
    if (found == file.end()) {
        return;
    }
    if (!found->is_object()) {
        fail(PlanTextProblem::BadValue, source,
             "has \"dice\" as " + typeOf(*found) + ", where an object of dice belongs");
    }
    // A pointer-to-member table lets one loop read each of the five keys into its own DiceOptions
    // field.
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
            fail(PlanTextProblem::BadValue, source,
                 "has \"dice." + std::string(key) + "\" as " + typeOf(*value) +
                     ", where a text belongs");
        }
    }
}

std::string_view diceKeyOf(BattleField field) {
    return battleFieldName(field); // the dice fields' names, as the settings file's keys
}

// Splits on every separator and trims each part, keeping empty parts. "a, b,,c" gives
// ["a","b","","c"], and an empty text gives one empty part. When no separator is left, end is npos
// and substr clamps to the rest of the text.
std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(trimmed(text.substr(start, end - start)));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::vector<PlanTexts::Territory> readShortSide(std::string_view text, const char* option) {
    std::vector<PlanTexts::Territory> territories;
    const std::string source = option;
    // Because splitList returns one empty part for an empty text, an empty or trailing-comma list
    // has an entry with no '=' and is refused as Malformed.
    for (const std::string& entry : splitList(text, ',')) {
        const std::size_t equals = entry.find('=');
        const std::optional<int> troops =
            equals == std::string::npos ? std::nullopt : wholeNumber(entry.substr(equals + 1));
        if (!troops) {
            fail(PlanTextProblem::Malformed, source + ":",
                 "each territory is NAME=TROOPS, such as Gate=3, and \"" + entry + "\" is not");
        }
        // The short form sets no per-territory dice, so both defender texts are left empty.
        territories.push_back({readName(entry.substr(0, equals), source + ":"), *troops, {}, {}});
    }
    return territories;
}

} // namespace

bool operator==(const PlanTexts& a, const PlanTexts& b) {
    // Compares the five dice texts field by field, including whether each was given.
    const auto sameDice = [](const DiceOptions& x, const DiceOptions& y) {
        return x.attacker == y.attacker && x.defender == y.defender &&
               x.attackerAdd == y.attackerAdd && x.defenderAdd == y.defenderAdd &&
               x.troops == y.troops;
    };
    return sameDice(a.dice, b.dice) && a.yours == b.yours && a.theirs == b.theirs &&
           a.borders == b.borders && a.reinforcements == b.reinforcements &&
           a.reinforce == b.reinforce && a.moveIn == b.moveIn && a.goal == b.goal;
}

PlanTextError::PlanTextError(PlanTextProblem problem, std::string message, PlanTextPlace place)
    : problem_(problem), message_(std::move(message)), place_(std::move(place)) {}

std::string readTerritoryName(std::string_view text, std::string_view source) {
    return readName(text, std::string(source));
}

// Accepts lowest..maxArmySize inclusive. The message quotes the raw text, so a caller's `what`
// should read as the subject of a sentence.
int readPlanCount(std::string_view text, std::string_view what, int lowest) {
    const std::optional<int> count = wholeNumber(text);
    if (!count || *count < lowest || *count > maxArmySize) {
        throw PlanTextError(PlanTextProblem::BadValue,
                            std::string(what) + " must be a whole number from " +
                                std::to_string(lowest) + " to " + std::to_string(maxArmySize) +
                                ", not \"" + std::string(text) + "\".");
    }
    return *count;
}

std::string_view moveInRuleName(MoveInRule rule) noexcept {
    for (const auto& [value, name] : ruleNames) {
        if (value == rule) {
            return name;
        }
    }
    // Reached only for a rule value not listed in ruleNames.
    return "best";
}

std::string_view planGoalName(PlanGoal goal) noexcept {
    // Any goal other than All is named "count".
    return goal == PlanGoal::All ? "all" : "count";
}

std::optional<MoveInRule> readMoveInRule(std::string_view name) noexcept {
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

PlanTexts readPlan(std::string_view bytes, std::string_view fileName) {
    const std::string source = fileSource(fileName);
    // The size is checked before parsing, so an oversized input is refused without building any
    // JSON.
    if (bytes.size() > maxPlanFileSize) {
        fail(PlanTextProblem::TooLarge, source,
             "is larger than 64 KiB, far more than a region takes, so it is not read");
    }
    Json file;
    try {
        // nlohmann throws parse_error for bad syntax, which carries the byte offset, and
        // out_of_range for a number it cannot hold. Both are turned into Malformed so no JSON
        // exception leaves this function.
        file = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        fail(PlanTextProblem::Malformed, source,
             "is not valid JSON (at byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range&) {
        fail(PlanTextProblem::Malformed, source, "holds a number too large to read");
    }
    // For a non-object top level, such as an array or number, file.end() stands in for "no
    // format", so that case also reports WrongKind.
    const auto format = file.is_object() ? file.find("format") : file.end();
    if (format == file.end() || !format->is_string() ||
        format->get<std::string>() != planFormatName) {
        fail(PlanTextProblem::WrongKind, source,
             "is not a Quarn Odds plan file (its \"format\" is not \"" +
                 std::string(planFormatName) + "\")");
    }
    // The version must be an integer of at least 1. One that is too new is told apart as
    // NewerVersion, so the caller can say the file came from a later program instead of calling it
    // foreign.
    const auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() < 1) {
        fail(PlanTextProblem::WrongKind, source,
             "has no valid \"version\" (a whole number from 1), so it is not a plan file this "
             "program can read");
    }
    if (version->get<std::int64_t>() > planFormatVersion) {
        fail(PlanTextProblem::NewerVersion, source,
             "was written by a newer version of Quarn Odds (plan version " +
                 std::to_string(version->get<std::int64_t>()) + "; this one reads up to " +
                 std::to_string(planFormatVersion) + ")");
    }
    PlanTexts texts;
    readDice(file, texts.dice, source);
    texts.yours = readSide(file, "yours", source);
    texts.theirs = readSide(file, "theirs", source);
    // Names in a border pair are only trimmed here. Whether they name territories of the region is
    // checked when planRequestOf looks them up.
    if (const auto borders = file.find("borders"); borders != file.end()) {
        if (!borders->is_array()) {
            fail(PlanTextProblem::BadValue, source,
                 "has \"borders\" as " + typeOf(*borders) + ", where a list of pairs belongs");
        }
        for (const Json& border : *borders) {
            if (!border.is_array() || border.size() != 2 || !border[0].is_string() ||
                !border[1].is_string()) {
                fail(PlanTextProblem::BadValue, source,
                     "has a border that is not a pair of names, such as [\"North\", \"Gate\"]");
            }
            texts.borders.emplace_back(trimmed(border[0].get<std::string>()),
                                       trimmed(border[1].get<std::string>()));
        }
    }
    if (const auto value = file.find("reinforcements"); value != file.end()) {
        texts.reinforcements = readTroops(*value, "\"reinforcements\"", source);
    }
    if (const auto value = file.find("reinforce"); value != file.end()) {
        // The list is checked to hold only strings before any are copied, so a bad "reinforce"
        // fails as a whole.
        if (!value->is_array() || !std::all_of(value->begin(), value->end(),
                                               [](const Json& v) { return v.is_string(); })) {
            fail(PlanTextProblem::BadValue, source,
                 "has \"reinforce\" as " + typeOf(*value) +
                     ", where a list of your territories' names belongs");
        }
        for (const Json& name : *value) {
            texts.reinforce.push_back(trimmed(name.get<std::string>()));
        }
    }
    if (const auto value = file.find("move-in"); value != file.end()) {
        // A non-string "move-in" is treated like an unknown name, giving the same message that
        // lists the allowed rules.
        const auto rule =
            value->is_string() ? readMoveInRule(value->get<std::string>()) : std::nullopt;
        if (!rule) {
            fail(PlanTextProblem::BadValue, source,
                 "has a \"move-in\" that is none of best, all-but-one, one and dice");
        }
        texts.moveIn = *rule;
    }
    if (const auto value = file.find("goal"); value != file.end()) {
        const auto goal =
            value->is_string() ? readPlanGoal(value->get<std::string>()) : std::nullopt;
        if (!goal) {
            fail(PlanTextProblem::BadValue, source, "has a \"goal\" that is neither all nor count");
        }
        texts.goal = *goal;
    }
    (void)planRequestOf(texts, source);
    return texts;
}

PlanTexts readPlanFile(const std::filesystem::path& path) {
    // The path's string is used both in messages and as the file name passed to readPlan.
    const std::string name = path.string();
    const std::string source = fileSource(name);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Not-found is tested before the error code, so a missing file is reported as Missing rather
    // than as Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        fail(PlanTextProblem::Missing, source, "does not exist");
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        fail(PlanTextProblem::Unreadable, source,
             status.type() == std::filesystem::file_type::directory ? "is a folder, not a file"
                                                                    : "cannot be read");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(PlanTextProblem::Unreadable, source, "cannot be read");
    }
    // Reads at most one byte more than maxPlanFileSize. A larger file leaves exactly that many
    // bytes, and readPlan's size check refuses it without the rest being read.
    std::string bytes(maxPlanFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching end of file sets eof and fail but not bad, so only bad() means a real read error.
    // gcount then gives the bytes actually read.
    if (in.bad()) {
        fail(PlanTextProblem::Unreadable, source, "cannot be read");
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return readPlan(bytes, name);
}

std::string writePlan(const PlanTexts& texts) {
    using Ordered = nlohmann::ordered_json;
    // ordered_json keeps keys in insertion order, so the written file always lists format,
    // version, dice, sides, borders and the rest in the same order.
    Ordered file;
    file["format"] = planFormatName;
    file["version"] = planFormatVersion;
    const DiceOptions opening = openingDice();
    Ordered dice = Ordered::object();
    // Every dice key is written, with absent options filled from the opening dice. On reading
    // back, the file then gives explicit values equal to the defaults.
    dice["attacker"] = texts.dice.attacker.value_or(*opening.attacker);
    dice["defender"] = texts.dice.defender.value_or(*opening.defender);
    dice["attacker-add"] = texts.dice.attackerAdd.value_or(*opening.attackerAdd);
    dice["defender-add"] = texts.dice.defenderAdd.value_or(*opening.defenderAdd);
    const std::string troops = texts.dice.troops.value_or(*opening.troops);
    // A troops setting of "1" or "2" is written as a JSON integer, and any other text as a string.
    // readDice turns the integer back into the same text.
    if (troops == "1" || troops == "2") {
        dice["troops"] = troops == "1" ? 1 : 2;
    } else {
        dice["troops"] = troops;
    }
    file["dice"] = std::move(dice);
    const auto side = [](const std::vector<PlanTexts::Territory>& territories) {
        Ordered list = Ordered::array();
        for (const auto& territory : territories) {
            Ordered entry;
            entry["name"] = territory.name;
            entry["troops"] = territory.troops;
            if (territory.defender) {
                entry["defender"] = *territory.defender;
            }
            if (territory.defenderAdd) {
                entry["defender-add"] = *territory.defenderAdd;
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
    // An empty reinforce list is left out. readPlan then leaves the list empty, so it reads back
    // the same.
    if (!texts.reinforce.empty()) {
        file["reinforce"] = texts.reinforce;
    }
    file["move-in"] = moveInRuleName(texts.moveIn);
    file["goal"] = planGoalName(texts.goal);
    // Two-space indent, no ASCII escaping. Invalid UTF-8 in names is replaced instead of making
    // dump throw, and a final newline ends the file.
    return file.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

void savePlanFile(const std::filesystem::path& path, const PlanTexts& texts) {
    const std::string source = fileSource(path.string());
    // Writes to the path plus ".part" and renames it over the target only after a full write. An
    // existing plan file is therefore never left half written.
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = writePlan(texts);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes flush errors show up in the stream state. The inner scope
        // also ensures the stream is closed before the rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            fail(PlanTextProblem::Unwritable, source, "cannot be written");
        }
    }
    std::error_code error;
    // If the rename fails, the temporary file is removed. The same error_code is reused, and the
    // result of that removal does not change the reported problem.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        fail(PlanTextProblem::Unwritable, source, "cannot be written");
    }
}

PlanTexts readShortPlan(std::string_view yours, std::string_view theirs, std::string_view borders) {
    PlanTexts texts;
    texts.yours = readShortSide(yours, "--yours");
    texts.theirs = readShortSide(theirs, "--theirs");
    // Borders may be empty or blank, unlike the sides. Each entry must hold exactly one '-', so a
    // territory whose name has a dash cannot be given in this form.
    if (!trimmed(borders).empty()) {
        for (const std::string& border : splitList(borders, ',')) {
            const std::size_t dash = border.find('-');
            if (dash == std::string::npos || border.find('-', dash + 1) != std::string::npos) {
                fail(PlanTextProblem::Malformed, "--borders:",
                     "each border is NAME-NAME, such as North-Gate, and \"" + border + "\" is not");
            }
            texts.borders.emplace_back(trimmed(border.substr(0, dash)),
                                       trimmed(border.substr(dash + 1)));
        }
    }
    (void)planRequestOf(texts, "The region of --yours, --theirs and --borders");
    return texts;
}

// The dice are checked first, then territories (yours, then theirs), then borders and reinforce
// names, then checkPlanRequest. The first failure is thrown with a PlanTextPlace pointing at the
// field to correct.
PlanRequest planRequestOf(const PlanTexts& texts, std::string_view source) {
    const std::string from(source);
    PlanRequest request;
    request.moveIn = texts.moveIn;
    request.goal = texts.goal;
    request.reinforcements = texts.reinforcements;
    try {
        request.region.dice = contentFromDiceOptions(texts.dice);
        requireRollExists(request.region.dice);
    } catch (const BattleInputError& error) {
        // The failing battle field's name doubles as the key under "dice", so the message and
        // place name the JSON key the user wrote.
        const std::string key(diceKeyOf(error.field()));
        fail(PlanTextProblem::BadValue, from,
             "is wrong in \"dice." + key + "\": " + sentenceAsClause(error.message()),
             {PlanTextPlace::Field::Dice, false, -1, key});
    }
    // Maps each name to its index in request.region.territories. Yours are added first, so with
    // two of yours and one of theirs the indices are 0, 1 and 2, and borders and reinforce lists
    // refer to territories by those numbers.
    std::map<std::string, int, std::less<>> index;
    const auto add = [&](const PlanTexts::Territory& territory, bool yours, int at) {
        const auto place = [&](PlanTextPlace::Field field) {
            return PlanTextPlace{field, yours, at, {}};
        };
        try {
            // readName trims, so a result differing from the stored name means the name had blanks
            // around it. Names from readSide and readShortSide are already trimmed; this catches
            // PlanTexts built elsewhere.
            if (readName(territory.name, from) != territory.name) {
                fail(PlanTextProblem::BadValue, from,
                     "has a territory name with blanks around it, \"" + territory.name + "\"");
            }
        } catch (const PlanTextError& error) {
            // readName's own errors carry no place, so they are rethrown with the Name place of
            // this territory.
            throw PlanTextError(error.problem(), error.message(),
                                place(PlanTextPlace::Field::Name));
        }
        // The new index is the map's size before insertion. A duplicate leaves the map unchanged
        // and is refused, whichever side repeats the name.
        if (!index.emplace(territory.name, static_cast<int>(index.size())).second) {
            fail(PlanTextProblem::BadValue, from, "names \"" + territory.name + "\" twice",
                 place(PlanTextPlace::Field::Name));
        }
        if (territory.troops < 1 || territory.troops > maxArmySize) {
            fail(PlanTextProblem::BadValue, from,
                 "gives \"" + territory.name + "\" " + std::to_string(territory.troops) +
                     " troops; troops must be from 1 to " + std::to_string(maxArmySize),
                 place(PlanTextPlace::Field::Troops));
        }
        RegionTerritory region{territory.name, yours, territory.troops, std::nullopt};
        // A territory of theirs gets its own dice only when it overrides defender or defender-add.
        // The remaining options are copied from the region's dice, and every other territory keeps
        // nullopt.
        if (!yours && (territory.defender || territory.defenderAdd)) {
            DiceOptions own = texts.dice;
            own.defender = territory.defender ? territory.defender : texts.dice.defender;
            own.defenderAdd =
                territory.defenderAdd ? territory.defenderAdd : texts.dice.defenderAdd;
            try {
                region.dice = contentFromDiceOptions(own);
                requireRollExists(*region.dice);
            } catch (const BattleInputError& error) {
                fail(PlanTextProblem::BadValue, from,
                     "is wrong in the \"" + std::string(diceKeyOf(error.field())) + "\" of \"" +
                         territory.name + "\": " + sentenceAsClause(error.message()),
                     place(PlanTextPlace::Field::Defender));
            }
        }
        request.region.territories.push_back(std::move(region));
    };
    for (std::size_t k = 0; k < texts.yours.size(); ++k) {
        add(texts.yours[k], true, static_cast<int>(k));
    }
    for (std::size_t k = 0; k < texts.theirs.size(); ++k) {
        add(texts.theirs[k], false, static_cast<int>(k));
    }
    // The place records the field and the index k within the borders or reinforce list, with
    // `yours` set to false because the position is not a side's.
    const auto find = [&](const std::string& name, const char* what, PlanTextPlace::Field field,
                          std::size_t at) {
        const auto found = index.find(name);
        if (found == index.end()) {
            fail(PlanTextProblem::BadValue, from,
                 std::string("has ") + what + " \"" + name +
                     "\", which is no territory of the region",
                 {field, false, static_cast<int>(at), {}});
        }
        return found->second;
    };
    for (std::size_t k = 0; k < texts.borders.size(); ++k) {
        const auto& [a, b] = texts.borders[k];
        request.region.borders.emplace_back(
            find(a, "a border with", PlanTextPlace::Field::Border, k),
            find(b, "a border with", PlanTextPlace::Field::Border, k));
    }
    for (std::size_t k = 0; k < texts.reinforce.size(); ++k) {
        request.reinforce.push_back(
            find(texts.reinforce[k], "reinforcements for", PlanTextPlace::Field::Reinforce, k));
    }
    try {
        checkPlanRequest(request);
    } catch (const PlanFailure& failure) {
        PlanTextPlace place;
        // Only BadReinforcements gets a place. A count outside 0..maxArmySize points at the
        // number, and any other such failure points at the reinforce list.
        if (failure.problem() == PlanProblem::BadReinforcements) {
            place.field = request.reinforcements < 0 || request.reinforcements > maxArmySize
                              ? PlanTextPlace::Field::Reinforcements
                              : PlanTextPlace::Field::Reinforce;
        }
        fail(PlanTextProblem::BadValue, from,
             "cannot be planned: " + sentenceAsClause(failure.message()), place);
    }
    return request;
}

} // namespace quarn
