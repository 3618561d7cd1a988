#pragma once

// A region to plan in one file, and in the command line's short form. The file is versioned
// JSON in the style of the settings file:
//
//   {"format": "quarn-odds-plan", "version": 1,
//    "dice": {"attacker": "1..6,1..6,1..6", "defender": "1..6,1..6", "attacker-add": "0,0",
//             "defender-add": "0,0", "troops": 2},
//    "yours": [{"name": "North", "troops": 12}],
//    "theirs": [{"name": "Gate", "troops": 3},
//               {"name": "Crown", "troops": 4, "defender": "1..8,1..8"}],
//    "borders": [["North", "Gate"], ["Gate", "Crown"]],
//    "reinforcements": 3, "reinforce": ["North"], "move-in": "best", "goal": "all"}
//
// "dice" is the settings file's (absent: the standard game; a key left out keeps its opening
// value). A territory of theirs may carry "defender" and "defender-add", the dice its defenders
// roll (a key left out keeps the region's). "reinforcements" (default 0), "reinforce" (default:
// every territory of yours), "move-in" (best, all-but-one, one or dice; default best) and "goal"
// (all or count; default all) may be left out. Keys this version does not know are ignored.

#include "quarn/dice_text.h"
#include "quarn/plan_region.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn {

inline constexpr std::string_view planFormatName = "quarn-odds-plan";
inline constexpr int planFormatVersion = 1;
/// The largest plan file read: 64 KiB, far more than twelve territories take.
inline constexpr std::size_t maxPlanFileSize = 64 * 1024;
/// The longest name of a territory, in bytes.
inline constexpr std::size_t maxTerritoryNameSize = 40;

/// A region as a person writes it: names, troops, borders by name, the dice as texts.
struct PlanTexts {
    struct Territory {
        std::string name;
        int troops = 1;
        std::optional<std::string> defender;    ///< theirs only: their own defender dice
        std::optional<std::string> defenderAdd; ///< theirs only: their own amounts

        friend bool operator==(const Territory&, const Territory&) = default;
    };
    DiceOptions dice; ///< as read from a file: every one given
    std::vector<Territory> yours;
    std::vector<Territory> theirs;
    std::vector<std::pair<std::string, std::string>> borders;
    int reinforcements = 0;
    std::vector<std::string> reinforce; ///< empty: every territory of yours
    MoveInRule moveIn = MoveInRule::Best;
    PlanGoal goal = PlanGoal::All;

    friend bool operator==(const PlanTexts& a, const PlanTexts& b);
};

/// What is wrong with a plan file or the short form.
enum class PlanTextProblem {
    Missing,      ///< no file of that name
    Unreadable,   ///< the file exists but cannot be read
    TooLarge,     ///< larger than maxPlanFileSize
    Malformed,    ///< not JSON, or a short form that does not read
    WrongKind,    ///< JSON, but not a plan file
    NewerVersion, ///< a plan file of a newer version than planFormatVersion
    BadValue,     ///< a value of the wrong type, or a region that cannot be planned
    Unwritable,   ///< writing the file failed
};

/// Where in PlanTexts a problem lies, for a front end that shows each sentence by its field.
struct PlanTextPlace {
    enum class Field {
        None,           ///< the region as a whole (or a file that does not read)
        Name,           ///< a territory's name
        Troops,         ///< a territory's troops
        Defender,       ///< a territory's own defender dice or amounts
        Border,         ///< `index` into borders
        Reinforcements, ///< the number of reinforcements
        Reinforce,      ///< `index` into reinforce
        Dice,           ///< `diceKey` of the region's dice: "attacker", "defender-add", ...
    };
    Field field = Field::None;
    bool yours = false; ///< Name, Troops, Defender: the side of the territory
    int index = -1;     ///< Name, Troops, Defender: its index in `yours` or `theirs`
    std::string diceKey;

    friend bool operator==(const PlanTextPlace&, const PlanTextPlace&) = default;
};

/// A plan file or short form that cannot be read: its problem and one sentence, with its full
/// stop, that names the file (or the option) and what is wrong; and, from planRequestOf, where
/// it lies.
class PlanTextError : public std::exception {
  public:
    PlanTextError(PlanTextProblem problem, std::string message, PlanTextPlace place = {});

    PlanTextProblem problem() const noexcept { return problem_; }
    const std::string& message() const noexcept { return message_; }
    const PlanTextPlace& place() const noexcept { return place_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    PlanTextProblem problem_;
    std::string message_;
    PlanTextPlace place_;
};

/// The names of the move-in rules and goals as files and options write them ("all-but-one"),
/// and their reading; std::nullopt for a name that is none of them.
std::string_view moveInRuleName(MoveInRule rule) noexcept;
std::string_view planGoalName(PlanGoal goal) noexcept;
std::optional<MoveInRule> readMoveInRule(std::string_view name) noexcept;
std::optional<PlanGoal> readPlanGoal(std::string_view name) noexcept;

/// A territory's name as typed, without the blanks around it. Throws PlanTextError{BadValue},
/// naming `source`, for a name that is empty, longer than maxTerritoryNameSize or holds a
/// control character.
std::string readTerritoryName(std::string_view text, std::string_view source);

/// A count as typed in a field: a whole number from `lowest` to maxArmySize, blanks around it
/// allowed. Throws PlanTextError{BadValue}: "`what` must be a whole number from 1 to 10000, not
/// "x"." (`what` is "The troops of "Gate"", say).
int readPlanCount(std::string_view text, std::string_view what, int lowest);

/// Reads the bytes of a plan file called `fileName` (for messages only). Throws PlanTextError:
/// TooLarge, Malformed, WrongKind, NewerVersion, or BadValue naming the key (a name twice, a
/// border naming an unknown territory, troops out of range, dice that do not read).
PlanTexts readPlan(std::string_view bytes, std::string_view fileName);

/// Reads the plan file at `path`. Throws PlanTextError: Missing, Unreadable, or as readPlan.
PlanTexts readPlanFile(const std::filesystem::path& path);

/// The plan file of `texts`: JSON with two-space indents and a final line break; reads back as
/// `texts`. Never fails.
std::string writePlan(const PlanTexts& texts);

/// Writes the plan file through a temporary file beside it. Throws PlanTextError{Unwritable}.
void savePlanFile(const std::filesystem::path& path, const PlanTexts& texts);

/// The short form of the command line: `yours` "North=12", `theirs` "Gate=3,Marsh=2" and
/// `borders` "North-Gate,Gate-Marsh" (a name holds no "=", "," or "-" here). The dice are the
/// opening ones and nothing else is set. Throws PlanTextError{Malformed or BadValue} naming the
/// option.
PlanTexts readShortPlan(std::string_view yours, std::string_view theirs, std::string_view borders);

/// The question the planner answers for `texts`, whose names `source` gives in messages ("The
/// plan file "a.json"" or "--theirs"). Throws PlanTextError{BadValue}, with its place, for a
/// name that does not read or comes twice, a border naming no territory, troops out of range,
/// dice that do not read, and a region that cannot be planned (checkPlanRequest).
PlanRequest planRequestOf(const PlanTexts& texts, std::string_view source);

} // namespace quarn
