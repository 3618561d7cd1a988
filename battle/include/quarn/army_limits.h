#pragma once

namespace quarn {

/// The largest number of troops a whole-battle request takes: the attackers, each territory's
/// defenders and the sum of a chain's defenders, and the troops searched by the troops-needed
/// calls. Work grows with attackers times defenders; at this size the slowest request (a chain
/// of defenders adding up to it, searched up to it) takes about a second.
inline constexpr int maxArmySize = 10000;

} // namespace quarn
