/*
 * Answers whether your territories in a region can hold. It validates a request, builds a table
 * over every troop count of the territories that matter, and picks where your reinforcements
 * should go. HoldGame's constructor finds the involved territories and the attacking pairs. solve
 * then fills the opponent's best chance of breaking in for each state, from the smallest index up.
 * answer and bestBreak read that table at the start state, shifted by each placement of yours and
 * of theirs. solveHold runs one such game, while holdReinforcementsNeeded rebuilds and solves
 * games with growing reinforcement bounds until some placement reaches the asked chance of
 * holding.
 */
#include "quarn/hold_region.h"

#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/roll_chances.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

namespace quarn {

namespace {

// Each check's name in the code, for logs.
constexpr const char* checkNames[] = {
    "NoTerritoryOfYours",
    "TooManyTerritories",
    "BadTroops",
    "BorderNamesNoTerritory",
    "BorderToItself",
    "BadReinforcements",
    "BadTheirReinforcements",
    "ReinforceTheirs",
    "ReinforceNoTerritory",
    "BadStopAt",
    "Balanced",
    "NoAttackerDice",
    "NoDefenderDice",
    "TooMuchMemory",
    "TooManySteps",
};
// The names are indexed by HoldCheck's value, so they must keep the enum's order; the assert
// checks only that the counts agree, with TooManySteps as the last check.
static_assert(std::size(checkNames) == static_cast<std::size_t>(HoldCheck::TooManySteps) + 1,
              "a name for every check");

} // namespace

// Folds the detailed checks into the coarser problems a caller sees; several checks share one
// problem, such as both border checks giving BadBorder and both size checks giving TooBig.
HoldProblem holdProblemOf(HoldCheck check) noexcept {
    switch (check) {
    case HoldCheck::NoTerritoryOfYours:
        return HoldProblem::NoTerritory;
    case HoldCheck::TooManyTerritories:
        return HoldProblem::TooManyTerritories;
    case HoldCheck::BadTroops:
        return HoldProblem::BadTroops;
    case HoldCheck::BorderNamesNoTerritory:
    case HoldCheck::BorderToItself:
        return HoldProblem::BadBorder;
    case HoldCheck::BadReinforcements:
    case HoldCheck::BadTheirReinforcements:
    case HoldCheck::ReinforceTheirs:
    case HoldCheck::ReinforceNoTerritory:
        return HoldProblem::BadReinforcements;
    case HoldCheck::BadStopAt:
        return HoldProblem::BadStopAt;
    case HoldCheck::Balanced:
        return HoldProblem::Balanced;
    case HoldCheck::NoAttackerDice:
    case HoldCheck::NoDefenderDice:
        return HoldProblem::NoDice;
    case HoldCheck::TooMuchMemory:
    case HoldCheck::TooManySteps:
        return HoldProblem::TooBig;
    }
    // Reached only for a value outside the listed checks, which is then reported as TooBig.
    return HoldProblem::TooBig;
}

// The log names the check by indexing checkNames with it, so check must be one of the listed
// values.
HoldFailure::HoldFailure(HoldCheck check, CheckFacts facts)
    : check_(check), facts_(std::move(facts)),
      log_(std::string("the hold question fails its check ") +
           checkNames[static_cast<std::size_t>(check)]) {}

namespace {

// Every validation failure leaves through this throw, so the first failing check ends the
// checking.
[[noreturn]] void fail(HoldCheck check, CheckFacts facts = {}) {
    throw HoldFailure(check, std::move(facts));
}

// Every way of putting `count` troops on `slots` places, in a fixed order (the last place
// counting fastest), as the troops of each place.
std::vector<std::vector<int>> compositions(int count, std::size_t slots) {
    std::vector<std::vector<int>> all;
    // With no places there is exactly one way, the empty one, whatever count is; placementCount
    // also gives 1 here.
    if (slots == 0) {
        all.emplace_back();
        return all;
    }
    std::vector<int> parts(slots, 0);
    // Each level gives place `at` everything that is left, then one less, down to none, and passes
    // the rest on; the last place takes whatever remains, so every way sums to count. For count 2
    // over 2 places this yields [2,0], [1,1], [0,2].
    const auto fill = [&](const auto& self, std::size_t at, int left) -> void {
        if (at + 1 == slots) {
            parts[at] = left;
            all.push_back(parts);
            return;
        }
        for (int here = left; here >= 0; --here) {
            parts[at] = here;
            self(self, at + 1, left - here);
        }
    };
    fill(fill, 0, count);
    return all;
}

// C(n + k - 1, k - 1): the placements of n troops over k places, as a double.
double placementCount(int count, std::size_t places) {
    // Multiplies (count + k) / k for k from 1 to places - 1; for 2 troops over 3 places that is
    // 3/1 x 4/2 = 6, the size of compositions(2, 3). Zero or one place gives 1.
    double ways = 1.0;
    for (std::size_t k = 1; k < places; ++k) {
        ways =
            ways * (static_cast<double>(count) + static_cast<double>(k)) / static_cast<double>(k);
    }
    return ways;
}

// One roll's outcomes, as the table walks them.
struct Outcomes {
    // Only outcomes with a positive chance are kept, in the order forEachOutcome reports them; the
    // first `count` entries are filled, and the arrays hold at most four.
    int count = 0;
    std::array<double, 4> chance{};
    std::array<int, 4> attackerLoses{};
    std::array<int, 4> defenderLoses{};
};

Outcomes outcomesOf(const RollChances& roll) {
    Outcomes outcomes;
    forEachOutcome(roll, [&outcomes](double chance, int attackerLoses, int defenderLoses) {
        if (chance > 0.0) {
            // The entry goes at the running count, which then grows by one.
            const auto at = static_cast<std::size_t>(outcomes.count++);
            outcomes.chance[at] = chance;
            outcomes.attackerLoses[at] = attackerLoses;
            outcomes.defenderLoses[at] = defenderLoses;
        }
    });
    return outcomes;
}

// The game as the table walks it. A slot is a territory involved: yours that some territory of
// theirs that can roll borders, and theirs that border one of yours and can roll once reinforced.
// A slot's value is its troops, 1..bound; the state's index is sum (troops - 1) x stride.
class HoldGame {
  public:
    // `yourBound` and `theirBound`: the reinforcements each side may place at most.
    HoldGame(const HoldRequest& request, int yourBound, int theirBound);

