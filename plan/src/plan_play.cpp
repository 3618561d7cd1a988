/*
 * Lets a player play out a turn against a planned region, one step at a time. PlaySession keeps
 * parallel stacks of positions, played steps and planner answers, with one position more than
 * there are steps. Each roll or move-in pushes one entry onto each stack, and undo pops them. The
 * constructor checks and applies a reinforcement placement; rolls() lists the attacks open now,
 * play() and moveIn() check and apply one step, and a waiting conquest blocks further rolls until
 * it is moved into. replay() writes the session as dotted text headed by a hash of the request,
 * which resume() reads and plays back step by step.
 */
#include "quarn/plan_play.h"

#include "plan_board.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quarn {

// The dice of a roll against each territory of theirs, as the planner reads them: the board of
// the request as it was at the start (a territory taken is never attacked again).
struct PlaySession::Dice {
    // `request` is declared before `board`, so it is built first and the board is built from that
    // copy rather than from `asked`.
    explicit Dice(const PlanRequest& asked) : request(asked), board(request, 0) {}
    const PlanRequest request;
    const detail::PlanBoard board;
};

namespace {

// The request's texts and numbers that decide what can be played, joined with separators that
// no text of a request holds in that place: the goal is left out, as it changes only the advice.
void addContent(std::string& text, const WindowContent& c) {
    // Every field, empty ones included, ends with the same separator, so a field cannot run into
    // its neighbour: "1","23" and "12","3" give different texts.
    const auto add = [&text](const std::string& field) {
        text += field;
        text += '\x1f';
    };
    // The seven use flags go in as numbers in a fixed order, four attacker then three defender, so
    // equal content always gives equal text.
    for (const std::int16_t use : {c.chkAttUse1, c.chkAttUse2, c.chkAttUse3, c.chkAttUse4,
                                   c.chkDefUse1, c.chkDefUse2, c.chkDefUse3}) {
        add(std::to_string(use));
    }
    for (const std::string* field :
         {&c.txtAttLow1, &c.txtAttLow2, &c.txtAttLow3, &c.txtAttLow4, &c.txtAttHigh1,
          &c.txtAttHigh2, &c.txtAttHigh3, &c.txtAttHigh4, &c.txtDefLow1, &c.txtDefLow2,
          &c.txtDefLow3, &c.txtDefHigh1, &c.txtDefHigh2, &c.txtDefHigh3, &c.txtAttAdd1,
          &c.txtAttAdd2, &c.txtDefAdd1, &c.txtDefAdd2}) {
        add(*field);
    }
    add(c.optTwo ? "2" : "1");
}

// Only everyPair and ties enter the text, as one letter each, so any other field of the rules
// leaves the check unchanged.
void addRules(std::string& text, const BattleRules& rules) {
    text += rules.everyPair ? 'e' : 'o';
    text += rules.ties == TieRule::Attacker ? 'a' : 'd';
    text += '\x1f';
}

// The check of a request: FNV-1a (32 bits) of its texts and numbers, in 8 hexadecimal digits.
std::string checkOf(const PlanRequest& request) {
    std::string text;
    // Each number ends with its own separator, so adjacent numbers such as 1,23 and 12,3 stay
    // apart.
    const auto number = [&text](long long value) {
        text += std::to_string(value);
        text += '\x1e';
    };
    addContent(text, request.region.dice);
    addRules(text, request.region.rules);
    for (const RegionTerritory& territory : request.region.territories) {
        text += territory.name;
        text += '\x1d';
        number(territory.yours ? 1 : 0);
        number(territory.troops);
        // A territory's own dice and rules enter only when set; the closing separator below still
        // marks where each territory ends.
        if (territory.dice) {
            addContent(text, *territory.dice);
        }
        if (territory.rules) {
            addRules(text, *territory.rules);
        }

        text += '\x1c';
    }
    for (const auto& [a, b] : request.region.borders) {
        number(a);
        number(b);
    }
    number(request.reinforcements);
    for (const int t : request.reinforce) {
        number(t);
    }
    // The move-in rule enters as its underlying integer, so reordering MoveInRule's enumerators
    // changes every check.
    number(static_cast<int>(request.moveIn));
    // The conquest's three numbers are added only when one is waiting.
    if (request.conquest) {
        number(request.conquest->from);
        number(request.conquest->to);
        number(request.conquest->dice);
    }
    // The FNV offset basis; each byte is xored in and then multiplied by the FNV prime, with
    // unsigned arithmetic wrapping modulo 2^32.
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    constexpr char digits[] = "0123456789abcdef";
    // Digits are filled from the right, low nibble first, giving exactly 8 lowercase hex
    // characters with leading zeros: hash 0x1a2b gives "00001a2b".
    std::string check(8, '0');
    for (int k = 7; k >= 0; --k) {
        check[static_cast<std::size_t>(k)] = digits[hash & 0xfu];
        hash >>= 4;
    }
    return check;
}

// Counts the territories not yours; finished(), territoriesToTake() and figures() compare such
// counts between positions.
int theirsIn(const Region& region) {
    return static_cast<int>(std::count_if(region.territories.begin(), region.territories.end(),
                                          [](const RegionTerritory& t) { return !t.yours; }));
}

// operator[] does no bounds check, so `index` must lie within the territories, as the indices from
// rolls() and checked conquests do.
RegionTerritory& territoryOf(PlayPosition& position, int index) {
    return position.region.territories[static_cast<std::size_t>(index)];
}

const RegionTerritory& territoryOf(const PlayPosition& position, int index) {
    return position.region.territories[static_cast<std::size_t>(index)];
}

// The number written in `text` (1 to 5 digits), or -1.
int numberIn(std::string_view text) {
    // At most 5 digits keeps the value at or below 99999, well within int. A sign, a space or an
    // empty text gives -1, which callers treat as unreadable.
    if (text.empty() || text.size() > 5) {
        return -1;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The parts of `text` between `separator`s.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // An empty text gives one empty part, and a trailing separator gives a trailing empty part:
    // "a..b" splits into "a", "", "b". So the result always has at least one part.
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

// Quotes the offending part in the message, so the player sees which step could not be read.
PlayFailure unreadable(std::string_view part) {
    return PlayFailure(
        Message("The turn played cannot be read: \"{text}\" is not a step of a turn.")
            .text("text", part));
}

} // namespace

// english_ is read from sentence_, not from the moved-from parameter; this needs sentence_
// declared before english_, since members are built in declaration order.
PlayFailure::PlayFailure(Message sentence)
    : sentence_(std::move(sentence)), english_(sentence_.english()) {}

// Lists the move-in sizes allowed, smallest first. The most is all but one of `troops`, but never
// below 1. The least is 1, the most itself for AllButOne, or the dice thrown clamped to that range
// for Dice. For example, troops 5, dice 3 and the Dice rule give most 4, least 3, choices {3, 4}.
std::vector<int> moveInChoices(MoveInRule rule, int troops, int dice) {
    // An attacker left with 1 troop or fewer still gets most 1, so the choices are never empty.
    const int most = std::max(1, troops - 1);
    int least = 1;
    switch (rule) {
    case MoveInRule::AllButOne:
        least = most;
        break;
    case MoveInRule::One:
        return {1};
    case MoveInRule::Dice:
        // std::clamp needs its low bound not above its high one; most is at least 1, so this
        // holds.
        least = std::clamp(dice, 1, most);
        break;
    case MoveInRule::Best:
        break;
    }
    std::vector<int> choices;
    for (int m = least; m <= most; ++m) {
        choices.push_back(m);
    }
    return choices;
}

// Lists each way a roll can end, attacker losses from most to fewest, and drops the outcomes with
// no chance, so play() accepts only results that can happen.
std::vector<PlayResult> rollResults(const BattleDice& dice, int attackerDice, int defenderDice) {
    const RollChances& roll = dice.chances(attackerDice, defenderDice);
    std::vector<PlayResult> all;
    // With three troops at stake the two losses always add up to 3; the chance is read from
    // attackerLosesOfThree by the attacker's loss, so lost 1 gives {1, 2, chance[1]}.
    if (roll.threeTroops) {
        for (int lost = 3; lost >= 0; --lost) {
            all.push_back(
                {lost, 3 - lost, roll.attackerLosesOfThree[static_cast<std::size_t>(lost)]});
        }
    } else if (roll.troopMode == TroopMode::TwoTroops) {
        all = {{2, 0, roll.defenderTakesTwo}, {1, 1, roll.splits}, {0, 2, roll.attackerTakesTwo}};
    } else {
        all = {{1, 0, roll.defenderWins}, {0, 1, roll.attackerWins}};
    }
    std::vector<PlayResult> results;
    std::copy_if(all.begin(), all.end(), std::back_inserter(results),
                 [](const PlayResult& result) { return result.chance > 0.0; });
    return results;
}

// Checks the request, fills or checks the placement, then builds the first position with the
// placement applied. The stacks start with that one position and an empty answer, and the check is
// taken last from the stored request.
PlaySession::PlaySession(PlanRequest request, std::vector<int> placement)
    : request_(std::move(request)), placement_(std::move(placement)) {
    checkPlanRequest(request_);
    const std::size_t count = request_.region.territories.size();
    // An empty placement means none was given, as start() passes for a conquest; it becomes all
    // zeros, which passes below only when the reinforcements are 0.
    if (placement_.empty()) {
        placement_.assign(count, 0);
    }
    // An empty reinforce list lets every territory of yours take troops; otherwise only the listed
    // ones may.
    const auto mayTake = [this](std::size_t t) {
        return request_.region.territories[t].yours &&
               (request_.reinforce.empty() ||
                std::find(request_.reinforce.begin(), request_.reinforce.end(),
                          static_cast<int>(t)) != request_.reinforce.end());
    };
    int placed = 0;
    // A size mismatch stops the loop before any element is read, and a negative count or troops on
    // a territory that may not take them stops it too. With reinforcements 3, {0, 2, 1} on
    // reinforceable territories passes, while {0, 4, -1} fails on the -1.
    bool fits = placement_.size() == count;
    for (std::size_t t = 0; fits && t < count; ++t) {
        fits = placement_[t] >= 0 && (placement_[t] == 0 || mayTake(t));
        placed += placement_[t];
    }
    if (!fits || placed != request_.reinforcements) {
        throw PlayFailure(Message("The troops placed do not add up to the {count} reinforcements "
                                  "on territories of yours that may take them.")
                              .count("count", request_.reinforcements));
    }

    // The first position keeps the request's waiting conquest, if any, so such a session begins
    // with a move-in.
    PlayPosition start{request_.region, request_.conquest};
    for (std::size_t t = 0; t < count; ++t) {
        start.region.territories[t].troops += placement_[t];
    }
    positions_.push_back(std::move(start));
    answers_.emplace_back();

    // The dice are built from a copy with no reinforcements and held by a shared pointer, so
    // copies of the session share one board.
    PlanRequest asked = request_;
    asked.reinforcements = 0;
    auto dice = std::make_shared<Dice>(asked);
    dice_ = std::move(dice);
    check_ = checkOf(request_);
}

// The answer's best placement is used unless a conquest is waiting, when nothing can be placed.
// The answer is stored for the starting position, so advisedRoll() and figures() work at once.
PlaySession PlaySession::start(const PlanRequest& request, const PlanAnswer& answer) {
    PlaySession session(request, request.conquest ? std::vector<int>() : answer.best.placement);
    session.answers_.back() = std::make_shared<const PlanAnswer>(answer);
    return session;
}

// Reads text written by replay(): first the check, then a placement part when the request has
// reinforcements, then one part per step. Each step is played in turn, so it is checked against
// the position it reaches.
PlaySession PlaySession::resume(const PlanRequest& request, std::string_view text) {
    const std::vector<std::string_view> parts = split(text, '.');
    // A wrong first part is unreadable when it is not 8 lowercase hex digits. Otherwise it reads
    // as another region, so a well-formed check that merely differs says the region changed.
    if (parts.front() != checkOf(request)) {
        if (parts.front().size() != 8 ||
            parts.front().find_first_not_of("0123456789abcdef") != std::string_view::npos) {
            throw unreadable(parts.front());
        }
        throw PlayFailure(Message("The turn played belongs to another region, or the region has "
                                  "changed since it was played."));
    }
    std::size_t next = 1;
    std::vector<int> placement;
    // The placement part is read, and required, only when the reinforcements are above zero,
    // matching replay(), which writes it only then.
    if (request.reinforcements > 0) {
        if (parts.size() < 2 || !parts[1].starts_with('p')) {
            throw PlayFailure(Message("The turn played cannot be read: it does not say where the "
                                      "reinforcements were placed."));
        }
        // Each count between dashes must be a plain number: "p0-3-0" gives {0, 3, 0}, which the
        // constructor then checks against the reinforcements.
        for (const std::string_view troops : split(parts[1].substr(1), '-')) {
            placement.push_back(numberIn(troops));
            if (placement.back() < 0) {
                throw unreadable(parts[1]);
            }
        }
        next = 2;
    }
    PlaySession session(request, std::move(placement));
    for (std::size_t k = next; k < parts.size(); ++k) {
        const std::string_view part = parts[k];
        // A move-in ("m3") or a roll ("r0-2-11"), read before it is made.
        int troops = -1;
        std::vector<int> roll;
        if (part.starts_with('m')) {
            troops = numberIn(part.substr(1));
        } else if (part.starts_with('r')) {
            const std::vector<std::string_view> fields = split(part.substr(1), '-');
            // A roll needs three fields, the last exactly two digits, attacker loss then defender
            // loss. "r0-2-11" attacks from 0 onto 2 with each side losing 1; any other shape
            // leaves `roll` empty.
            if (fields.size() == 3 && fields[2].size() == 2) {
                roll = {numberIn(fields[0]), numberIn(fields[1]), numberIn(fields[2].substr(0, 1)),
                        numberIn(fields[2].substr(1))};
            }
        }
        // A part is unreadable unless it is a move-in with a readable number or a roll whose four
        // numbers all parsed; an "m" part with a bad number lands here too, since `roll` stays
        // empty.
        if (troops < 0 && (roll.empty() || std::find(roll.begin(), roll.end(), -1) != roll.end())) {
            throw unreadable(part);
        }
        try {
            if (troops >= 0) {
                session.moveIn(troops);
            } else {
                // The roll's dice come from the session, not from the text, and the chance is left
                // at 0, since play() matches only the two losses.
                session.play(session.roll(roll[0], roll[1]), {roll[2], roll[3], 0.0});
            }
        } catch (const PlayFailure&) {
            throw PlayFailure(Message("The turn played cannot be replayed: step {step} cannot be "
                                      "made from the position it reaches.")
                                  .count("step", static_cast<std::int64_t>(k + 1 - next)));
        }
    }
    return session;
}

// A request for the current position, with the troops as played, nothing left to reinforce and any
// waiting conquest carried over, so the planner can advise from here.
PlanRequest PlaySession::positionRequest() const {
    PlanRequest asked = request_;
    asked.region = position().region;
    asked.reinforcements = 0;
    asked.reinforce.clear();
    asked.conquest = position().conquest;
    return asked;
}

// No roll may be made while a conquest waits for its move-in. Otherwise each territory of yours
// with at least 2 troops may attack any bordering territory of theirs. The dice come from the
// start board, and the number thrown comes from the current troops.
std::vector<PlayRoll> PlaySession::rolls() const {
    std::vector<PlayRoll> rolls;
    const PlayPosition& now = position();
    if (now.conquest) {
        return rolls;
    }
    const int count = static_cast<int>(now.region.territories.size());
    for (int from = 0; from < count; ++from) {
        const RegionTerritory& attacker = territoryOf(now, from);
        if (!attacker.yours || attacker.troops < 2) {
            continue;
        }
        for (int attack = 0; attack < count; ++attack) {
            // A border counts in either direction, and a pair listed twice still gives one roll,
            // since any_of only asks whether a border exists.
            const bool borders = std::any_of(
                now.region.borders.begin(), now.region.borders.end(), [&](const auto& border) {
                    return (border.first == from && border.second == attack) ||
                           (border.first == attack && border.second == from);
                });
            if (borders && !territoryOf(now, attack).yours) {
                const BattleDice& dice = dice_->board.diceAgainst(attack);
                rolls.push_back({from, attack, dice.attackerDiceThrown(attacker.troops),
                                 dice.defenderDiceThrown(territoryOf(now, attack).troops)});
            }
        }
    }
    return rolls;
}

// Searches the current list, so an attack not open now, including indices out of range, throws
// instead of being made.
PlayRoll PlaySession::roll(int from, int attack) const {
    for (const PlayRoll& roll : rolls()) {
        if (roll.from == from && roll.attack == attack) {
            return roll;
        }
    }
    throw PlayFailure(Message("That roll cannot be made now."));
}

std::vector<PlayResult> PlaySession::results(const PlayRoll& roll) const {
    return rollResults(dice_->board.diceAgainst(roll.attack), roll.attackerDice, roll.defenderDice);
}

// The roll asked must equal the one open now, dice counts included, so a roll from an earlier
// position is refused; the result is then matched by its two losses only.
void PlaySession::play(const PlayRoll& asked, const PlayResult& result) {
    const PlayRoll made = roll(asked.from, asked.attack);
    if (made != asked) {
        throw PlayFailure(Message("That roll cannot be made now."));
    }
    const std::vector<PlayResult> possible = results(made);
    const auto found = std::find_if(possible.begin(), possible.end(), [&](const PlayResult& r) {
        return r.attackerLoss == result.attackerLoss && r.defenderLoss == result.defenderLoss;
    });
    if (found == possible.end()) {
        throw PlayFailure(Message("That roll cannot give that result."));
    }
    // The new position is a copy, so earlier positions stay intact for undo().
    PlayPosition after = position();
    territoryOf(after, made.from).troops -= found->attackerLoss;
    RegionTerritory& attacked = territoryOf(after, made.attack);
    attacked.troops -= found->defenderLoss;
    // A territory at 0 becomes yours and drops its own dice and rules. It stays at 0 troops with a
    // conquest waiting, which blocks rolls() until moveIn().
    if (attacked.troops == 0) {
        attacked.yours = true;
        attacked.dice.reset();
        attacked.rules.reset();
        after.conquest = PendingConquest{made.from, made.attack, made.attackerDice};
    }
    // The stored result is the matched one from the dice, so its chance is the real one even when
    // the caller passed 0.
    steps_.push_back({PlayStep::Kind::Roll, made, *found, 0});
    positions_.push_back(std::move(after));
    answers_.emplace_back();
}

// Empty when no conquest waits; otherwise the choices come from the attacker's troops after its
// losses and the dice it threw in the conquering roll.
std::vector<int> PlaySession::moveInChoices() const {
    const PlayPosition& now = position();
    if (!now.conquest) {
        return {};
    }
    return quarn::moveInChoices(request_.moveIn, territoryOf(now, now.conquest->from).troops,
                                now.conquest->dice);
}

void PlaySession::moveIn(int troops) {
    const std::vector<int> choices = moveInChoices();
    if (std::find(choices.begin(), choices.end(), troops) == choices.end()) {
        throw PlayFailure(Message("That move-in is not allowed now."));
    }
    PlayPosition after = position();
    const PendingConquest conquest = *after.conquest;
    // Troops leave the attacker and become the whole garrison of the taken territory, which held
    // 0: with 5 troops, moving in 3 leaves 2 behind.
    territoryOf(after, conquest.from).troops -= troops;
    territoryOf(after, conquest.to).troops = troops;
    after.conquest.reset();
    PlayStep step;
    step.kind = PlayStep::Kind::MoveIn;
    // The step keeps the conquest's from, to and dice in `roll`, with 0 defender dice, and the
    // count moved in `troops`.
    step.roll = {conquest.from, conquest.to, conquest.dice, 0};
    step.troops = troops;
    steps_.push_back(step);
    positions_.push_back(std::move(after));
    answers_.emplace_back();
}

// A waiting conquest never counts as finished; otherwise the turn ends when nothing of theirs is
// left or no roll is open.
bool PlaySession::finished() const {
    return !position().conquest && (theirsIn(position().region) == 0 || rolls().empty());
}

int PlaySession::territoriesToTake() const {
    return theirsIn(request_.region);
}

int PlaySession::territoriesTaken() const {
    return territoriesToTake() - theirsIn(position().region);
}

// Drops the last `count` steps with their positions and answers, always keeping the starting
// position, which has no step; asking for more than were played undoes them all.
void PlaySession::undo(std::size_t count) {
    count = std::min(count, steps_.size());
    steps_.resize(steps_.size() - count);
    positions_.resize(positions_.size() - count);
    answers_.resize(answers_.size() - count);
}

void PlaySession::restart() {
    undo(steps_.size());
}

std::string PlaySession::replay() const {
    return replay(steps_.size());
}

// Writes the check, the placement when there are reinforcements, then the first `step` steps. So
// replay(k) is the text of position k, which record() matches against.
std::string PlaySession::replay(std::size_t step) const {
    // Built by appending: GCC 12 warns wrongly about a literal joined to a number's text.
    std::string text = check_;
    if (request_.reinforcements > 0) {
        text += ".p";
        for (std::size_t t = 0; t < placement_.size(); ++t) {
            if (t > 0) {
                text += '-';
            }
            text.append(std::to_string(placement_[t]));
        }
    }
    for (std::size_t k = 0; k < std::min(step, steps_.size()); ++k) {
        const PlayStep& played = steps_[k];
        if (played.kind == PlayStep::Kind::MoveIn) {
            text += ".m";
            text.append(std::to_string(played.troops));
            continue;
        }
        text += ".r";
        text.append(std::to_string(played.roll.from));
        text += '-';
        text.append(std::to_string(played.roll.attack));
        text += '-';
        // rollResults gives losses from 0 to 3, so each loss is one digit, as resume() reads it.
        text += static_cast<char>('0' + played.result.attackerLoss);
        text += static_cast<char>('0' + played.result.defenderLoss);
    }
    return text;
}

// Tries each position from the start and stores the answer for the first whose replay text equals
// `asked`. It returns false when none matches, for example for a position undone since.
bool PlaySession::record(std::string_view asked, const PlanAnswer& answer) {
    for (std::size_t k = 0; k <= steps_.size(); ++k) {
        if (replay(k) == asked) {
            answers_[k] = std::make_shared<const PlanAnswer>(answer);
            return true;
        }
    }
    return false;
}

// Null past the last position or when no answer has been recorded for that position.
const PlanAnswer* PlaySession::answer(std::size_t step) const {
    return step < answers_.size() ? answers_[step].get() : nullptr;
}

// All taken gives certainty. The last position, finished with territories left, gives a 0 chance
// marked as able to fail. Otherwise the recorded answer's figures are used, or nothing when no
// answer is recorded.
std::optional<PlayFigures> PlaySession::figures(std::size_t step) const {
    if (step >= positions_.size()) {
        return std::nullopt;
    }
    const PlayPosition& at = positions_[step];
    const int taken = territoriesToTake() - theirsIn(at.region);
    const bool over = step == steps_.size() && finished(); // a step played leaves more to do
    const bool allTaken = !at.conquest && theirsIn(at.region) == 0;
    if (allTaken) {
        return PlayFigures{1.0, static_cast<double>(taken), false};
    }
    if (over) {
        return PlayFigures{0.0, static_cast<double>(taken), true};
    }
    if (const PlanAnswer* known = answer(step)) {
        // The answer counts only what is still to take, so the territories taken before this
        // position are added to it.
        return PlayFigures{known->winProbability, taken + known->expectedConquered, known->mayFail};
    }
    return std::nullopt;
}

// The answer's first next option is looked up again through roll(), so it carries the current dice
// counts; roll() throws if that attack is not open now.
std::optional<PlayRoll> PlaySession::advisedRoll() const {
    const PlanAnswer* known = answer();
    if (known == nullptr || position().conquest || known->nextOptions.empty()) {
        return std::nullopt;
    }
    return roll(known->nextOptions.front().from, known->nextOptions.front().attack);
}

// The answer's first move-in option, only while a conquest waits; the choice is not checked
// against moveInChoices() here.
std::optional<int> PlaySession::advisedMoveIn() const {
    const PlanAnswer* known = answer();
    if (known == nullptr || !position().conquest || known->nextMoveInOptions.empty()) {
        return std::nullopt;
    }
    return known->nextMoveInOptions.front().troops;
}

} // namespace quarn
