#include "quarn/setup_file.h"

#include "quarn/battle_question.h"
#include "quarn/battle_rules_text.h"
#include "quarn/number_text.h"
#include "quarn/run_failure.h"
#include "quarn/sentence_text.h"
#include "quarn/window_content_fields.h"
#include "text_pieces.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

namespace quarn {
namespace {

Message quoted(std::string_view fileName) {
    return Message("The settings file \"{name}\"").text("name", shownText(fileName));
}

// `sentence` names the file as {source}.
[[noreturn]] void fail(SetupFileProblem problem, std::string_view fileName, Message sentence) {
    throw SetupFileError(problem, std::move(sentence.message("source", quoted(fileName))));
}

// The keys of a section, named as their fields (battleFieldName), and the members they fill, in
// the order they are written.
struct Key {
    BattleField field;
    std::string SetupTexts::*member;
};
constexpr std::array<Key, 6> diceKeys{{
    {BattleField::AttackerDice, &SetupTexts::attacker},
    {BattleField::DefenderDice, &SetupTexts::defender},
    {BattleField::AttackerAdd, &SetupTexts::attackerAdd},
    {BattleField::DefenderAdd, &SetupTexts::defenderAdd},
    {BattleField::Troops, &SetupTexts::troops},
    {BattleField::Ties, &SetupTexts::ties},
}};
// "balanced", true or false, comes between "stop-at" and "balance".
constexpr std::array<Key, 4> battleKeys{{
    {BattleField::Attackers, &SetupTexts::attackers},
    {BattleField::Defenders, &SetupTexts::defenders},
    {BattleField::StopAt, &SetupTexts::stopAt},
    {BattleField::Balance, &SetupTexts::balance},
}};

// "balanced": true or false; left out, balanced when the file gives the balance's figures.
void readBalanced(const nlohmann::json& file, SetupTexts& setup, std::string_view fileName) {
    const auto battle = file.find("battle");
    if (battle == file.end()) {
        return;
    }
    const auto value = battle->find(battleFieldName(BattleField::Balanced));
    if (value == battle->end()) {
        setup.balanced = battle->contains(battleFieldName(BattleField::Balance));
    } else if (value->is_boolean()) {
        setup.balanced = value->get<bool>();
    } else {
        fail(SetupFileProblem::BadValue, fileName,
             Message("{source} has \"{key}\" as {kind}, where true or false belongs.")
                 .text("key", "battle.balanced")
                 .message("kind", jsonKindName(value->type_name())));
    }
}

template <std::size_t Count>
void readSection(const nlohmann::json& file, std::string_view section,
                 const std::array<Key, Count>& keys, SetupTexts& setup, std::string_view fileName) {
    const auto found = file.find(section);
    if (found == file.end()) {
        return;
    }
    if (!found->is_object()) {
        fail(SetupFileProblem::BadValue, fileName,
             Message("{source} has \"{key}\" as {kind}, where an object of settings belongs.")
                 .text("key", section)
                 .message("kind", jsonKindName(found->type_name())));
    }
    for (const Key& key : keys) {
        const std::string_view name = battleFieldName(key.field);
        const auto value = found->find(name);
        if (value == found->end()) {
            continue;
        }
        const std::string where = std::string(section) + "." + std::string(name);
        if (value->is_string()) {
            setup.*key.member = value->get<std::string>();
        } else if (key.field == BattleField::Troops && value->is_number_integer()) {
            setup.*key.member = std::to_string(value->get<std::int64_t>());
        } else {
            fail(SetupFileProblem::BadValue, fileName,
                 Message("{source} has \"{key}\" as {kind}, where a text belongs.")
                     .text("key", where)
                     .message("kind", jsonKindName(value->type_name())));
        }
    }
}

// The key of a field in the file: its name in its section; a field no setup holds has none.
std::string keyOf(BattleField field) {
    for (const Key& key : diceKeys) {
        if (key.field == field) {
            return "dice." + std::string(battleFieldName(field));
        }
    }
    for (const Key& key : battleKeys) {
        if (key.field == field) {
            return "battle." + std::string(battleFieldName(field));
        }
    }
    if (field == BattleField::Balanced) {
        return "battle.balanced";
    }
    return "a value";
}

} // namespace

SetupFileError::SetupFileError(SetupFileProblem problem, Message sentence)
    : problem_(problem), sentence_(std::move(sentence)), english_(sentence_.english()) {}

namespace {

// The first value of `setup` that does not read as its option reads it, if any.
std::optional<BattleInputError> firstProblem(const SetupTexts& setup) {
    try {
        (void)readEveryPair(setup.troops);
        (void)setupDice(setup);
        (void)readAttackers(setup.attackers);
        (void)readDefenders(setup.defenders);
        const int stopAt = readStopAt(setup.stopAt);
        checkBalancedStop(setupRules(setup), stopAt);
    } catch (const BattleInputError& error) {
        return error;
    }
    return std::nullopt;
}

// The battle's texts left at their defaults where they do not read, one at a time, so that the
// dice of the file are kept.
void dropBattleThatDoesNotRead(SetupTexts& setup) {
    const SetupTexts opening;
    for (int field = 0; field < 4; ++field) {
        const auto problem = firstProblem(setup);
        if (!problem) {
            return;
        }
        switch (problem->field()) {
        case BattleField::Attackers:
            setup.attackers = opening.attackers;
            break;
        case BattleField::Defenders:
            setup.defenders = opening.defenders;
            break;
        case BattleField::StopAt:
        case BattleField::Balanced: // a balanced battle fights to the last troop
            setup.stopAt = opening.stopAt;
            break;
        default:
            return; // the dice: the file is refused
        }
    }
}

SetupTexts readSetupBytes(std::string_view bytes, std::string_view fileName, bool keepDice) {
    if (bytes.size() > maxSetupFileSize) {
        fail(SetupFileProblem::TooLarge, fileName,
             Message("{source} is larger than 64 KiB, far more than a setup takes, so it is not "
                     "read."));
    }
    nlohmann::json file;
    try {
        file = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::parse_error& error) {
        fail(SetupFileProblem::Malformed, fileName,
             Message("{source} is not valid JSON (at byte {byte}).")
                 .count("byte", static_cast<std::int64_t>(error.byte)));
    } catch (const nlohmann::json::out_of_range&) {
        // JSON allows a number such as 1e400 that no double holds; the parser refuses it apart
        // from the syntax errors.
        fail(SetupFileProblem::Malformed, fileName,
             Message("{source} holds a number too large to read, so it is not a settings file this "
                     "program can read."));
    }
    const auto format = file.is_object() ? file.find("format") : file.end();
    if (format == file.end() || !format->is_string() ||
        format->get<std::string>() != setupFormatName) {
        fail(SetupFileProblem::WrongKind, fileName,
             Message("{source} is not a Quarn Odds settings file (its \"format\" is not "
                     "\"quarn-odds-settings\")."));
    }
    const auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() < 1) {
        fail(SetupFileProblem::WrongKind, fileName,
             Message("{source} has no valid \"version\" (a whole number from 1), so it is not a "
                     "settings file this program can read."));
    }
    if (version->get<std::int64_t>() > setupFormatVersion) {
        fail(SetupFileProblem::NewerVersion, fileName,
             Message("{source} was written by a newer version of Quarn Odds (settings version "
                     "{version}; this one reads up to {newest}).")
                 .count("version", version->get<std::int64_t>())
                 .count("newest", setupFormatVersion));
    }
    SetupTexts setup;
    readSection(file, "dice", diceKeys, setup, fileName);
    readSection(file, "battle", battleKeys, setup, fileName);
    readBalanced(file, setup, fileName);
    if (keepDice) {
        dropBattleThatDoesNotRead(setup);
    }
    checkSetup(setup, fileName);
    return setup;
}

std::string fileBytes(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        fail(SetupFileProblem::Missing, name, Message("{source} does not exist."));
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        fail(SetupFileProblem::Unreadable, name,
             status.type() == std::filesystem::file_type::directory
                 ? Message("{source} is a folder, not a file.")
                 : Message("{source} cannot be read."));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(SetupFileProblem::Unreadable, name, Message("{source} cannot be read."));
    }
    // One byte more than the limit is enough to tell that the file is too large.
    std::string bytes(maxSetupFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        fail(SetupFileProblem::Unreadable, name, Message("{source} cannot be read."));
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

SetupTexts readSetup(std::string_view bytes, std::string_view fileName) {
    return readSetupBytes(bytes, fileName, false);
}

SetupTexts readSetupFile(const std::filesystem::path& path) {
    return readSetupBytes(fileBytes(path), path.string(), false);
}

SetupTexts readSetupFileKeepingDice(const std::filesystem::path& path) {
    return readSetupBytes(fileBytes(path), path.string(), true);
}

void checkSetup(const SetupTexts& setup, std::string_view fileName) {
    if (const auto problem = firstProblem(setup)) {
        fail(SetupFileProblem::BadValue, fileName,
             Message("{source} is wrong in \"{key}\": {problem}.")
                 .text("key", keyOf(problem->field()))
                 .clause("problem", problem->sentence()));
    }
}

DiceOptions setupDiceOptions(const SetupTexts& setup) {
    return {setup.attacker, setup.defender, setup.attackerAdd, setup.defenderAdd, setup.troops};
}

WindowContent setupDice(const SetupTexts& setup) {
    DiceOptions options = setupDiceOptions(setup);
    if (detail::trimmed(setup.troops) == "3") {
        options.troops = "2"; // every pair compared, over the calculator's two troops
    }
    return contentFromDiceOptions(options);
}

BattleRules setupRules(const SetupTexts& setup) {
    BattleRules rules;
    rules.everyPair = readEveryPair(setup.troops);
    rules.ties = readTies(setup.ties);
    if (setup.balanced) {
        rules.balance = readBalance(setup.balance);
    }
    return rules;
}

SetupTexts setupFromContent(const WindowContent& dice, std::string attackers, std::string defenders,
                            std::string stopAt, const BattleRules& rules) {
    const DiceOptions texts = diceOptionsOf(dice);
    SetupTexts setup;
    setup.attacker = *texts.attacker;
    setup.defender = *texts.defender;
    setup.attackerAdd = *texts.attackerAdd;
    setup.defenderAdd = *texts.defenderAdd;
    setup.troops = rules.everyPair ? "3" : *texts.troops;
    setup.attackers = std::move(attackers);
    setup.defenders = std::move(defenders);
    setup.stopAt = std::move(stopAt);
    setup.ties = tiesText(rules.ties);
    setup.balanced = rules.balance.has_value();
    if (rules.balance) {
        setup.balance = balanceText(*rules.balance);
    }
    return setup;
}

std::string writeSetup(const SetupTexts& setup) {
    nlohmann::ordered_json file;
    file["format"] = setupFormatName;
    // The rules of version 2 are troops 3, ties to the attacker and balanced battles; a file
    // without them stays version 1 for the programs that read only that.
    const std::string_view ties = detail::trimmed(setup.ties);
    const bool newRules = detail::trimmed(setup.troops) == "3" ||
                          (!ties.empty() && ties != "defender") || setup.balanced;
    file["version"] = newRules ? setupFormatVersion : 1;
    nlohmann::ordered_json dice = nlohmann::ordered_json::object();
    for (const Key& key : diceKeys) {
        const std::string& text = setup.*key.member;
        const std::string name(battleFieldName(key.field));
        // The troops as the whole number they are, as in the format's examples.
        if (key.field == BattleField::Troops && (text == "1" || text == "2" || text == "3")) {
            dice[name] = text[0] - '0';
        } else {
            dice[name] = text;
        }
    }
    nlohmann::ordered_json battle = nlohmann::ordered_json::object();
    for (const Key& key : battleKeys) {
        if (key.field == BattleField::Balance) {
            battle[std::string(battleFieldName(BattleField::Balanced))] = setup.balanced;
        }
        battle[std::string(battleFieldName(key.field))] = setup.*key.member;
    }
    file["dice"] = std::move(dice);
    file["battle"] = std::move(battle);
    // Bytes that are not UTF-8 become U+FFFD rather than failing: texts come from the command
    // line and the window, and a setup must always save.
    return file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

namespace {

// The file a link leads to, through links to links; the path itself when it is no link.
std::filesystem::path finalTarget(std::filesystem::path path) {
    constexpr int mostLinks = 40;
    std::error_code error;
    for (int link = 0; link < mostLinks &&
                       std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
         ++link) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            break;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// A new file beside `path` for writing, named after it with ".part" and a number if a file of
// that name already exists: no file of anyone else's is opened, let alone emptied.
std::pair<std::FILE*, std::filesystem::path> openTemporary(const std::filesystem::path& path) {
    constexpr int mostTries = 100;
    for (int attempt = 0; attempt < mostTries; ++attempt) {
        std::filesystem::path temporary = path;
        temporary += attempt == 0 ? std::string(".part") : ".part" + std::to_string(attempt);
        // "x": fails when the file exists, instead of emptying it.
        std::FILE* file = std::fopen(temporary.string().c_str(), "wbx");
        if (file != nullptr) {
            return {file, temporary};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {nullptr, {}};
}

} // namespace

void saveSetupFile(const std::filesystem::path& path, const SetupTexts& setup) {
    const std::string name = path.string();
    if (const auto problem = firstProblem(setup)) {
        fail(SetupFileProblem::BadValue, name,
             Message("{source} is not saved: {problem}.").clause("problem", problem->sentence()));
    }
    // Through a link, the file it leads to takes the new setup and the link stays.
    const std::filesystem::path target = finalTarget(path);
    const auto [file, temporary] = openTemporary(target);
    if (file == nullptr) {
        fail(SetupFileProblem::Unwritable, name, Message("{source} cannot be written."));
    }
    const std::string bytes = writeSetup(setup);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fail(SetupFileProblem::Unwritable, name, Message("{source} cannot be written."));
    }
    std::error_code error;
    // A file that is replaced keeps who may read it.
    const auto existing = std::filesystem::status(target, error);
    if (!error && std::filesystem::is_regular_file(existing)) {
        std::filesystem::permissions(temporary, existing.permissions(), error);
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        fail(SetupFileProblem::Unwritable, name, Message("{source} cannot be written."));
    }
}

} // namespace quarn