    const HoldRequest& request() const noexcept { return request_; }
    // With no pair of an involved territory of theirs next to one of yours, the opponent never
    // rolls and every break chance is 0.
    bool safe() const noexcept { return pairs_.empty(); }
    // The product of every slot's bound, kept as a double so that huge tables can still be
    // estimated and refused without overflowing.
    double states() const noexcept { return states_; }

    HoldWork work(int reinforcements) const;
    void solve(RunProgress* progress);
    HoldAnswer answer(int reinforcements, RunProgress* progress) const;
    // The best placement's chance of breaking in with these reinforcements (after solve).
    double bestBreak(int reinforcements) const;

  private:
    // One possible attack: an involved territory of theirs and a bordering one of yours, by slot
    // for the table and by territory for the answer.
    struct Pair {
        std::size_t from = 0; // slots
        std::size_t attack = 0;
        int fromTerritory = 0;
        int attackTerritory = 0;
    };
    // Every way of placing some troops on `territories`: each way lists the troops per territory,
    // and the offset at the same position is how far that way moves the state index.
    struct Placements {
        std::vector<int> territories; // where they go
        std::vector<std::vector<int>> ways;
        std::vector<std::size_t> offsets;
    };

    int troops(int territory) const {
        return request_.region.territories[static_cast<std::size_t>(territory)].troops;
    }
    Placements placements(const std::vector<int>& territories, int count) const;
    const Outcomes& outcomes(std::size_t yourSlot, int attackerDice, int defenderDice) const;
    // The opponent's best roll in the state of `values` (the troops of each slot), whose index is
    // `index`: its chance and the pair (pairs_.size() when none can roll).
    std::pair<double, std::size_t> bestRoll(const std::vector<int>& values,
                                            std::size_t index) const;
    std::size_t startIndex() const;

