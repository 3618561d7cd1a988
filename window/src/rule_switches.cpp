/*
 * Builds the rule checkboxes for a tab from one set of texts, so every tab's boxes read, name
 * themselves and explain themselves alike. The boxes are parented to the caller's widget. Object
 * names are formed from the given prefix. The chosen set decides whether the Balanced box is made
 * and whether the ties text carries an access key.
 */
#include "rule_switches.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace quarn {
namespace {

QCheckBox* makeSwitch(QWidget* parent, const QString& text, const QString& name,
                      const QString& accessibleName, const QString& toolTip) {
    // The box is created as a child of `parent`, which owns it through Qt's parent tree.
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setToolTip(toolTip);
    return box;
}

} // namespace

RuleSwitches makeRuleSwitches(QWidget* parent, const QString& prefix, RuleSwitchSet set) {
    // "table" + "EveryPairBox", or "everyPairBox" without a prefix.
    const auto named = [&prefix](const QString& name) {
        // The first letter of the name is raised after a prefix: "table" and "tiesBox" give
        // "tableTiesBox". An empty prefix leaves "tiesBox" as it is.
        return prefix.isEmpty() ? name : prefix + name.left(1).toUpper() + name.mid(1);
    };
    RuleSwitches switches;
    switches.everyPair = makeSwitch(
        parent,
        QCoreApplication::translate("quarn::RuleSwitches",
                                    "Every pair compared (&3 troops at stake)"),
        named(QStringLiteral("everyPairBox")),
        QCoreApplication::translate("quarn::RuleSwitches", "Every pair compared"),
        QCoreApplication::translate(
            "quarn::RuleSwitches",
            "Each roll compares highest with highest, second with second and third with third, "
            "as many pairs as the fewer dice thrown; each pair costs its loser one troop. Off: "
            "the troops at stake set on the One roll tab"));
    switches.ties = makeSwitch(
        parent,
        set == RuleSwitchSet::Plan
            ? QCoreApplication::translate("quarn::RuleSwitches", "Ties go to the attacker")
            : QCoreApplication::translate("quarn::RuleSwitches", "Ties &go to the attacker"),
        named(QStringLiteral("tiesBox")),
        QCoreApplication::translate("quarn::RuleSwitches", "Ties to the attacker"),
        QCoreApplication::translate(
            "quarn::RuleSwitches",
            "A compared pair of equal values goes to the attacker instead of the defender"));
    // For RuleSwitchSet::Plan this box is not made, and `balanced` stays nullptr, which callers
    // must check.
    if (set == RuleSwitchSet::Battles) {
        switches.balanced = makeSwitch(
            parent, QCoreApplication::translate("quarn::RuleSwitches", "&Balanced"),
            named(QStringLiteral("balancedBox")),
            QCoreApplication::translate("quarn::RuleSwitches", "Balanced"),
            QCoreApplication::translate(
                "quarn::RuleSwitches",
                "Each battle's ends reshaped as balanced battles are: cutoff, win power, trim "
                "and outcome power; the attack goes to the last troop"));
    }
    return switches;
}

} // namespace quarn
