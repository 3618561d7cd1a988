/*
 * Builds a bar chart of how a battle can end from its request and computed result, and finds bars
 * and curve points in it. Outcome cells are laid out in chart order, defender holds before
 * conquest, either by troops left for one territory or by territories conquered and attacking
 * troops left for a chain. buildOutcomeChart cuts unlikely cells off both ends within the leftOut
 * budget, merges neighbouring cells into at most about mostBars bars, labels them and picks a
 * percent axis for the tallest bar. findOutcomeBar looks a bar up by side and range, and
 * buildConquestCurve thins a chance-by-attackers list into points.
 */
#include "quarn/outcome_chart.h"

#include "quarn/chance_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace quarn {
namespace {

// One outcome of the battle, in the order the chart shows them.
struct Cell {
    // conquered is 0 or 1 for a single territory and the count taken for a chain.
    OutcomeSide side;
    int conquered;
    // For a single territory this is the defender's troops when it holds and the attacker's when
    // it falls. For a chain it is always the attacker's.
    int troops;
    double chance;
};

// A group is a run of cells with the same side and the same number of territories conquered.
bool sameGroup(const Cell& a, const Cell& b) {
    return a.side == b.side && a.conquered == b.conquered;
}

std::vector<Cell> territoryCells(const BattleRequest& request, const BattleResult& result) {
    // Both result lists are indexed by troops left, from 0 to the full army, so they need one
    // entry more than the army size.
    const int defenders = request.defenders.front();
    if (result.defenderRemaining.size() != static_cast<std::size_t>(defenders) + 1 ||
        result.attackerRemainingWhenConquered.size() !=
            static_cast<std::size_t>(request.attackers) + 1) {
        throw std::invalid_argument("the battle's result does not fit its request");
    }
    std::vector<Cell> cells;
    // The defender's best first: holding with every troop left.
    for (int left = defenders; left >= 1; --left) {
        // For example, 3 defenders give cells D3, D2 and D1. Index 0 is skipped, since no troops
        // left means the territory fell.
        cells.push_back({OutcomeSide::DefenderHolds, 0, left,
                         result.defenderRemaining[static_cast<std::size_t>(left)]});
    }
    // A conquest leaves the attacker more troops than it stops at.
    for (int left = std::max(1, request.stopAt + 1); left <= request.attackers; ++left) {
        cells.push_back({OutcomeSide::AttackerConquers, 1, left,
                         result.attackerRemainingWhenConquered[static_cast<std::size_t>(left)]});
    }
    return cells;
}

std::vector<Cell> chainCells(const BattleRequest& request, const BattleResult& result) {
    const auto territories = static_cast<int>(request.defenders.size());
    // attackerEnds has one row for each count of territories conquered, from 0 to all of them.
    if (result.attackerEnds.size() != request.defenders.size() + 1) {
        throw std::invalid_argument("the battle's result does not fit its request");
    }
    std::vector<Cell> cells;
    for (int conquered = 0; conquered <= territories; ++conquered) {
        const std::vector<double>& row = result.attackerEnds[static_cast<std::size_t>(conquered)];
        if (row.size() > static_cast<std::size_t>(request.attackers) + 1) {
            throw std::invalid_argument("the battle's result does not fit its request");
        }
        // Only the troops that can be left: most of a row is out of reach (a chain's attack
        // that stops short ends with at most stopAt troops).
        const auto first = std::find_if(row.begin(), row.end(), [](double p) { return p > 0.0; });
        if (first == row.end()) {
            continue;
        }
        const auto last = std::find_if(row.rbegin(), row.rend(), [](double p) { return p > 0.0; });
        // Only the row with every territory taken is a conquest, and every shorter row counts as
        // the defender holding.
        const OutcomeSide side =
            conquered == territories ? OutcomeSide::AttackerConquers : OutcomeSide::DefenderHolds;
        // last.base() points one past the last nonzero chance, so zeros between the first and last
        // nonzero are kept. The troops of each cell are its index in the row.
        for (auto left = first; left != last.base(); ++left) {
            cells.push_back({side, conquered, static_cast<int>(left - row.begin()), *left});
        }
    }
    return cells;
}

// Cuts the least likely cells off both ends while all that is cut stays within `budget`.
// Returns the chance cut.
double trimEnds(std::vector<Cell>& cells, double budget) {
    // The ends cut so far: [first, end) is what remains, and the loop never cuts the last cell.
    // For example, chances 0.01, 0.3, 0.6, 0.07, 0.02 with budget 0.05 lose 0.01, then 0.02, then
    // stop because 0.07 would pass the budget. That leaves 0.3, 0.6, 0.07 and a cut of 0.03. With
    // a budget of 0, only zero-chance ends are cut.
    std::size_t first = 0;
    std::size_t end = cells.size();
    double cut = 0.0;
    while (end - first > 1) {
        const double left = cells[first].chance;
        const double right = cells[end - 1].chance;
        if (left <= right && cut + left <= budget) {
            cut += left;
            ++first;
        } else if (cut + right <= budget) {
            cut += right;
            --end;
        } else if (cut + left <= budget) {
            cut += left;
            ++first;
        } else {
            break;
        }
    }
    // The back is erased first so that the front index stays valid.
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(end), cells.end());
    cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(first));
    return cut;
}