    const HoldRequest& request_;
    // An attack may be made only from a territory holding more than stopAt troops.
    int minimumToRoll_;
    std::vector<int> slotTerritory_;
    // Per slot, the most troops it can hold: its troops plus the reinforcement bound of its side
    // when it is a target.
    std::vector<int> bound_;
    // Per slot, the product of the bounds of all earlier slots, so slot 0 counts fastest in the
    // index.
    std::vector<std::size_t> stride_;
    std::vector<int> slotOf_; // by territory, -1 when not involved
    std::vector<Pair> pairs_;
    std::vector<int> yourTargets_;  // your territories that take reinforcements, involved first
    std::vector<int> theirTargets_; // their territories that take theirs
    // regionDice_ serves every slot without dice or rules of its own; ownDice_ owns the others,
    // and slotDice_ points into one of the two for each slot.
    std::unique_ptr<BattleDice> regionDice_;
    std::vector<std::unique_ptr<BattleDice>> ownDice_;
    std::vector<const BattleDice*> slotDice_;
    // Per slot, outcomes built on first use and indexed by attackerDice x 4 + defenderDice;
    // mutable so const readers can fill it.
    mutable std::vector<std::array<std::unique_ptr<Outcomes>, 20>> outcomes_;
    double states_ = 1.0;
    std::vector<double> chance_; // the opponent's chance of breaking in, by state
};

HoldGame::HoldGame(const HoldRequest& request, int yourBound, int theirBound)
    : request_(request), minimumToRoll_(request.stopAt + 1) {
    // Validation comes first, so the border and reinforce indexes used below are known to name
    // territories.
    checkHoldRequest(request);
    const auto& territories = request.region.territories;
    const int count = static_cast<int>(territories.size());
    std::vector<std::vector<int>> neighbours(territories.size());
    // Borders go both ways; a border given twice leaves a repeated neighbour, which the pair loop
    // removes.
    for (const auto& [a, b] : request.region.borders) {
        neighbours[static_cast<std::size_t>(a)].push_back(b);
        neighbours[static_cast<std::size_t>(b)].push_back(a);
    }
    const auto yours = [&](int t) { return territories[static_cast<std::size_t>(t)].yours; };
    const auto bordersYours = [&](int t) {
        const auto& around = neighbours[static_cast<std::size_t>(t)];
        return std::any_of(around.begin(), around.end(), yours);
    };
    // Theirs that border one of yours take their reinforcements; of them, those that can roll
    // once reinforced are involved.
    std::vector<bool> involved(territories.size(), false);
    for (int t = 0; t < count; ++t) {
        if (!yours(t) && bordersYours(t)) {
            theirTargets_.push_back(t);
            // A territory of theirs matters only if its troops plus all their reinforcements could
            // reach stopAt + 1, the least that may roll; e.g. stopAt 1 with 1 troop and 0
            // reinforcements leaves it out.
            involved[static_cast<std::size_t>(t)] = troops(t) + theirBound >= minimumToRoll_;
        }
    }
    // Runs after their territories are marked, since one of yours is involved only when it borders
    // an involved territory of theirs.
    for (int t = 0; t < count; ++t) {
        if (yours(t)) {
            const auto& around = neighbours[static_cast<std::size_t>(t)];
            involved[static_cast<std::size_t>(t)] =
                std::any_of(around.begin(), around.end(), [&](int n) {
                    return !yours(n) && involved[static_cast<std::size_t>(n)];
                });
        }
    }
    std::vector<int> reinforceable = request.reinforce;
    // An empty reinforce list means any territory of yours may take reinforcements;
    // checkHoldRequest guarantees one of yours exists, so the list is not empty.
    if (reinforceable.empty()) {
        for (int t = 0; t < count; ++t) {
            if (yours(t)) {
                reinforceable.push_back(t);
            }
        }
    }
    std::sort(reinforceable.begin(), reinforceable.end());
    reinforceable.erase(std::unique(reinforceable.begin(), reinforceable.end()),
                        reinforceable.end());
    // Reinforcements on a territory no attacker can reach change no state, so only involved ones
    // are targets.
    for (const int t : reinforceable) {
        if (involved[static_cast<std::size_t>(t)]) {
            yourTargets_.push_back(t);
        }
    }
    // Your placements still need a target to be enumerated; a territory without a slot adds
    // nothing to the index.
    if (yourTargets_.empty()) {
        yourTargets_.push_back(reinforceable.front()); // where they change nothing
    }

    regionDice_ = std::make_unique<BattleDice>(request.region.dice, request.region.rules);
    slotOf_.assign(territories.size(), -1);
    // Slots follow territory order; each takes as stride the states counted so far and then
    // multiplies them by its own bound, e.g. bounds 3 and 5 give strides 1 and 3 and 15 states.
    for (int t = 0; t < count; ++t) {
        if (!involved[static_cast<std::size_t>(t)]) {
            continue;
        }
        slotOf_[static_cast<std::size_t>(t)] = static_cast<int>(slotTerritory_.size());
        slotTerritory_.push_back(t);
        // Every involved territory of theirs is a target of their reinforcements; one of yours is
        // a target only if it is in yourTargets_.
        const bool reinforced =
            yours(t) ? std::find(yourTargets_.begin(), yourTargets_.end(), t) != yourTargets_.end()
                     : true;
        bound_.push_back(troops(t) + (reinforced ? (yours(t) ? yourBound : theirBound) : 0));
        stride_.push_back(static_cast<std::size_t>(states_));
        states_ *= static_cast<double>(bound_.back());
        const BattleDice* dice = regionDice_.get();
        const RegionTerritory& territory = territories[static_cast<std::size_t>(t)];
        // A territory of yours with its own dice or rules gets its own BattleDice, taking whatever
        // it lacks from the region; the defending territory's dice decide each roll.
        if (yours(t) && (territory.dice || territory.rules)) {
            ownDice_.push_back(std::make_unique<BattleDice>(
                territory.dice ? *territory.dice : request.region.dice,
                territory.rules ? *territory.rules : request.region.rules));
            dice = ownDice_.back().get();
        }
        slotDice_.push_back(dice);
    }
    outcomes_.resize(slotTerritory_.size());
    for (int from = 0; from < count; ++from) {
        const int fromSlot = slotOf_[static_cast<std::size_t>(from)];
        // Pairs start only from involved territories of theirs; the territory of yours they border
        // is involved by construction, so its slot is never -1.
        if (yours(from) || fromSlot < 0) {
            continue;
        }
        std::vector<int> around = neighbours[static_cast<std::size_t>(from)];
        std::sort(around.begin(), around.end());
        // Repeated borders are removed so each pair appears once.
        around.erase(std::unique(around.begin(), around.end()), around.end());
        for (const int attack : around) {
            if (yours(attack)) {
                pairs_.push_back(
                    {static_cast<std::size_t>(fromSlot),
                     static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(attack)]), from,
                     attack});
            }
        }
    }
}

