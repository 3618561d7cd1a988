/*
 * Reads and writes the settings file as JSON. readSetupFile checks the path and reads at most one
 * byte past the size limit, then readSetup parses the text, checks its "format" and "version", and
 * fills SetupTexts from the "dice" and "battle" sections. Reading and writing share the Key
 * tables, so writeSetup puts keys in the same order the tables list them. saveSetupFile writes to
 * a ".part" file and then renames it over the target. Every problem is thrown as a SetupFileError
 * carrying a SetupFileProblem and an English sentence built by fail.
 */
#include "quarn/setup_file.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace quarn {
namespace {

std::string quoted(std::string_view fileName) {
    return "The settings file \"" + std::string(fileName) + "\"";
}

// Each failure in this file comes through here; fail(Missing, "a.json", "does not exist") throws
// the text: The settings file "a.json" does not exist.
[[noreturn]] void fail(SetupFileProblem problem, std::string_view fileName,
                       const std::string& what) {
    throw SetupFileError(problem, quoted(fileName) + " " + what + ".");
}

// The keys of a section and the members they fill, in the order they are written.
struct Key {
    std::string_view name;
    // Reading assigns through setup.*member and writing reads through it, so one table serves both
    // directions.
    std::string SetupTexts::*member;
};
// readSection and writeSetup both walk these arrays, so the array order is the key order in a
// saved file.
constexpr std::array<Key, 5> diceKeys{{
    {"attacker", &SetupTexts::attacker},
    {"defender", &SetupTexts::defender},
    {"attacker-add", &SetupTexts::attackerAdd},
    {"defender-add", &SetupTexts::defenderAdd},
    {"troops", &SetupTexts::troops},
}};
constexpr std::array<Key, 3> battleKeys{{
    {"attackers", &SetupTexts::attackers},
    {"defenders", &SetupTexts::defenders},
    {"stop-at", &SetupTexts::stopAt},
}};

template <std::size_t Count>
void readSection(const nlohmann::json& file, std::string_view section,
                 const std::array<Key, Count>& keys, SetupTexts& setup, std::string_view fileName) {
    // A missing section is not an error: every member of that section keeps the value it already
    // had in setup.
    const auto found = file.find(section);
    if (found == file.end()) {
        return;
    }
    if (!found->is_object()) {
        fail(SetupFileProblem::BadValue, fileName,
             "has \"" + std::string(section) + "\" as " + std::string(found->type_name()) +
                 ", where an object of settings belongs");
    }
    // Keys not in the table are ignored, and a listed key absent from the section leaves its
    // member unchanged.
    for (const Key& key : keys) {
        const auto value = found->find(key.name);
        if (value == found->end()) {
            continue;
        }
        const std::string where = std::string(section) + "." + std::string(key.name);
        // Only "troops" also takes an integer, which matches how writeSetup writes 1 or 2;
        // "troops": 2 becomes the text "2". Any other type (float, bool, null) fails with the JSON
        // type name and "dice.troops".
        if (value->is_string()) {
            setup.*key.member = value->get<std::string>();
        } else if (key.name == "troops" && value->is_number_integer()) {
            setup.*key.member = std::to_string(value->get<std::int64_t>());
        } else {
            fail(SetupFileProblem::BadValue, fileName,
                 "has \"" + where + "\" as " + std::string(value->type_name()) +
                     ", where a text belongs");
        }
    }
}

} // namespace

SetupFileError::SetupFileError(SetupFileProblem problem, std::string message)
    : problem_(problem), message_(std::move(message)) {}

