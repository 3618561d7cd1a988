/*
 * Lays out a region's territories in rows for drawing. A territory's row is the fewest borders
 * crossed from any territory marked yours. Its order within the row is refined so that bordering
 * territories sit near each other. Borders become neighbour lists, a breadth-first search fills
 * the layers, and then two down-and-up sweeps reorder each row by its neighbours' mean slot in the
 * adjacent row. Each territory gets an integer layer and slot, plus fractions along and across.
 */
#include "quarn/region_layout.h"

#include <algorithm>
#include <numeric>

namespace quarn {

std::vector<TerritoryPlace> layoutRegion(const Region& region) {
    const std::size_t count = region.territories.size();
    std::vector<std::vector<int>> neighbours(count);
    for (const auto& [a, b] : region.borders) {
        // Borders that name an index outside the territories, or join a territory to itself, are
        // skipped. A border listed twice is added twice, so it counts twice in a neighbour mean.
        if (a >= 0 && b >= 0 && static_cast<std::size_t>(a) < count &&
            static_cast<std::size_t>(b) < count && a != b) {
            neighbours[static_cast<std::size_t>(a)].push_back(b);
            neighbours[static_cast<std::size_t>(b)].push_back(a);
        }
    }
    // Layers by the borders crossed from yours.
    std::vector<int> layer(count, -1);
    std::vector<int> frontier;
    for (std::size_t t = 0; t < count; ++t) {
        if (region.territories[t].yours) {
            layer[t] = 0;
            frontier.push_back(static_cast<int>(t));
        }
    }
    // frontier doubles as the queue: next walks it while new territories are appended. Each
    // reached territory thus gets its fewest borders from a territory marked yours.
    for (std::size_t next = 0; next < frontier.size(); ++next) {
        const int at = frontier[next];
        for (const int n : neighbours[static_cast<std::size_t>(at)]) {
            if (layer[static_cast<std::size_t>(n)] < 0) {
                layer[static_cast<std::size_t>(n)] = layer[static_cast<std::size_t>(at)] + 1;
                frontier.push_back(n);
            }
        }
    }
    const int deepest = count == 0 ? 0 : *std::max_element(layer.begin(), layer.end());
    // Territories that no path reaches go one layer past the deepest. With nothing marked yours,
    // deepest is -1, so every territory lands in layer 0.
    for (int& l : layer) {
        l = l < 0 ? deepest + 1 : l;
    }
    const int layers = count == 0 ? 0 : *std::max_element(layer.begin(), layer.end()) + 1;
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(layers));
    for (std::size_t t = 0; t < count; ++t) {
        rows[static_cast<std::size_t>(layer[t])].push_back(static_cast<int>(t));
    }
    // Order each layer by the mean slot of its neighbours in the layer before, then after.
    std::vector<double> slot(count, 0.0);
    const auto number = [&](const std::vector<int>& row) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            slot[static_cast<std::size_t>(row[k])] = static_cast<double>(k);
        }
    };
    for (const auto& row : rows) {
        number(row);
    }
    const auto sweep = [&](std::size_t r, int towards) {
        auto& row = rows[r];
        std::vector<double> key(count, 0.0);
        for (const int t : row) {
            double sum = 0.0;
            int seen = 0;
            for (const int n : neighbours[static_cast<std::size_t>(t)]) {
                if (layer[static_cast<std::size_t>(n)] == static_cast<int>(r) + towards) {
                    sum += slot[static_cast<std::size_t>(n)];
                    ++seen;
                }
            }
            // A territory with no neighbour in that row keeps its current slot as its key, and
            // stable_sort leaves equal keys in their present order.
            key[static_cast<std::size_t>(t)] =
                seen > 0 ? sum / seen : slot[static_cast<std::size_t>(t)];
        }
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) {
            return key[static_cast<std::size_t>(a)] < key[static_cast<std::size_t>(b)];
        });
        number(row);
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t r = 1; r < rows.size(); ++r) {
            sweep(r, -1);
        }
        for (std::size_t r = rows.size(); r-- > 1;) {
            sweep(r - 1, +1);
        }
    }
    std::vector<TerritoryPlace> places(count);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        for (std::size_t k = 0; k < row.size(); ++k) {
            TerritoryPlace& place = places[static_cast<std::size_t>(row[k])];
            place.layer = static_cast<int>(r);
            place.slot = static_cast<int>(k);
            // A single row gives along 0.5; otherwise rows spread evenly, so three rows give 0,
            // 0.5 and 1. across centres each slot: four in a row give 0.125, 0.375, 0.625 and
            // 0.875.
            place.along = layers > 1 ? static_cast<double>(r) / (layers - 1) : 0.5;
            place.across = (static_cast<double>(k) + 0.5) / static_cast<double>(row.size());
        }
    }
    return places;
}

} // namespace quarn