// Builds every way to put count troops on `territories`, with the index offset each way adds; a
// territory without a slot adds nothing to its offset.
HoldGame::Placements HoldGame::placements(const std::vector<int>& territories, int count) const {
    Placements result;
    result.territories = territories;
    result.ways = compositions(count, territories.size());
    for (const auto& way : result.ways) {
        std::size_t offset = 0;
        for (std::size_t k = 0; k < territories.size(); ++k) {
            const int slot = slotOf_[static_cast<std::size_t>(territories[k])];
            if (slot >= 0) {
                // Adding way[k] troops to a slot moves the index by way[k] strides, because the
                // index counts troops - 1 per slot.
                offset +=
                    static_cast<std::size_t>(way[k]) * stride_[static_cast<std::size_t>(slot)];
            }
        }
        result.offsets.push_back(offset);
    }
    return result;
}

// Estimates the table's size and the cost of scoring placements for this number of your
// reinforcements; all figures are doubles so that oversized tables still compare against the
// limits.
HoldWork HoldGame::work(int reinforcements) const {
    HoldWork work;
    work.states = states_;
    work.yourPlacements = placementCount(reinforcements, yourTargets_.size());
    // With no territory of theirs to reinforce, they have one placement, the empty one.
    work.theirPlacements = theirTargets_.empty()
                               ? 1.0
                               : placementCount(request_.theirReinforcements, theirTargets_.size());
    // Each state weighs every pair's roll (up to four outcomes) and steps its index.
    work.steps = states_ * (static_cast<double>(pairs_.size()) * 4.0 + 2.0) +
                 work.yourPlacements * work.theirPlacements;
    // The memory estimate grows with the states and with each side's placements, each weighted by
    // its targets plus two.
    work.memoryBytes =
        16.0 * states_ + (work.yourPlacements * static_cast<double>(yourTargets_.size() + 2) +
                          work.theirPlacements * static_cast<double>(theirTargets_.size() + 2)) *
                             8.0;
    return work;
}

// Returns the outcomes of a roll against one of your slots, computing them from that slot's dice
// on first use; the returned reference stays valid because each entry is a separately allocated
// Outcomes.
const Outcomes& HoldGame::outcomes(std::size_t yourSlot, int attackerDice, int defenderDice) const {
    auto& slot = outcomes_[yourSlot][static_cast<std::size_t>(attackerDice * 4 + defenderDice)];
    if (!slot) {
        slot = std::make_unique<Outcomes>(
            outcomesOf(slotDice_[yourSlot]->chances(attackerDice, defenderDice)));
    }
    return *slot;
}

