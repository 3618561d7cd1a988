// The libraries' words in German. Each row is an English pattern, as the libraries word it, and
// its German; see quarn/sentence_language.h for the gaps. Terms follow the window's German:
// Angreifer, Verteidiger, Truppen, Würfel, Gebiet, Nachrücken, Verstärkungen.

#include "catalogues.h"

#include <array>

namespace quarn::detail {

// Gives the German rows as a read-only view of one static table that lives for the whole program,
// so a caller may keep the span without copying it. The English side of a row has to match the
// libraries' wording exactly. That is why some sentences appear twice: once capitalised with a
// full stop and once in lower case without it, as in "The defender has at most 3 dice; ..." and
// "the defender has at most 3 dice; ...". Singular and plural wordings also get rows of their own,
// as "{#1} attacker die" and "{#1} attacker dice", even where both map to the same German.
std::span<const SentencePattern> germanPatterns() {
    // Being static constexpr, the table is built at compile time rather than on the first call.
    // Class template argument deduction takes the element type and the row count from the
    // initialisers, so a row can be added or removed without touching a size. The German text of a
    // row uses the slot numbers of its English row, even where the separators change: "{#1}, {#2}"
    // becomes "{1}; {2}". Where the English marks a slot with "#", its German counterpart writes
    // the bare number. Different English rows may share one German text, and a German text may
    // equal its English one, as with "Chance".
    static constexpr std::array patterns{
        // A whole battle: captions, the hold line, the dice, the troops-needed table.
        SentencePattern{"Chance of conquest", "Eroberungschance"},
        SentencePattern{"Chance of conquering all {#1} territories",
                        "Chance, alle {1} Gebiete zu erobern"},
        SentencePattern{"The defender holds: {#1}", "Der Verteidiger hält: {1}"},
        SentencePattern{"The defender holds: {#1} (the attacker conquers: {#2})",
                        "Der Verteidiger hält: {1} (der Angreifer erobert: {2})"},
        SentencePattern{"Dice: {1} against {2}, two troops a roll.",
                        "Würfel: {1} gegen {2}, zwei Truppen je Wurf."},
        SentencePattern{"Dice: {1} against {2}, one troop a roll.",
                        "Würfel: {1} gegen {2}, eine Truppe je Wurf."},
        SentencePattern{"{#1} attacker die", "{1} Angreiferwürfel"},
        SentencePattern{"{#1} attacker dice", "{1} Angreiferwürfel"},
        SentencePattern{"{#1} defender die", "{1} Verteidigerwürfel"},
        SentencePattern{"{#1} defender dice", "{1} Verteidigerwürfel"},
        SentencePattern{"Chance", "Chance"},
        SentencePattern{"Attackers to conquer {1}", "Angreifer, um {1} zu erobern"},
        SentencePattern{"Defenders to hold against {#1}", "Verteidiger, um {1} zu halten"},
        SentencePattern{"a chain of {#1} territories, {#2} in all",
                        "eine Kette von {1} Gebieten, {2} insgesamt"},
        SentencePattern{"more than {#1}", "mehr als {1}"},

        // The chart of how the battle ends.
        SentencePattern{"Troops left at the end", "Übrige Truppen am Ende"},
        SentencePattern{"Territories taken, attacking troops left",
                        "Eroberte Gebiete; übrige angreifende Truppen"},
        SentencePattern{"D {#1}", "V {1}"},
        SentencePattern{"D {#1}-{#2}", "V {1}–{2}"},
        SentencePattern{"A {#1}", "A {1}"},
        SentencePattern{"A {#1}-{#2}", "A {1}–{2}"},
        SentencePattern{"{#1}, {#2}", "{1}; {2}"},
        SentencePattern{"all taken", "alle erobert"},
        SentencePattern{"all taken, {#1} left", "alle erobert, {1} übrig"},
        SentencePattern{"all taken, {#1}-{#2} left", "alle erobert, {1}–{2} übrig"},
        SentencePattern{"{#1} taken", "{1} erobert"},
        SentencePattern{"{#1}-{#2} taken", "{1}–{2} erobert"},
        SentencePattern{"{#1} taken, {#2} left", "{1} erobert, {2} übrig"},
        SentencePattern{"{#1} taken, {#2}-{#3} left", "{1} erobert, {2}–{3} übrig"},
        SentencePattern{"Not shown: the least likely outcomes at either end, {#1} of the chance "
                        "in all.",
                        "Nicht gezeigt: die unwahrscheinlichsten Ausgänge an beiden Enden, "
                        "zusammen {1} der Wahrscheinlichkeit."},

        // How lucky.
        SentencePattern{"The attacker was luckier than {#1} of attacks.",
                        "Der Angreifer hatte mehr Glück als bei {1} der Angriffe."},
        SentencePattern{"The attacker was less lucky than {#1} of attacks.",
                        "Der Angreifer hatte weniger Glück als bei {1} der Angriffe."},
        SentencePattern{"At least {#1} of attacks end this way: the attacker was neither lucky "
                        "nor unlucky.",
                        "Mindestens {1} der Angriffe enden so: Der Angreifer hatte weder Glück "
                        "noch Pech."},
        SentencePattern{"Every attack ends this way: the attacker was neither lucky nor unlucky.",
                        "Jeder Angriff endet so: Der Angreifer hatte weder Glück noch Pech."},
        SentencePattern{"This outcome can happen, but its chance is too small to work out, so it "
                        "is too rare to rank.",
                        "Dieser Ausgang ist möglich, aber seine Wahrscheinlichkeit ist zu klein, "
                        "um sie zu berechnen; er ist zu selten für eine Einordnung."},
        SentencePattern{"Say how many territories of the chain were conquered, since defenders "
                        "are left in the one where the attack stopped.",
                        "Geben Sie an, wie viele Gebiete der Kette erobert wurden, denn in dem "
                        "Gebiet, in dem der Angriff endete, sind noch Verteidiger übrig."},

        // What a reader refuses: the fields, then the sentences around them.
        SentencePattern{"attacking troops", "angreifenden Truppen"},
        SentencePattern{"defending troops", "verteidigenden Truppen"},
        SentencePattern{"defending troops of territory {#1}",
                        "verteidigenden Truppen von Gebiet {1}"},
        SentencePattern{"troops to stop at", "Truppen für „Aufhören bei“"},
        SentencePattern{"attacking troops left", "übrigen angreifenden Truppen"},
        SentencePattern{"defending troops left", "übrigen verteidigenden Truppen"},
        SentencePattern{"territories conquered", "eroberten Gebiete"},
        SentencePattern{"attacking troops of the table", "angreifenden Truppen der Tabelle"},
        SentencePattern{"defending troops of the table", "verteidigenden Truppen der Tabelle"},
        SentencePattern{"a whole number from {#1} to {#2}", "eine ganze Zahl von {1} bis {2}"},
        SentencePattern{"Enter the {1}: {2}.", "Geben Sie die {1} ein: {2}."},
        SentencePattern{"The {1} must be {2}, not \"{3}\".",
                        "Die {1} müssen {2} sein, nicht „{3}“."},
        SentencePattern{"The {1} must be from {#2} to {#3}, not {4}.",
                        "Die {1} müssen zwischen {2} und {3} liegen, nicht {4}."},
        SentencePattern{"Enter the defending troops: one number, or the troops of each territory "
                        "separated by commas (5, 3, 2).",
                        "Geben Sie die verteidigenden Truppen ein: eine Zahl oder die Truppen "
                        "jedes Gebiets, durch Kommas getrennt (5, 3, 2)."},
        SentencePattern{"The territories of a chain hold at most {#1} defending troops in all, "
                        "not {#2}.",
                        "Die Gebiete einer Kette halten zusammen höchstens {1} verteidigende "
                        "Truppen, nicht {2}."},
        SentencePattern{"Enter the chance wanted: a number from 0 to 1 (0.9) or a percentage "
                        "(90%).",
                        "Geben Sie die gewünschte Chance ein: eine Zahl von 0 bis 1 (0.9) oder "
                        "einen Prozentsatz (90%)."},
        SentencePattern{"The chance must be a number from 0 to 1 (0.9) or a percentage (90%), "
                        "not \"{1}\".",
                        "Die Chance muss eine Zahl von 0 bis 1 (0.9) oder ein Prozentsatz (90%) "
                        "sein, nicht „{1}“."},
        SentencePattern{"The chance must be from 0% to 100%, not {1}.",
                        "Die Chance muss zwischen 0% und 100% liegen, nicht {1}."},
        SentencePattern{"The chance must be from 0 to 1, not {1}.",
                        "Die Chance muss zwischen 0 und 1 liegen, nicht {1}."},
        SentencePattern{"Enter the attacking troops of the table: whole numbers or ranges such as "
                        "1..30 or 1, 2, 5.",
                        "Geben Sie die angreifenden Truppen der Tabelle ein: ganze Zahlen oder "
                        "Bereiche wie 1..30 oder 1, 2, 5."},
        SentencePattern{"Enter the defending troops of the table: whole numbers or ranges such as "
                        "1..30 or 1, 2, 5.",
                        "Geben Sie die verteidigenden Truppen der Tabelle ein: ganze Zahlen oder "
                        "Bereiche wie 1..30 oder 1, 2, 5."},
        SentencePattern{"whole numbers or ranges such as 1..30",
                        "ganze Zahlen oder Bereiche wie 1..30"},
        SentencePattern{"The attacker needs at least one die in use for a battle.",
                        "Der Angreifer braucht für eine Schlacht mindestens einen Würfel."},
        SentencePattern{"The defender needs at least one die in use for a battle.",
                        "Der Verteidiger braucht für eine Schlacht mindestens einen Würfel."},

        // The dice: what the dice entries and the boxes refuse.
        SentencePattern{"Attacker die {#1}", "Angreiferwürfel {1}"},
        SentencePattern{"Defender die {#1}", "Verteidigerwürfel {1}"},
        SentencePattern{"attacker die {#1}", "Angreiferwürfel {1}"},
        SentencePattern{"defender die {#1}", "Verteidigerwürfel {1}"},
        SentencePattern{"{1} has its Low ({2}) above its High ({3}), so there is no roll.",
                        "Bei {1} liegt „Von“ ({2}) über „Bis“ ({3}), also gibt es keinen Wurf."},
        SentencePattern{"{1} has its Low ({2}) above its High ({3}), so there is no roll",
                        "bei {1} liegt „Von“ ({2}) über „Bis“ ({3}), also gibt es keinen Wurf"},
        SentencePattern{"The attacker has at most 4 dice; \"{1}\" gives more.",
                        "Der Angreifer hat höchstens 4 Würfel; „{1}“ ergibt mehr."},
        SentencePattern{"The defender has at most 3 dice; \"{1}\" gives more.",
                        "Der Verteidiger hat höchstens 3 Würfel; „{1}“ ergibt mehr."},
        SentencePattern{"the attacker has at most 4 dice; \"{1}\" gives more",
                        "der Angreifer hat höchstens 4 Würfel; „{1}“ ergibt mehr"},
        SentencePattern{"the defender has at most 3 dice; \"{1}\" gives more",
                        "der Verteidiger hat höchstens 3 Würfel; „{1}“ ergibt mehr"},
        SentencePattern{"Dice of \"{1}\" need at least one face.",
                        "Würfel „{1}“ brauchen mindestens eine Seite."},
        SentencePattern{"dice of \"{1}\" need at least one face",
                        "Würfel „{1}“ brauchen mindestens eine Seite"},
        SentencePattern{"The number of dice in \"{1}\" must be at least 1.",
                        "Die Anzahl der Würfel in „{1}“ muss mindestens 1 sein."},
        SentencePattern{"the number of dice in \"{1}\" must be at least 1",
                        "die Anzahl der Würfel in „{1}“ muss mindestens 1 sein"},
        SentencePattern{"The attacker's dice entry {#1} is \"{2}\", not LOW..HIGH (1..6) or dice "
                        "such as 3d6.",
                        "Der {1}. Würfeleintrag des Angreifers ist „{2}“, nicht VON..BIS (1..6) "
                        "oder Würfel wie 3d6."},
        SentencePattern{"The defender's dice entry {#1} is \"{2}\", not LOW..HIGH (1..6) or dice "
                        "such as 3d6.",
                        "Der {1}. Würfeleintrag des Verteidigers ist „{2}“, nicht VON..BIS (1..6) "
                        "oder Würfel wie 3d6."},
        SentencePattern{"the attacker's dice entry {#1} is \"{2}\", not LOW..HIGH (1..6) or dice "
                        "such as 3d6",
                        "der {1}. Würfeleintrag des Angreifers ist „{2}“, nicht VON..BIS (1..6) "
                        "oder Würfel wie 3d6"},
        SentencePattern{"the defender's dice entry {#1} is \"{2}\", not LOW..HIGH (1..6) or dice "
                        "such as 3d6",
                        "der {1}. Würfeleintrag des Verteidigers ist „{2}“, nicht VON..BIS (1..6) "
                        "oder Würfel wie 3d6"},
        SentencePattern{
            "The attacker's amounts \"{1}\" are not HIGHEST,SECOND such as 1,0.",
            "Die Zuschläge „{1}“ des Angreifers lauten nicht HÖCHSTER,ZWEITER wie 1,0."},
        SentencePattern{"The defender's amounts \"{1}\" are not HIGHEST,SECOND such as 1,0.",
                        "Die Zuschläge „{1}“ des Verteidigers lauten nicht HÖCHSTER,ZWEITER wie "
                        "1,0."},
        SentencePattern{"the attacker's amounts \"{1}\" are not HIGHEST,SECOND such as 1,0",
                        "die Zuschläge „{1}“ des Angreifers lauten nicht HÖCHSTER,ZWEITER wie 1,0"},
        SentencePattern{
            "the defender's amounts \"{1}\" are not HIGHEST,SECOND such as 1,0",
            "die Zuschläge „{1}“ des Verteidigers lauten nicht HÖCHSTER,ZWEITER wie 1,0"},
        SentencePattern{"The troops at stake in a roll must be 1 or 2, not \"{1}\".",
                        "Die Truppen je Wurf müssen 1 oder 2 sein, nicht „{1}“."},
        SentencePattern{"the troops at stake in a roll must be 1 or 2, not \"{1}\"",
                        "die Truppen je Wurf müssen 1 oder 2 sein, nicht „{1}“"},
        SentencePattern{"the {1} must be {2}, not \"{3}\"", "die {1} müssen {2} sein, nicht „{3}“"},
        SentencePattern{"the {1} must be from {#2} to {#3}, not {4}",
                        "die {1} müssen zwischen {2} und {3} liegen, nicht {4}"},

        // Failures of a whole battle or a roll.
        SentencePattern{"Overflow", "Überlauf"},
        SentencePattern{"Division by zero", "Division durch null"},
        SentencePattern{"{1} with {#2} attacker and {#3} defender dice thrown.",
                        "{1} bei {2} Angreifer- und {3} Verteidigerwürfeln."},
        SentencePattern{"{1} with {#2} attacker and {#3} defender dice thrown",
                        "{1} bei {2} Angreifer- und {3} Verteidigerwürfeln"},
        SentencePattern{"{1}: the attacker has no die in use, so there is no roll to count.",
                        "{1}: Der Angreifer hat keinen Würfel, also gibt es keinen Wurf zu "
                        "zählen."},
        SentencePattern{"{1}: a figure of the report divides by a count of 0.",
                        "{1}: Eine Zahl des Berichts teilt durch eine Anzahl von 0."},
        SentencePattern{"{1}: a defender die's High lies outside -32768..32767.",
                        "{1}: Das „Bis“ eines Verteidigerwürfels liegt außerhalb von "
                        "-32768..32767."},
        SentencePattern{"{1}: {2} has a face outside -32768..32767.",
                        "{1}: {2} hat eine Seite außerhalb von -32768..32767."},
        SentencePattern{"{1}: the defender wins more than 2,147,483,647 rolls, more than one "
                        "roll's report can count.",
                        "{1}: Der Verteidiger gewinnt mehr als 2.147.483.647 Würfe, mehr als der "
                        "Bericht eines Wurfs zählen kann."},
        SentencePattern{"{1}: an amount added to a die is too large.",
                        "{1}: Ein Zuschlag auf einen Würfel ist zu groß."},
        SentencePattern{"{1}: a value of this roll does not fit where the report keeps it.",
                        "{1}: Ein Wert dieses Wurfs passt nicht dorthin, wo der Bericht ihn "
                        "ablegt."},

        // The presets' titles.
        SentencePattern{"Standard: three dice against two", "Standard: drei Würfel gegen zwei"},
        SentencePattern{"An extra die for each side: four against three",
                        "Ein Würfel mehr für jede Seite: vier gegen drei"},
        SentencePattern{"Eight-sided dice for the attacker",
                        "Achtseitige Würfel für den Angreifer"},
        SentencePattern{"Eight-sided dice for both sides", "Achtseitige Würfel für beide Seiten"},
        SentencePattern{"+1 to the defender's highest die",
                        "+1 auf den höchsten Würfel des Verteidigers"},
        SentencePattern{"+1 to the attacker's highest die",
                        "+1 auf den höchsten Würfel des Angreifers"},
        SentencePattern{"One troop per roll", "Eine Truppe je Wurf"},

        // Planning a region: the examples, the steps and the move-in advice.
        SentencePattern{"A chain of three", "Eine Kette aus drei Gebieten"},
        SentencePattern{"Three targets from one territory", "Drei Ziele von einem Gebiet aus"},
        SentencePattern{"Four territories with a branch", "Vier Gebiete mit einer Gabelung"},
        SentencePattern{"Six territories with two ways in", "Sechs Gebiete mit zwei Zugängen"},
        SentencePattern{"Nine territories: the old town", "Neun Gebiete: die Altstadt"},
        SentencePattern{"{1} from {2}", "{1} von {2} aus"},
        SentencePattern{"none", "keine"},
        SentencePattern{"{1} +{#2}", "{1} +{2}"},
        SentencePattern{"({1} is never taken with this plan)",
                        "({1} wird mit diesem Plan nie eingenommen)"},
        SentencePattern{"the territories still to take from it",
                        "die Gebiete, die von dort aus noch einzunehmen sind"},
        SentencePattern{"{1} and {2}", "{1} und {2}"},
        SentencePattern{"after taking {1}, move in 1 troop (the move-in rule)",
                        "nach der Einnahme von {1} 1 Truppe nachrücken (die Nachrückregel)"},
        SentencePattern{"after taking {1}, move in all but one of the troops in {2} (the move-in "
                        "rule)",
                        "nach der Einnahme von {1} alle Truppen aus {2} bis auf eine nachrücken "
                        "(die Nachrückregel)"},
        SentencePattern{"after taking {1}, move in all but one of the troops in {2}",
                        "nach der Einnahme von {1} alle Truppen aus {2} bis auf eine nachrücken"},
        SentencePattern{"after taking {1}, move in all but one of the troops in {2} (nothing else "
                        "is left to take from {3})",
                        "nach der Einnahme von {1} alle Truppen aus {2} bis auf eine nachrücken "
                        "(von {3} aus ist nichts mehr einzunehmen)"},
        SentencePattern{"after taking {1} with t troops in {2}, move in t - {#3}, keeping {#4} "
                        "for {5}",
                        "nach der Einnahme von {1} mit t Truppen in {2} t − {3} nachrücken und "
                        "{4} für {5} behalten"},
        SentencePattern{"after taking {1} with t troops in {2}, move in t - {#3}, keeping {#4} "
                        "for {5} (with fewer, move in as few as the rule allows)",
                        "nach der Einnahme von {1} mit t Truppen in {2} t − {3} nachrücken und "
                        "{4} für {5} behalten (mit weniger so wenige nachrücken, wie die Regel "
                        "erlaubt)"},
        SentencePattern{"after taking {1}, move in {#2} troop and keep the rest in {3} for {4}",
                        "nach der Einnahme von {1} {2} Truppe nachrücken und den Rest in {3} für "
                        "{4} behalten"},
        SentencePattern{"after taking {1}, move in {#2} troops and keep the rest in {3} for {4}",
                        "nach der Einnahme von {1} {2} Truppen nachrücken und den Rest in {3} für "
                        "{4} behalten"},
        SentencePattern{"after taking {1} with t troops in {2}, keep {#3} to {#4} for {5} (most "
                        "often {#6}) and move in the rest, as the troops left allow",
                        "nach der Einnahme von {1} mit t Truppen in {2} {3} bis {4} für {5} "
                        "behalten (meist {6}) und den Rest nachrücken, soweit die übrigen "
                        "Truppen es erlauben"},
        SentencePattern{"{1}; once nothing else is left to take from {2}, move in all but one",
                        "{1}; sobald von {2} aus nichts mehr einzunehmen ist, alle bis auf eine "
                        "nachrücken"},

        // The next best plans.
        SentencePattern{"{#1} to take every territory, {#2} expected ({3}): {4}",
                        "{1} für die Einnahme aller Gebiete, im Mittel {2} ({3}): {4}"},
        SentencePattern{"{#1} to take every territory, {#2} expected ({3}): {4}; {5}",
                        "{1} für die Einnahme aller Gebiete, im Mittel {2} ({3}): {4}; {5}"},
        SentencePattern{"just as good", "genauso gut"},
        SentencePattern{"worse by a chance of {#1}", "schlechter um eine Chance von {1}"},
        SentencePattern{"{#1} points worse", "{1} Prozentpunkte schlechter"},
        SentencePattern{"fewer by {#1}", "weniger um {1}"},
        SentencePattern{"{#1} territories fewer", "{1} Gebiete weniger"},

        // What the file readers refuse: the file, then what is wrong with it.
        SentencePattern{"The settings file \"{1}\"", "Die Einstellungsdatei „{1}“"},
        SentencePattern{"{1} does not exist.", "{1} gibt es nicht."},
        SentencePattern{"{1} is a folder, not a file.", "{1} ist ein Ordner, keine Datei."},
        SentencePattern{"{1} cannot be read.", "{1} kann nicht gelesen werden."},
        SentencePattern{"{1} cannot be written.", "{1} kann nicht geschrieben werden."},
        SentencePattern{"{1} is not saved: {2}.", "{1} wird nicht gespeichert: {2}."},
        SentencePattern{"{1} is larger than 64 KiB, far more than a region takes, so it is not "
                        "read.",
                        "{1} ist größer als 64 KiB, weit mehr, als eine Region braucht, und wird "
                        "daher nicht gelesen."},
        SentencePattern{"{1} is larger than 64 KiB, far more than a setup takes, so it is not "
                        "read.",
                        "{1} ist größer als 64 KiB, weit mehr, als eine Einstellung braucht, und "
                        "wird daher nicht gelesen."},
        SentencePattern{"{1} is not valid JSON (at byte {#2}).",
                        "{1} ist kein gültiges JSON (bei Byte {2})."},
        SentencePattern{"{1} holds a number too large to read.",
                        "{1} enthält eine Zahl, die zu groß zum Lesen ist."},
        SentencePattern{"{1} holds a number too large to read, so it is not a settings file this "
                        "program can read.",
                        "{1} enthält eine Zahl, die zu groß zum Lesen ist, und ist daher keine "
                        "Einstellungsdatei, die dieses Programm lesen kann."},
        SentencePattern{"{1} is not a Quarn Odds plan file (its \"format\" is not "
                        "\"quarn-odds-plan\").",
                        "{1} ist keine Plandatei von Quarn Odds (ihr „format“ ist nicht "
                        "„quarn-odds-plan“)."},
        SentencePattern{"{1} is not a Quarn Odds settings file (its \"format\" is not "
                        "\"quarn-odds-settings\").",
                        "{1} ist keine Einstellungsdatei von Quarn Odds (ihr „format“ ist nicht "
                        "„quarn-odds-settings“)."},
        SentencePattern{"{1} has no valid \"version\" (a whole number from 1), so it is not a "
                        "plan file this program can read.",
                        "{1} hat keine gültige „version“ (eine ganze Zahl ab 1) und ist daher "
                        "keine Plandatei, die dieses Programm lesen kann."},
        SentencePattern{"{1} has no valid \"version\" (a whole number from 1), so it is not a "
                        "settings file this program can read.",
                        "{1} hat keine gültige „version“ (eine ganze Zahl ab 1) und ist daher "
                        "keine Einstellungsdatei, die dieses Programm lesen kann."},
        SentencePattern{"{1} was written by a newer version of Quarn Odds (plan version {#2}; "
                        "this one reads up to {#3}).",
                        "{1} wurde von einer neueren Version von Quarn Odds geschrieben "
                        "(Planversion {2}; diese liest bis {3})."},
        SentencePattern{"{1} was written by a newer version of Quarn Odds (settings version {#2}; "
                        "this one reads up to {#3}).",
                        "{1} wurde von einer neueren Version von Quarn Odds geschrieben "
                        "(Einstellungsversion {2}; diese liest bis {3})."},
        SentencePattern{"{1} has \"{2}\" as {3}, where a text belongs.",
                        "{1} hat „{2}“ als {3}, wo ein Text hingehört."},
        SentencePattern{"{1} has \"{2}\" as {3}, where an object of settings belongs.",
                        "{1} hat „{2}“ als {3}, wo ein Objekt mit Einstellungen hingehört."},
        SentencePattern{"{1} has \"{2}\" as {3}, where an object of dice belongs.",
                        "{1} hat „{2}“ als {3}, wo ein Objekt mit Würfeln hingehört."},
        SentencePattern{"{1} has \"{2}\" as {3}, where a list of pairs belongs.",
                        "{1} hat „{2}“ als {3}, wo eine Liste von Paaren hingehört."},
        SentencePattern{"{1} has \"{2}\" as {3}, where a list of territories belongs.",
                        "{1} hat „{2}“ als {3}, wo eine Liste von Gebieten hingehört."},
        SentencePattern{"{1} has \"{2}\" as {3}, where a list of your territories' names belongs.",
                        "{1} hat „{2}“ als {3}, wo eine Liste mit Namen Ihrer Gebiete hingehört."},
        SentencePattern{"{1} has the troops of \"{2}\" as {3}, where a whole number belongs.",
                        "{1} hat die Truppen von „{2}“ als {3}, wo eine ganze Zahl hingehört."},
        SentencePattern{"{1} has for \"{2}\" \"{3}\" as {4}, where a text belongs.",
                        "{1} hat bei „{2}“ „{3}“ als {4}, wo ein Text hingehört."},
        SentencePattern{"{1} has an entry of \"{2}\" that is not a territory with a \"name\" "
                        "text.",
                        "{1} hat in „{2}“ einen Eintrag, der kein Gebiet mit einem Text „name“ "
                        "ist."},
        SentencePattern{"{1} has a border that is not a pair of names, such as [\"North\", "
                        "\"Gate\"].",
                        "{1} hat eine Grenze, die kein Paar von Namen ist, etwa [\"North\", "
                        "\"Gate\"]."},
        SentencePattern{"{1} has a \"move-in\" that is none of best, all-but-one, one and dice.",
                        "{1} hat ein „move-in“, das keines von best, all-but-one, one und dice "
                        "ist."},
        SentencePattern{"{1} has a \"goal\" that is neither all nor count.",
                        "{1} hat ein „goal“, das weder all noch count ist."},
        SentencePattern{"{1} is wrong in \"{2}\": {3}.", "{1} ist bei „{2}“ falsch: {3}."},
        SentencePattern{"number", "Zahl"},
        SentencePattern{"string", "Text"},
        SentencePattern{"array", "Liste"},
        SentencePattern{"object", "Objekt"},
        SentencePattern{"boolean", "Wahrheitswert"},

        // What the planner refuses.
        SentencePattern{"The region", "Die Region"},
        SentencePattern{"The plan file \"{1}\"", "Die Plandatei „{1}“"},
        SentencePattern{"The region of --yours, --theirs and --borders",
                        "Die Region aus --yours, --theirs und --borders"},
        SentencePattern{"{1} has a territory without a name.", "{1} hat ein Gebiet ohne Namen."},
        SentencePattern{"{1} has a territory name with a control character.",
                        "{1} hat einen Gebietsnamen mit einem Steuerzeichen."},
        SentencePattern{"{1} has a territory name longer than {#2} characters.",
                        "{1} hat einen Gebietsnamen mit mehr als {2} Zeichen."},
        SentencePattern{"{1} has a territory name with blanks around it, \"{2}\".",
                        "{1} hat einen Gebietsnamen mit Leerzeichen am Rand, „{2}“."},
        SentencePattern{"{1} names \"{2}\" twice.", "{1} nennt „{2}“ zweimal."},
        SentencePattern{"{1} gives \"{2}\" {#3} troops; troops must be from {#4} to {#5}.",
                        "{1} gibt „{2}“ {3} Truppen; es müssen {4} bis {5} Truppen sein."},
        SentencePattern{"{1} has a border with \"{2}\", which is no territory of the region.",
                        "{1} hat eine Grenze mit „{2}“, das kein Gebiet der Region ist."},
        SentencePattern{"{1} has reinforcements for \"{2}\", which is no territory of the region.",
                        "{1} hat Verstärkungen für „{2}“, das kein Gebiet der Region ist."},
        SentencePattern{"{1} has reinforcements for \"{2}\", which is not a territory of yours.",
                        "{1} hat Verstärkungen für „{2}“, das keines Ihrer Gebiete ist."},
        SentencePattern{"{1} is wrong in the \"defender\" of \"{2}\": {3}.",
                        "{1} ist bei den Verteidigerwürfeln von „{2}“ falsch: {3}."},
        SentencePattern{"{1} is wrong in the \"defender-add\" of \"{2}\": {3}.",
                        "{1} ist bei den Verteidigerzuschlägen von „{2}“ falsch: {3}."},
        SentencePattern{"{1} cannot be planned: {2}.", "{1} kann nicht geplant werden: {2}."},
        SentencePattern{"no plan can reach \"{1}\": no border leads to it from your territories",
                        "kein Plan erreicht „{1}“: keine Grenze führt von Ihren Gebieten dorthin"},
        SentencePattern{"the region has {#1} territories; the planner takes at most {#2}",
                        "die Region hat {1} Gebiete; die Planung nimmt höchstens {2}"},
        SentencePattern{"{1} has no territory of yours.", "{1} hat kein Gebiet von Ihnen."},
        SentencePattern{"{1} has no territory of theirs.", "{1} hat kein Gebiet des Gegners."},
        SentencePattern{"reinforcements must be a whole number from {#1} to {#2}, not \"{3}\".",
                        "Die Verstärkungen müssen eine ganze Zahl von {1} bis {2} sein, nicht "
                        "„{3}“."},
        SentencePattern{"{1}: each territory is NAME=TROOPS, such as Gate=3, and \"{2}\" is not.",
                        "{1}: Jedes Gebiet lautet NAME=TRUPPEN, etwa Gate=3, und „{2}“ nicht."},
        SentencePattern{"{1}: each border is NAME-NAME, such as North-Gate, and \"{2}\" is not.",
                        "{1}: Jede Grenze lautet NAME-NAME, etwa North-Gate, und „{2}“ nicht."},
        SentencePattern{"{1}: has a territory without a name.", "{1}: hat ein Gebiet ohne Namen."},
    };
    // The static array converts to a std::span over const elements, so callers can read the rows
    // but never change them. Because the array has static storage, the returned span always points
    // at the same rows, never at a temporary.
    return patterns;
}

} // namespace quarn::detail
