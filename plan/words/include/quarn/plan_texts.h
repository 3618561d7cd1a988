#pragma once

// A region as a person writes it, in a plan file, in the command line's short form or in a
// front end's table: names, troops, borders by name and the dice as texts; and its reading into
// the question the planner answers, with one sentence for whatever does not read.

#include "quarn/dice_text.h"
#include "quarn/message.h"
#include "quarn/plan_region.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn {

/// The longest name of a territory, in characters (Unicode code points of its UTF-8).
inline constexpr std::size_t maxTerritoryNameSize = 40;

/// A region as a person writes it: names, troops, borders by name, the dice as texts.
struct PlanTexts {
    /// A territory; what it has of its own (a fortified territory, say) are the dice and rules
    /// of a roll against it, read for the side that defends: theirs when you take the region,
    /// yours when you hold it. None: the region's.
    struct Territory {
        std::string name;
        int troops = 1;
        std::optional<std::string> defender;    ///< its defenders' own dice
        std::optional<std::string> defenderAdd; ///< their own amounts
        /// The dice and amounts its attacker throws against it (an attacker limited to two
        /// dice here, say).
        std::optional<std::string> attacker;
        std::optional<std::string> attackerAdd;
        /// Its own troops at stake in a roll, "1", "2" or "3" (every pair compared, as a
        /// fortified territory rolls), and who takes its ties.
        std::optional<std::string> troopsAtStake;
        std::optional<std::string> ties;

        friend bool operator==(const Territory&, const Territory&) = default;
    };
    /// A conquest waiting for its move-in, by name (see PendingConquest).
    struct Conquest {
        std::string from;
        std::string to;
        int dice = 1;

        friend bool operator==(const Conquest&, const Conquest&) = default;
    };
    DiceOptions dice; ///< as read from a file: every one given; troops "3": every pair compared
    std::optional<std::string> ties; ///< who takes ties in every roll ("attacker"); none: defender
    std::vector<Territory> yours;
    std::vector<Territory> theirs;
    std::vector<std::pair<std::string, std::string>> borders;
    int reinforcements = 0;
    std::vector<std::string> reinforce; ///< empty: every territory of yours
    MoveInRule moveIn = MoveInRule::Best;
    PlanGoal goal = PlanGoal::All;
    std::optional<Conquest> conquest;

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
        Defender,       ///< a territory's own defender dice, amounts, troops at stake or ties
        Border,         ///< `index` into borders
        Reinforcements, ///< the number of reinforcements
        Reinforce,      ///< `index` into reinforce
        Conquest,       ///< the conquest waiting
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
    PlanTextError(PlanTextProblem problem, Message sentence, PlanTextPlace place = {});

    PlanTextProblem problem() const noexcept { return problem_; }
    /// The sentence, to render in a reader's language.
    const Message& sentence() const noexcept { return sentence_; }
    /// The sentence in English.
    const std::string& message() const noexcept { return english_; }
    const PlanTextPlace& place() const noexcept { return place_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    PlanTextProblem problem_;
    Message sentence_;
    std::string english_;
    PlanTextPlace place_;
};

/// How messages name a region typed in a front end's table: "The region".
Message typedRegionSource();

/// How messages name a plan file: "The plan file "a.json"".
Message planFileSource(std::string_view fileName);

/// How messages name an example region: "The example "branch"".
Message exampleSource(std::string_view name);

/// How messages name the command line's short form of a region.
Message shortFormSource();

/// "The plan file "a.json" cannot be planned: the region is too big …": a request that the
/// planner refuses, said of the region's `source`.
Message cannotBePlannedMessage(const Message& source, const Message& problem);

/// What readPlanCount's messages call the count: "The reinforcements", "The troops of "Gate"",
/// and on the command line "--reinforcements: The reinforcements".
Message reinforcementsCountName();
Message reinforcementsOptionName();
Message troopsCountName(std::string_view territory);

/// The names of the move-in rules and goals as files and options write them ("all-but-one"),
/// and their reading; std::nullopt for a name that is none of them.
std::string_view moveInRuleName(MoveInRule rule) noexcept;
std::string_view planGoalName(PlanGoal goal) noexcept;
std::optional<MoveInRule> readMoveInRule(std::string_view name) noexcept;
std::optional<PlanGoal> readPlanGoal(std::string_view name) noexcept;

/// A territory's name as typed, without the blanks around it. Throws PlanTextError{BadValue},
/// naming `source`, for a name that is empty, longer than maxTerritoryNameSize or holds a
/// control character (C0, DEL or C1) or a control of the writing direction (a mark, an
/// embedding, an override or an isolate).
std::string readTerritoryName(std::string_view text, const Message& source);

/// A count as typed in a field: a whole number from `lowest` to maxArmySize, blanks around it
/// allowed. Throws PlanTextError{BadValue}: "`what` must be a whole number from 1 to 10000, not
/// "x"." (`what` is troopsCountName("Gate"), say).
int readPlanCount(std::string_view text, const Message& what, int lowest);

/// The short form of the command line: `yours` "North=12", `theirs` "Gate=3,Marsh=2" and
/// `borders` "North-Gate,Gate-Marsh" (a name holds no "=", "," or "-" here). The dice are the
/// opening ones and nothing else is set but `conquest`, a conquest waiting (its territory taken
/// is then among `yours` with 0 troops). Throws PlanTextError{Malformed or BadValue} naming the
/// option.
PlanTexts readShortPlan(std::string_view yours, std::string_view theirs, std::string_view borders,
                        std::optional<PlanTexts::Conquest> conquest = std::nullopt);

/// The short form read as readShortPlan reads it, without asking whether the planner can plan
/// the region (the hold question reads the same form).
PlanTexts readShortRegion(std::string_view yours, std::string_view theirs,
                          std::string_view borders);

/// The question the planner answers for `texts`, whose names `source` gives in messages ("The
/// plan file "a.json"" or "--theirs"). Throws PlanTextError{BadValue}, with its place, for a
/// name that does not read or comes twice, a border naming no territory, troops out of range,
/// dice or rules that do not read, and a region that cannot be planned (checkPlanRequest). The
/// region's rules are its dice's troops "3" (every pair compared) and its ties; a territory of
/// theirs takes the region's dice and rules with its own in their place.
PlanRequest planRequestOf(const PlanTexts& texts, const Message& source);

} // namespace quarn