std::pair<double, std::size_t> HoldGame::bestRoll(const std::vector<int>& values,
                                                  std::size_t index) const {
    // best starts below any chance, so the first pair that can roll is taken; later pairs replace
    // it only with a strictly larger chance, so ties keep the earlier pair.
    double best = -1.0;
    std::size_t chosen = pairs_.size();
    for (std::size_t p = 0; p < pairs_.size(); ++p) {
        const Pair& pair = pairs_[p];
        const int attackers = values[pair.from];
        // A territory of theirs with stopAt troops or fewer does not attack.
        if (attackers < minimumToRoll_) {
            continue;
        }
        const int defenders = values[pair.attack];
        const BattleDice& dice = *slotDice_[pair.attack];
        // The dice thrown depend on the troops on each side and on the defending territory's dice.
        const Outcomes& roll = outcomes(pair.attack, dice.attackerDiceThrown(attackers),
                                        dice.defenderDiceThrown(defenders));
        double chance = 0.0;
        for (int k = 0; k < roll.count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            // An outcome that leaves the defender no troops is a break-in and counts fully; any
            // other continues in the state with both losses taken off, whose index is smaller and
            // so already filled. With strides 1 and 3, losing 1 attacker on slot 0 and 1 defender
            // on slot 1 moves index 10 to 6.
            chance +=
                roll.defenderLoses[at] >= defenders
                    ? roll.chance[at]
                    : roll.chance[at] * chance_[index -
                                                static_cast<std::size_t>(roll.attackerLoses[at]) *
                                                    stride_[pair.from] -
                                                static_cast<std::size_t>(roll.defenderLoses[at]) *
                                                    stride_[pair.attack]];
        }
        if (chance > best) {
            best = chance;
            chosen = p;
        }
    }
    // When no pair can roll, best is still -1; the chance becomes 0 and the pair pairs_.size().
    return {std::max(best, 0.0), chosen};
}

void HoldGame::solve(RunProgress* progress) {
    // Fills chance_ in increasing index; values holds each slot's troops for the current index,
    // all 1 at index 0.
    const auto count = static_cast<std::size_t>(states_);
    chance_.assign(count, 0.0);
    std::vector<int> values(slotTerritory_.size(), 1);
    constexpr std::size_t checkEvery = 1 << 16;
    for (std::size_t index = 0; index < count; ++index) {
        // Every 65536 states, a cancel request throws RunCancelled, and otherwise the fraction
        // done is reported.
        if (progress != nullptr && index % checkEvery == 0) {
            if (progress->cancelRequested()) {
                throw RunCancelled{};
            }
            progress->setFractionDone(static_cast<double>(index) / static_cast<double>(count));
        }
        // Every state a roll can lead to has a smaller index, so its chance is already in chance_.
        chance_[index] = bestRoll(values, index).first;
        // Steps values like an odometer with slot 0 fastest, matching the strides: a slot past its
        // bound returns to 1 and carries into the next.
        for (std::size_t s = 0; s < values.size(); ++s) {
            if (++values[s] <= bound_[s]) {
                break;
            }
            values[s] = 1;
        }
    }
}

// The index of the board as given, before either side's reinforcements.
std::size_t HoldGame::startIndex() const {
    std::size_t index = 0;
    for (std::size_t s = 0; s < slotTerritory_.size(); ++s) {
        index += static_cast<std::size_t>(troops(slotTerritory_[s]) - 1) * stride_[s];
    }
    return index;
}

double HoldGame::bestBreak(int reinforcements) const {
    if (safe()) {
        return 0.0;
    }
    const Placements mine = placements(yourTargets_, reinforcements);
    const Placements theirs = placements(theirTargets_, request_.theirReinforcements);
    const std::size_t start = startIndex();
    // 2.0 is above any chance, and there is always at least one placement, so the result is a real
    // chance.
    double best = 2.0;
    // Each placement of yours is judged by the opponent's best reply to it, and the lowest such
    // chance is kept.
    for (const std::size_t offset : mine.offsets) {
        double worst = 0.0;
        for (const std::size_t reply : theirs.offsets) {
            worst = std::max(worst, chance_[start + offset + reply]);
        }
        best = std::min(best, worst);
    }
    return best;
}