// Sums the chances of cells [first, end), which must not be empty. It spans the lowest to highest
// conquered and troops found there.
OutcomeBar barOf(const std::vector<Cell>& cells, std::size_t first, std::size_t end) {
    OutcomeBar bar;
    bar.side = cells[first].side;
    bar.firstConquered = cells[first].conquered;
    bar.lastConquered = cells[first].conquered;
    bar.firstTroops = cells[first].troops;
    bar.lastTroops = cells[first].troops;
    for (std::size_t index = first; index < end; ++index) {
        const Cell& cell = cells[index];
        bar.firstConquered = std::min(bar.firstConquered, cell.conquered);
        bar.lastConquered = std::max(bar.lastConquered, cell.conquered);
        bar.firstTroops = std::min(bar.firstTroops, cell.troops);
        bar.lastTroops = std::max(bar.lastTroops, cell.troops);
        bar.chance += cell.chance;
    }
    return bar;
}

// Bars of at most `width` neighbouring cells, never mixing two groups (side and territories
// conquered) when `keepGroups`, otherwise never mixing the two sides.
std::vector<OutcomeBar> mergeCells(const std::vector<Cell>& cells, std::size_t width,
                                   bool keepGroups) {
    std::vector<OutcomeBar> bars;
    std::size_t first = 0;
    // A width of 1 gives one bar for each cell.
    while (first < cells.size()) {
        std::size_t end = first + 1;
        while (end < cells.size() && end - first < width &&
               (keepGroups ? sameGroup(cells[first], cells[end])
                           : cells[first].side == cells[end].side)) {
            ++end;
        }
        bars.push_back(barOf(cells, first, end));
        first = end;
    }
    return bars;
}

// Merges groups whole (all their troops in one bar), `width` groups at most in a bar, never
// mixing the two sides.
std::vector<OutcomeBar> mergeGroups(const std::vector<Cell>& cells, std::size_t width) {
    std::vector<OutcomeBar> bars;
    std::size_t first = 0;
    while (first < cells.size()) {
        // width here counts groups, not cells. For example, with width 2, cells of groups g1, g1,
        // g2, g3 give one bar for g1 and g2 and a second for g3. A change of side always starts a
        // new bar.
        std::size_t end = first;
        std::size_t groups = 0;
        while (end < cells.size() && cells[end].side == cells[first].side) {
            if (end == first || !sameGroup(cells[end - 1], cells[end])) {
                if (groups == width) {
                    break;
                }
                ++groups;
            }
            ++end;
        }
        bars.push_back(barOf(cells, first, end));
        first = end;
    }
    return bars;
}

std::size_t countGroups(const std::vector<Cell>& cells) {
    // Counts runs of neighbouring cells, so a group split by another counts twice.
    std::size_t groups = cells.empty() ? 0u : 1u;
    for (std::size_t index = 1; index < cells.size(); ++index) {
        groups += sameGroup(cells[index - 1], cells[index]) ? 0u : 1u;
    }
    return groups;
}

std::vector<OutcomeBar> barsOf(const std::vector<Cell>& cells, std::size_t mostBars) {
    // The floor of 4 keeps both divisors below positive.
    mostBars = std::max<std::size_t>(mostBars, 4);
    // Few enough cells: each gets its own bar.
    if (cells.size() <= mostBars) {
        return mergeCells(cells, 1, true);
    }
    const std::size_t groups = countGroups(cells);
    if (groups <= mostBars / 2) {
        // Each group needs one bar more at most than its share: ceil(n / w) <= n / w + 1.
        const std::size_t width = (cells.size() + mostBars - groups - 1) / (mostBars - groups);
        return mergeCells(cells, width, true);
    }
    // Both sides may need one bar more than their share.
    const std::size_t width = (groups + mostBars - 3) / (mostBars - 2);
    return mergeGroups(cells, width);
}

