#pragma once

// The switches for the rules of whole battles beyond the dice (every pair compared, ties to the
// attacker, balanced), made in one place for the Whole battle, Table and Plan tabs, so that
// they read, name themselves and explain themselves alike.

#include <QString>

class QCheckBox;
class QWidget;

namespace quarn {

struct RuleSwitches {
    QCheckBox* everyPair = nullptr;
    QCheckBox* ties = nullptr;
    QCheckBox* balanced = nullptr; ///< none where battles are never balanced (a plan's rolls)
};

enum class RuleSwitchSet {
    Battles, ///< all three
    Plan,    ///< no Balanced, and the ties switch without an access key: every letter of it
             ///< has one on the Plan tab already, in English and in German
};

/// The switches, children of `parent`, their object names led by `prefix` ("table" gives
/// "tableEveryPairBox"; an empty prefix "everyPairBox").
RuleSwitches makeRuleSwitches(QWidget* parent, const QString& prefix, RuleSwitchSet set);

} // namespace quarn