HoldAnswer HoldGame::answer(int reinforcements, RunProgress* progress) const {
    const auto& territories = request_.region.territories;
    HoldAnswer answer;
    answer.work = work(reinforcements);
    answer.safe = safe();
    answer.fallProbability.assign(territories.size(), 0.0);
    answer.breakFromProbability.assign(territories.size(), 0.0);
    const Placements mine = placements(yourTargets_, reinforcements);
    const Placements theirs = placements(theirTargets_, request_.theirReinforcements);
    const std::size_t start = startIndex();

    // Every placement of yours with the opponent's best reply; the best first.
    struct Scored {
        double chance = 0.0;
        std::size_t mine = 0;
        std::size_t reply = 0;
    };
    std::vector<Scored> scored;
    for (std::size_t m = 0; m < mine.offsets.size(); ++m) {
        // When safe, nothing is looked up, and every placement scores 0 with reply 0.
        Scored score{0.0, m, 0};
        if (!safe()) {
            double worst = -1.0;
            for (std::size_t r = 0; r < theirs.offsets.size(); ++r) {
                const double chance = chance_[start + mine.offsets[m] + theirs.offsets[r]];
                if (chance > worst) {
                    worst = chance;
                    score.reply = r;
                }
            }
            score.chance = worst;
        }
        scored.push_back(score);
    }
    // At most four placements are ranked, the best plus up to three alternatives, ordered by break
    // chance and, on ties, by placement order.
    const std::size_t shown = std::min<std::size_t>(4, scored.size());
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(shown),
                      scored.end(), [](const Scored& a, const Scored& b) {
                          return a.chance < b.chance || (a.chance == b.chance && a.mine < b.mine);
                      });
    // Turns a scored placement into troop counts per territory for both sides; territories outside
    // the target lists get 0.
    const auto choiceOf = [&](const Scored& score) {
        HoldChoice choice;
        choice.placement.assign(territories.size(), 0);
        choice.theirPlacement.assign(territories.size(), 0);
        for (std::size_t k = 0; k < mine.territories.size(); ++k) {
            choice.placement[static_cast<std::size_t>(mine.territories[k])] =
                mine.ways[score.mine][k];
        }
        if (!safe()) {
            for (std::size_t k = 0; k < theirs.territories.size(); ++k) {
                choice.theirPlacement[static_cast<std::size_t>(theirs.territories[k])] =
                    theirs.ways[score.reply][k];
            }
        }
        choice.breakProbability = score.chance;
        choice.holdProbability = 1.0 - score.chance;
        return choice;
    };
    // scored is never empty, since placements always yield at least one way.
    answer.best = choiceOf(scored.front());
    for (std::size_t k = 1; k < shown; ++k) {
        answer.alternatives.push_back(choiceOf(scored[k]));
    }
    answer.holdProbability = answer.best.holdProbability;
    answer.breakProbability = answer.best.breakProbability;
    if (safe()) {
        return answer;
    }

    // The best play from the start: the chance of reaching each state below it, carried from
    // the start down, and where it ends.
    const std::size_t slots = slotTerritory_.size();
    // top is each slot's troops after the best placement and the opponent's best reply to it, so
    // the walk covers only states at or below that board.
    std::vector<int> top(slots);
    for (std::size_t s = 0; s < slots; ++s) {
        const int t = slotTerritory_[s];
        top[s] = troops(t) + answer.best.placement[static_cast<std::size_t>(t)] +
                 answer.best.theirPlacement[static_cast<std::size_t>(t)];
    }
    // reachStride indexes a smaller table bounded by top, while stride_ indexes the full table of
    // chances; both count slot 0 fastest.
    std::vector<std::size_t> reachStride(slots);
    std::size_t reachCount = 1;
    for (std::size_t s = 0; s < slots; ++s) {
        reachStride[s] = reachCount;
        reachCount *= static_cast<std::size_t>(top[s]);
    }
    std::vector<double> reach(reachCount, 0.0);
    // All chance starts at the board after placements, the last index of reach.
    reach[reachCount - 1] = 1.0;
    std::vector<int> values = top;
    constexpr std::size_t checkEvery = 1 << 16;
    // Walks from the highest index down; a roll only moves chance to lower indexes, so each state
    // has all its incoming chance before passing it on. Only cancellation is checked here, every
    // 65536 states.
    for (std::size_t left = reachCount; left-- > 0;) {
        if (progress != nullptr && left % checkEvery == 0 && progress->cancelRequested()) {
            throw RunCancelled{};
        }
        const double here = reach[left];
        if (here > 0.0) {
            // The same troops indexed in the full table, to ask which pair the opponent rolls
            // there.
            std::size_t index = 0;
            for (std::size_t s = 0; s < slots; ++s) {
                index += static_cast<std::size_t>(values[s] - 1) * stride_[s];
            }
            const std::size_t chosen = bestRoll(values, index).second;
            // A state where no pair can roll keeps its chance: the opponent stops there and your
            // territories hold.
            if (chosen < pairs_.size()) {
                const Pair& pair = pairs_[chosen];
                // The start state is the first one processed, so its chosen pair is the first
                // attack.
                if (left + 1 == reachCount) {
                    answer.firstAttack = HoldRoll{pair.fromTerritory, pair.attackTerritory};
                }
                const int defenders = values[pair.attack];
                const BattleDice& dice = *slotDice_[pair.attack];
                const Outcomes& roll =
                    outcomes(pair.attack, dice.attackerDiceThrown(values[pair.from]),
                             dice.defenderDiceThrown(defenders));
                for (int k = 0; k < roll.count; ++k) {
                    const auto at = static_cast<std::size_t>(k);
                    const double share = here * roll.chance[at];
                    // A capture adds the chance to the territory that falls and to the one it fell
                    // from. Otherwise the chance moves to the state with the losses taken off;
                    // with reachStride 1 and 4, losing 2 attackers on slot 0 moves it from index
                    // 11 to 9.
                    if (roll.defenderLoses[at] >= defenders) {
                        answer.fallProbability[static_cast<std::size_t>(pair.attackTerritory)] +=
                            share;
                        answer.breakFromProbability[static_cast<std::size_t>(pair.fromTerritory)] +=
                            share;
                    } else {
                        reach[left -
                              static_cast<std::size_t>(roll.attackerLoses[at]) *
                                  reachStride[pair.from] -
                              static_cast<std::size_t>(roll.defenderLoses[at]) *
                                  reachStride[pair.attack]] += share;
                    }
                }
            }
        }
        // Steps values down in step with left, slot 0 fastest; a slot going below 1 returns to its
        // top and borrows from the next.
        for (std::size_t s = 0; s < slots; ++s) {
            if (--values[s] >= 1) {
                break;
            }
            values[s] = top[s];
        }
    }
    return answer;
}