// Single-territory labels are "D 3", "A 2-5" and the like. Chain labels say how many territories
// were taken and, when troops remain, how many are left. A defender bar spanning several conquered
// counts leaves troops out. lastTroops of 0 means every cell of the bar left no troops.
Message labelOf(OutcomeSide side, int firstConquered, int lastConquered, int firstTroops,
                int lastTroops, bool isChain) {
    if (!isChain) {
        return side == OutcomeSide::DefenderHolds
                   ? (firstTroops == lastTroops ? Message("D {first}").count("first", firstTroops)
                                                : Message("D {first}-{last}")
                                                      .count("first", firstTroops)
                                                      .count("last", lastTroops))
                   : (firstTroops == lastTroops ? Message("A {first}").count("first", firstTroops)
                                                : Message("A {first}-{last}")
                                                      .count("first", firstTroops)
                                                      .count("last", lastTroops));
    }
    if (side == OutcomeSide::AttackerConquers) {
        if (lastTroops == 0) {
            return Message("all taken");
        }
        return firstTroops == lastTroops
                   ? Message("all taken, {first} left").count("first", firstTroops)
                   : Message("all taken, {first}-{last} left")
                         .count("first", firstTroops)
                         .count("last", lastTroops);
    }
    if (firstConquered != lastConquered) {
        return Message("{first}-{last} taken")
            .count("first", firstConquered)
            .count("last", lastConquered);
    }
    if (lastTroops == 0) {
        return Message("{first} taken").count("first", firstConquered);
    }
    return firstTroops == lastTroops ? Message("{taken} taken, {first} left")
                                           .count("taken", firstConquered)
                                           .count("first", firstTroops)
                                     : Message("{taken} taken, {first}-{last} left")
                                           .count("taken", firstConquered)
                                           .count("first", firstTroops)
                                           .count("last", lastTroops);
}

void labelBars(std::vector<OutcomeBar>& bars, bool isChain) {
    for (OutcomeBar& bar : bars) {
        bar.labelMessage = labelOf(bar.side, bar.firstConquered, bar.lastConquered, bar.firstTroops,
                                   bar.lastTroops, isChain);
        // The defender's troops fall from left to right, everything else rises.
        const int edgeTroops =
            !isChain && bar.side == OutcomeSide::DefenderHolds ? bar.lastTroops : bar.firstTroops;
        // A chain's ticks are "territories, troops" under the axis title that says so: words
        // would not fit under its narrow bars.
        bar.axisLabelMessage = isChain ? Message("{taken}, {troops}")
                                             .count("taken", bar.firstConquered)
                                             .count("troops", edgeTroops)
                                       : labelOf(bar.side, bar.firstConquered, bar.firstConquered,
                                                 edgeTroops, edgeTroops, false);
        bar.label = bar.labelMessage.english();
        bar.axisLabel = bar.axisLabelMessage.english();
    }
}

Message leftOutNote(double leftOut) {
    // Nothing cut gives an empty message.
    if (leftOut <= 0.0) {
        return {};
    }
    return Message("Not shown: the least likely outcomes at either end, {chance} of the chance in "
                   "all.")
        .figure("chance", formatTinyChance(leftOut));
}

// The axis from 0 to a little above the highest bar, in steps of 1, 2, 2.5 or 5 times a power
// of ten, or to 100 % in steps of 20 when the highest bar is near it.
ChanceAxis chanceAxisFor(double highestPercent) {
    // Zero, negative and NaN maxima all fall back to a 0 to 1 % axis in steps of 0.2.
    if (!(highestPercent > 0.0)) {
        return {1.0, 0.2, 1};
    }
    // For example, a highest bar of 73 % reaches 80.3 and gets the 0 to 100 axis.
    if (highestPercent * 1.1 >= 80.0) {
        return {100.0, 20.0, 0};
    }
    // This aims at about five steps. For example, 23 % gives a rough step of 5.06 and a magnitude
    // of 1. No nice value reaches 5.06, so the step is 10 and the top is ceil(24.15 / 10) * 10 =
    // 30. A highest bar of 0.3 % gives a step of 0.1 and a top of about 0.4.
    const double rough = highestPercent * 1.1 / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10.0 * magnitude;
    for (double nice : {1.0, 2.0, 2.5, 5.0}) {
        if (nice * magnitude >= rough) {
            step = nice * magnitude;
            break;
        }
    }
    ChanceAxis axis;
    axis.step = step;
    axis.top = std::max(step, std::ceil(highestPercent * 1.05 / step) * step);
    // As many decimals as the step needs to be written exactly, so that labels differ.
    axis.decimals = 0;
    double scaled = step;
    // The cap of 15 ends the loop when floating error keeps the step from becoming whole.
    while (axis.decimals < 15 && std::abs(scaled - std::round(scaled)) > 1e-9 * scaled) {
        scaled *= 10.0;
        ++axis.decimals;
    }
    return axis;
}

} // namespace

