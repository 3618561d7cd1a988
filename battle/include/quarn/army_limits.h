#pragma once

namespace quarn {

/// The largest number of troops a whole-battle request takes: the attackers, each territory's
/// defenders and the sum of a chain's defenders, and the troops searched by the troops-needed
/// calls. Work grows with attackers times defenders; at this size the slowest requests (10,000
/// against 10,000, or a search that goes all the way) take about a third of a second; a chain of
/// 10,000 territories of one troop each, about two seconds.
inline constexpr int maxArmySize = 10000;

} // namespace quarn