// The reinforcement bound that the single-answer paths build their table for.
int yourMost(const HoldRequest& request) {
    return request.reinforcements;
}

} // namespace

void checkHoldRequest(const HoldRequest& request) {
    const auto& territories = request.region.territories;
    const int count = static_cast<int>(territories.size());
    const auto named = [&](int t) {
        return CheckFacts::of(territories[static_cast<std::size_t>(t)].name);
    };
    // Checks run in a fixed order and the first to fail throws, so a request with no territory of
    // yours reports that even if it also has too many territories.
    if (std::none_of(territories.begin(), territories.end(),
                     [](const RegionTerritory& t) { return t.yours; })) {
        fail(HoldCheck::NoTerritoryOfYours);
    }
    if (count > maxRegionTerritories) {
        fail(HoldCheck::TooManyTerritories, CheckFacts::of("", count, 0, maxRegionTerritories));
    }
    for (int t = 0; t < count; ++t) {
        const RegionTerritory& territory = territories[static_cast<std::size_t>(t)];
        if (territory.troops < 1 || territory.troops > maxArmySize) {
            fail(HoldCheck::BadTroops,
                 CheckFacts::of(territory.name, territory.troops, 1, maxArmySize));
        }
    }
    // Border indexes are range-checked here before the game uses them to index territories.
    for (const auto& [a, b] : request.region.borders) {
        if (a < 0 || b < 0 || a >= count || b >= count) {
            fail(HoldCheck::BorderNamesNoTerritory);
        }
        if (a == b) {
            fail(HoldCheck::BorderToItself, named(a));
        }
    }
    if (request.reinforcements < 0 || request.reinforcements > maxArmySize) {
        fail(HoldCheck::BadReinforcements,
             CheckFacts::of("", request.reinforcements, 0, maxArmySize));
    }
    if (request.theirReinforcements < 0 || request.theirReinforcements > maxArmySize) {
        fail(HoldCheck::BadTheirReinforcements,
             CheckFacts::of("", request.theirReinforcements, 0, maxArmySize));
    }
    for (const int t : request.reinforce) {
        if (t < 0 || t >= count) {
            fail(HoldCheck::ReinforceNoTerritory);
        }
        if (!territories[static_cast<std::size_t>(t)].yours) {
            fail(HoldCheck::ReinforceTheirs, named(t));
        }
    }
    if (request.stopAt < 1 || request.stopAt > maxArmySize) {
        fail(HoldCheck::BadStopAt, CheckFacts::of("", request.stopAt, 1, maxArmySize));
    }
    // Balance in the region's rules, or in the rules of any territory of yours, rejects the
    // request.
    if (request.region.rules.balance ||
        std::any_of(territories.begin(), territories.end(), [](const RegionTerritory& t) {
            return t.yours && t.rules && t.rules->balance;
        })) {
        fail(HoldCheck::Balanced);
    }
    // Attacker dice are checked only in the region's dice; defender dice are checked for each
    // territory of yours, using its own dice when it has them.
    if (attackerDiceInUse(request.region.dice) == 0) {
        fail(HoldCheck::NoAttackerDice);
    }
    for (int t = 0; t < count; ++t) {
        const RegionTerritory& territory = territories[static_cast<std::size_t>(t)];
        const WindowContent& dice = territory.dice ? *territory.dice : request.region.dice;
        if (territory.yours && defenderDiceInUse(dice) == 0) {
            fail(HoldCheck::NoDefenderDice, named(t));
        }
    }
}