OutcomeChart buildOutcomeChart(const BattleRequest& request, const BattleResult& result,
                               const OutcomeChartLimits& limits) {
    if (request.defenders.empty()) {
        throw std::invalid_argument("a battle needs a territory to attack");
    }
    // More than one defending territory makes a chain.
    const bool isChain = request.defenders.size() > 1;
    std::vector<Cell> cells =
        isChain ? chainCells(request, result) : territoryCells(request, result);

    OutcomeChart chart;
    chart.isChain = isChain;
    // A negative budget counts as 0. Trimming comes before merging, so the bars and the axis cover
    // only the cells shown.
    chart.leftOut = trimEnds(cells, std::max(0.0, limits.leftOut));
    chart.noteMessage = leftOutNote(chart.leftOut);
    chart.note = chart.noteMessage.english();
    chart.bars = barsOf(cells, limits.mostBars);
    labelBars(chart.bars, isChain);
    chart.axisTitleMessage = isChain ? Message("Territories taken, attacking troops left")
                                     : Message("Troops left at the end");
    chart.axisTitle = chart.axisTitleMessage.english();
    double highest = 0.0;
    for (const OutcomeBar& bar : chart.bars) {
        highest = std::max(highest, bar.chance);
    }
    // Bar chances are shares, so they are scaled to percent for the axis.
    chart.chanceAxis = chanceAxisFor(100.0 * highest);
    return chart;
}

std::optional<std::size_t> findOutcomeBar(const OutcomeChart& chart, OutcomeSide side,
                                          int conquered, int troops) noexcept {
    // Returns the first bar whose side matches and whose ranges hold both values, or nullopt when
    // none does, as when the outcome's cell was trimmed off.
    for (std::size_t index = 0; index < chart.bars.size(); ++index) {
        const OutcomeBar& bar = chart.bars[index];
        if (bar.side == side && bar.firstConquered <= conquered && conquered <= bar.lastConquered &&
            bar.firstTroops <= troops && troops <= bar.lastTroops) {
            return index;
        }
    }
    return std::nullopt;
}

ConquestCurve buildConquestCurve(const std::vector<double>& chanceByAttackers, int chosen,
                                 std::size_t mostPoints) {
    ConquestCurve curve;
    // With fewer than two entries there is no attacker count above 0, so the curve stays empty.
    if (chanceByAttackers.size() < 2) {
        return curve;
    }
    const auto last = static_cast<int>(chanceByAttackers.size()) - 1;
    // lastAttackers is at least 2 even when the list only reaches 1 attacker.
    curve.lastAttackers = std::max(2, last);
    const auto count = static_cast<std::size_t>(last);
    mostPoints = std::max<std::size_t>(mostPoints, 3);
    // Index 0 of the list is never plotted. For example, 101 entries with mostPoints 12 give a
    // stride of (100 + 9) / 10 = 10, points 1, 11, …, 91, and then 100.
    const std::size_t stride =
        count <= mostPoints ? 1 : (count + mostPoints - 3) / (mostPoints - 2);
    const auto keep = [&](int attackers) {
        curve.attackers.push_back(attackers);
        curve.chances.push_back(chanceByAttackers[static_cast<std::size_t>(attackers)]);
    };
    for (int attackers = 1; attackers <= last; attackers += static_cast<int>(stride)) {
        // A chosen count that falls strictly between the previous point and this one is added in
        // its place in order. For example, 15 goes between 11 and 21. A count equal to a point is
        // not added twice, and counts below 1 are ignored.
        if (chosen >= 1 && chosen > attackers - static_cast<int>(stride) && chosen < attackers) {
            keep(chosen);
        }
        keep(attackers);
    }
    // The last attacker count is added when the stride skipped it, with the chosen count before it
    // if it lies in that final gap.
    if (curve.attackers.back() != last) {
        if (chosen > curve.attackers.back() && chosen < last) {
            keep(chosen);
        }
        keep(last);
    }
    return curve;
}

} // namespace quarn