SetupTexts readSetup(std::string_view bytes, std::string_view fileName) {
    // The size is checked before parsing, so an over-large text never reaches the JSON parser.
    if (bytes.size() > maxSetupFileSize) {
        fail(SetupFileProblem::TooLarge, fileName,
             "is larger than 64 KiB, far more than a setup takes, so it is not read");
    }
    nlohmann::json file;
    try {
        // Only parse_error is turned into Malformed, with the byte offset the parser reports.
        file = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::parse_error& error) {
        fail(SetupFileProblem::Malformed, fileName,
             "is not valid JSON (at byte " + std::to_string(error.byte) + ")");
    }
    // A top-level value that is not an object, such as an array, gets file.end() and fails as
    // WrongKind.
    const auto format = file.is_object() ? file.find("format") : file.end();
    if (format == file.end() || !format->is_string() ||
        format->get<std::string>() != setupFormatName) {
        fail(SetupFileProblem::WrongKind, fileName,
             "is not a Quarn Odds settings file (its \"format\" is not \"" +
                 std::string(setupFormatName) + "\")");
    }
    // file is an object here, because the format check above throws otherwise.
    const auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() < 1) {
        fail(SetupFileProblem::WrongKind, fileName,
             "has no valid \"version\" (a whole number from 1), so it is not a settings file "
             "this program can read");
    }
    // A newer version is checked apart from a bad one, so the message can name both numbers.
    if (version->get<std::int64_t>() > setupFormatVersion) {
        fail(SetupFileProblem::NewerVersion, fileName,
             "was written by a newer version of Quarn Odds (settings version " +
                 std::to_string(version->get<std::int64_t>()) + "; this one reads up to " +
                 std::to_string(setupFormatVersion) + ")");
    }
    SetupTexts setup;
    readSection(file, "dice", diceKeys, setup, fileName);
    readSection(file, "battle", battleKeys, setup, fileName);
    return setup;
}

SetupTexts readSetupFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    // The error_code form of status does not throw. not_found is tested first, so a missing file
    // reports Missing even when error is also set.
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        fail(SetupFileProblem::Missing, name, "does not exist");
    }
    // Other status errors and folders count as Unreadable.
    if (error || status.type() == std::filesystem::file_type::directory) {
        fail(SetupFileProblem::Unreadable, name,
             status.type() == std::filesystem::file_type::directory ? "is a folder, not a file"
                                                                    : "cannot be read");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(SetupFileProblem::Unreadable, name, "cannot be read");
    }
    // One byte more than the limit is enough to tell that the file is too large.
    std::string bytes(maxSetupFileSize + 1, '\0');
    // Stopping early at end of file sets eofbit and failbit but not badbit, so only bad() is
    // treated as a failed read.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        fail(SetupFileProblem::Unreadable, name, "cannot be read");
    }
    // gcount is the number of bytes actually read. A file at or above limit+1 bytes yields limit+1
    // bytes, which readSetup rejects as TooLarge.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return readSetup(bytes, name);
}

// ordered_json keeps insertion order, so the output is always format, version, dice, battle, with
// the keys in table order.
std::string writeSetup(const SetupTexts& setup) {
    nlohmann::ordered_json file;
    file["format"] = setupFormatName;
    file["version"] = setupFormatVersion;
    nlohmann::ordered_json dice = nlohmann::ordered_json::object();
    for (const Key& key : diceKeys) {
        const std::string& text = setup.*key.member;
        // The troops as the whole number they are, as in the format's examples.
        if (key.name == "troops" && (text == "1" || text == "2")) {
            dice[std::string(key.name)] = text == "1" ? 1 : 2;
        } else {
            dice[std::string(key.name)] = text;
        }
    }
    nlohmann::ordered_json battle = nlohmann::ordered_json::object();
    for (const Key& key : battleKeys) {
        battle[std::string(key.name)] = setup.*key.member;
    }
    file["dice"] = std::move(dice);
    file["battle"] = std::move(battle);
    // Bytes that are not UTF-8 become U+FFFD rather than failing: texts come from the command
    // line and the window, and a setup must always save.
    return file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// The bytes go first to path plus ".part", so a failed write leaves any file already at path as it
// was.
void saveSetupFile(const std::filesystem::path& path, const SetupTexts& setup) {
    const std::string name = path.string();
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        // If opening fails, the write and close that follow leave the stream failed, so the !out
        // check also catches open errors.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = writeSetup(setup);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            fail(SetupFileProblem::Unwritable, name, "cannot be written");
        }
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing regular file at path.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The outcome of remove is not checked; the problem reported stays Unwritable.
        std::filesystem::remove(temporary, error);
        fail(SetupFileProblem::Unwritable, name, "cannot be written");
    }
}

} // namespace quarn