// Building the game also validates the request; the estimate is returned without solving.
HoldWork estimateHoldWork(const HoldRequest& request) {
    return HoldGame(request, yourMost(request), request.theirReinforcements)
        .work(request.reinforcements);
}

void checkHoldWork(const HoldWork& work) {
    // Memory is checked before steps, and only the memory failure reports the state count.
    CheckFacts facts;
    if (work.memoryBytes > maxHoldMemoryBytes) {
        facts.states = work.states;
        facts.estimate = work.memoryBytes;
        facts.most = maxHoldMemoryBytes;
        fail(HoldCheck::TooMuchMemory, facts);
    }
    if (work.steps > maxHoldSteps) {
        facts.estimate = work.steps;
        facts.most = maxHoldSteps;
        fail(HoldCheck::TooManySteps, facts);
    }
}

HoldAnswer solveHold(const HoldRequest& request, RunProgress* progress) {
    // The game is built and validated, its estimate checked, then solved and answered, so an
    // oversized table is refused before chance_ is allocated.
    HoldGame game(request, yourMost(request), request.theirReinforcements);
    checkHoldWork(game.work(request.reinforcements));
    // Table progress goes through this RunProgress, built over the caller's with 0.0 and 0.9; the
    // answer phase only checks cancellation, and 1.0 is set at the end.
    RunProgress table(progress, 0.0, 0.9);
    game.solve(progress != nullptr ? &table : nullptr);
    HoldAnswer answer = game.answer(request.reinforcements, progress);
    if (progress != nullptr) {
        progress->setFractionDone(1.0);
    }
    return answer;
}

// Looks for the fewest reinforcements whose best placement holds with at least `chance`. It solves
// games whose bound goes 0, then 4, 8, 16 and so on up to maxArmySize, and each round tests only
// the counts the previous bound did not cover.
HoldReinforcementsNeeded holdReinforcementsNeeded(const HoldRequest& request, double chance,
                                                  RunProgress* progress) {
    HoldReinforcementsNeeded result;
    int most = 0;
    int searched = -1;
    while (true) {
        HoldGame game(request, most, request.theirReinforcements);
        try {
            checkHoldWork(game.work(most));
        } catch (const HoldFailure&) {
            // A table too big for the limits ends the search at the last bound that fit; only the
            // first round, with bound 0, passes the failure on.
            if (searched < 0) {
                throw; // not even the region as it stands can be answered
            }
            break;
        }
        game.solve(progress);
        // Each count from searched + 1 up to the bound is tested on the same table; e.g. a first
        // fit at 6 is found in the round with bound 8, after the rounds with bounds 0 and 4 fail.
        for (int r = searched + 1; r <= most; ++r) {
            if (1.0 - game.bestBreak(r) >= chance) {
                result.reinforcements = r;
                result.answer = game.answer(r, progress);
                break;
            }
        }
        searched = most;
        if (result.reinforcements || most >= maxArmySize) {
            break;
        }
        // 0 becomes 4, and after that the bound doubles, capped at maxArmySize.
        most = std::min(maxArmySize, std::max(4, most * 2));
    }
    // Without a fit, searchedUpTo is the highest count tested.
    result.searchedUpTo = result.reinforcements ? *result.reinforcements : searched;
    return result;
}

// Builds a region where one territory of yours, placed last with `defenders` troops, is bordered
// by one territory of theirs per entry of attackers, at indexes 0 to n - 1. For attackers {5, 3}
// and 4 defenders, territories 0 and 1 are theirs with 5 and 3 troops, territory 2 is yours with
// 4, and the borders are (0, 2) and (1, 2).
HoldRequest severalAttackersRequest(const WindowContent& dice, const BattleRules& rules,
                                    const std::vector<int>& attackers, int defenders, int stopAt) {
    HoldRequest request;
    request.region.dice = dice;
    request.region.rules = rules;
    request.stopAt = stopAt;
    const int defending = static_cast<int>(attackers.size());
    const auto add = [&request](bool yours, int troops) {
        RegionTerritory territory;
        territory.yours = yours;
        territory.troops = troops;
        request.region.territories.push_back(std::move(territory));
    };
    for (std::size_t k = 0; k < attackers.size(); ++k) {
        add(false, attackers[k]);
        request.region.borders.emplace_back(static_cast<int>(k), defending);
    }
    add(true, defenders);
    return request;
}

} // namespace quarn
