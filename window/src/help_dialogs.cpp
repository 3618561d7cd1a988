/*
 * Builds the Help and About windows from translatable rich text. helpText and aboutText each
 * return one HTML string passed through QObject::tr, so the whole text is translated as a single
 * unit. showHelp puts the help text in a scrolling text browser inside a modal dialog, and
 * showAbout hands the about text to the standard message box. fromView bridges the library's
 * string_view constants into QString.
 */
#include "quarn/help_dialogs.h"

#include <quarn/version.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <string_view>

namespace quarn {

namespace {

// A string_view need not end in a terminator, so the byte count is passed explicitly. The cast
// turns the unsigned size into Qt's signed length type.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The help is one HTML string, not one per paragraph, so a translation catalogue holds it as one
// entry. tr looks a text up by its exact source, so changing any character here leaves every
// existing translation unused until it is translated again. The entities such as &ldquo; and
// &hellip; are HTML, which the text browser renders, so the string stays plain ASCII.
QString helpText() {
    return QObject::tr(
        "<h3>Reading the report</h3>"
        "<p>Run goes through every possible roll of the dice in use, decides each one as the "
        "game does and shows five lines (four with &ldquo;1 Troop&rdquo;):</p>"
        "<ol>"
        "<li><b>There are &hellip; possible rolls</b>: every combination of the faces of the "
        "dice in use, each counted once.</li>"
        "<li><b>The attacker takes two</b>, <b>splits</b>, <b>the defender takes two</b>: how "
        "many of those rolls end each way, and their share of all rolls. In a split each side "
        "loses one troop. With &ldquo;1 Troop&rdquo; these are two lines: how often the "
        "attacker wins and how often the defender wins.</li>"
        "<li><b>If there are 100 defenders</b>: how many rolls it takes on average to destroy "
        "100 defending troops, and how many troops the attacker loses on the way.</li>"
        "</ol>"
        "<p>A figure of 0 shows as nothing, so no splits at all reads &ldquo;(.%)&rdquo;. A run "
        "in which no roll is possible, or the attacker never wins, ends with a message "
        "(&ldquo;Overflow&rdquo; or &ldquo;Division by zero&rdquo;) and changes nothing.</p>"
        "<h3>Whole battles</h3>"
        "<p>The <b>Whole battle</b> tab (Ctrl+2) follows an attack to its end, exactly, with "
        "no random dice, using the dice set on the <b>One roll</b> tab (Ctrl+1). Enter the "
        "attacking troops (every troop in the attacking territory, the one that must stay "
        "behind included), the defending troops (one number, or a chain of territories "
        "attacked one after another such as &ldquo;5, 3, 2&rdquo;) and <b>stop at</b>: the "
        "attacker stops when it has that many troops left (1 fights to the end). After each "
        "conquest the attacker moves every troop but one into the new territory and attacks "
        "the next one from there. Small battles are worked out as you type; bigger ones when "
        "you press Calculate.</p>"
        "<ul>"
        "<li><b>Chance of conquest</b>: the chance of taking every territory, and below it the "
        "chance that <b>the defender holds</b>. An outcome that can happen never reads 0 % or "
        "100 %: a tiny chance reads &ldquo;&lt; 0.01 %&rdquo; or &ldquo;&gt; 99.99 %&rdquo;, "
        "with the small side written out in full, such as 3.1e-15.</li>"
        "<li><b>Expected losses</b>: the troops each side loses on average, over the whole "
        "chain.</li>"
        "<li><b>Troops needed</b>: the fewest attacking troops that conquer with at least 50, "
        "75, 90, 95 and 99 %, and the fewest defenders that hold against your attack with "
        "that chance.</li>"
        "<li><b>How the battle ends</b>: the outcome distribution, how likely the attacker "
        "conquers with each number of troops left (A) and the defender holds with each number "
        "left (D); for a chain, how likely the attack ends after each number of territories "
        "taken, with each number of attacking troops left. Outcomes so unlikely that all of "
        "them together make less than one in a million are left out, as the note under the "
        "chart says, and at large armies neighbouring outcomes share a bar.</li>"
        "<li><b>How lucky?</b>: type how your battle ended, the attacking troops left in the "
        "territory the attack last came from and the defending troops left (and, for a chain, "
        "the territories taken), and the view says how lucky the attacker was: luckier than 83 "
        "% of attacks means that at least 83 in 100 attacks end worse for the attacker. Your "
        "outcome is marked on the chart.</li>"
        "<li><b>Chance of conquest by attacking troops</b>: the chance of conquest against the "
        "number of attacking troops, for the defence entered.</li>"
        "</ul>"
        "<p>Every answer is worked out while the window stays free to use; a long one shows its "
        "progress and can be cancelled. <b>Edit &gt; Copy</b> (Ctrl+C) copies the answer in "
        "view as text: the report, the battle's figures, troops needed and outcomes, or the plan. "
        "<b>File &gt; Export Chart...</b> saves the battle's charts as a PNG or SVG image.</p>"
        "<h3>The odds table</h3>"
        "<p>The <b>Table</b> tab (Ctrl+3) shows the chance of conquering one territory for "
        "many armies at once: attacking troops in the rows, defending troops in the columns, "
        "each a range such as &ldquo;1..30&rdquo; or a list such as &ldquo;1, 2, 5&rdquo; (at "
        "most 200 each). Blue cells favour the attacker, red ones the defender, white ones are "
        "even; the dark line runs where the chance crosses 50 %.</p>"
        "<h3>Planning a region</h3>"
        "<p>The <b>Plan</b> tab (Ctrl+4) finds the exact best way to take a whole region. "
        "Enter one row per territory: its name, whether it is yours or theirs, its troops, "
        "its defenders' own dice if they roll better ones (such as &ldquo;1..8,1..8&rdquo;), "
        "its <b>Own rules</b> if they are not the region's (a fortified territory compares "
        "every pair) and its neighbours' names, separated by commas; or choose an "
        "<b>Example</b>. Set the reinforcements and where they may go, the move-in rule, the "
        "goal and the region's rules (<b>Every pair compared</b>, <b>Ties go to the "
        "attacker</b>), and press <b>Plan</b>. The answer gives the chance of taking every "
        "territory, where to place the "
        "reinforcements, from where to attack each territory and what to move in after each "
        "conquest, the chance of taking exactly each number of territories, the expected "
        "losses and the next best plans. Between two rolls you may switch to any territory "
        "still to take from the same one; one troop always stays behind. <b>Open Plan...</b> "
        "and <b>Save Plan...</b> read and write plan files, which <tt>quarn-odds-cli plan</tt> "
        "reads too. <b>Play the plan</b> (Ctrl+P) then plays the turn roll by roll: press the "
        "result your dice gave (or its number key), choose the troops to move in after a "
        "conquest, and see the chance from each position; <b>Undo</b> (Ctrl+Z), "
        "<b>Restart</b>, <b>Plan again from here</b> and <b>Back to the plan</b> (Esc). "
        "<b>Question: Hold the region</b> asks the other half of a turn: where to place your "
        "reinforcements so that the opponent, placing its own reinforcements and then "
        "attacking as well as it can, takes none of your territories. The answer gives the "
        "chance of keeping every territory, your placement, their best reply and first "
        "attack, and the next best placements.</p>"
        "<h3>Settings and presets</h3>"
        "<p><b>File &gt; Save Settings</b> (Ctrl+S) writes the dice and the battle to a file "
        "that <b>File &gt; Open Settings</b> (Ctrl+O) and the command line "
        "(<tt>quarn-odds-cli --settings FILE</tt>) read back; <b>Reset to Defaults</b> puts "
        "the opening setup back. The last setup is remembered when the program closes. The "
        "<b>Presets</b> menu sets the dice of a house rule in one click: an extra die, "
        "eight-sided dice, +1 to a side's highest die or one troop per roll. <b>View &gt; "
        "Language</b> chooses the window's language.</p>");
}

QString aboutText() {
    return QObject::tr("<h3>Quarn Odds %1</h3>"
                       "<p>Exact battle odds for dice battles.</p>"
                       "<p>Running on Qt %2.</p>"
                       "<p>%3.<br>Released under the %4 licence: free to use, copy, change and "
                       "share, with no warranty.</p>"
                       "<p>Report problems at <a href=\"%5\">%5</a>.</p>")
        .arg(fromView(version), QString::fromLatin1(qVersion()), fromView(copyrightLine),
             fromView(licenceName), fromView(issueTrackerUrl));
}

} // namespace

void showHelp(QWidget& parent) {
    // The dialog lives on the stack with the caller's widget as parent, so it opens over that
    // window and is destroyed when this function returns. The browser, buttons and layout below
    // are its children, and they go with it.
    QDialog dialog(&parent);
    // Fixed object names let the dialog and its text browser be found with findChild.
    dialog.setObjectName(QStringLiteral("helpDialog"));
    dialog.setWindowTitle(QObject::tr("Quarn Odds Help"));

    auto* text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("helpText"));
    // setHtml renders the string as rich text, so the headings and lists show formatted, and the
    // browser scrolls when the text is longer than the dialog.
    text->setHtml(helpText());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so its rejected signal ends exec. Escape also rejects
    // a QDialog, so both close the window the same way.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // This is only the opening size; the layout still enforces its children's minimum sizes.
    dialog.resize(560, 520);
    // exec runs a modal event loop, so this call returns only after the dialog is closed.
    dialog.exec();
}

void showAbout(QWidget& parent) {
    // QMessageBox::about uses the parent window's icon, and its default text format detects the
    // HTML tags, so the text shows formatted.
    QMessageBox::about(&parent, QObject::tr("About Quarn Odds"), aboutText());
}

} // namespace quarn
