<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>&lt;h3&gt;Quarn Odds %1&lt;/h3&gt;&lt;p&gt;Exact battle odds for dice battles.&lt;/p&gt;&lt;p&gt;Running on Qt %2.&lt;/p&gt;&lt;p&gt;%3.&lt;br&gt;Released under the %4 licence: free to use, copy, change and share, with no warranty.&lt;/p&gt;&lt;p&gt;Report problems at &lt;a href=&quot;%5&quot;&gt;%5&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Quarn Odds %1&lt;/h3&gt;&lt;p&gt;Exakte Chancen für Würfelschlachten.&lt;/p&gt;&lt;p&gt;Läuft auf Qt %2.&lt;/p&gt;&lt;p&gt;%3.&lt;br&gt;Veröffentlicht unter der Lizenz %4: frei zu nutzen, zu kopieren, zu ändern und weiterzugeben, ohne jede Gewährleistung.&lt;/p&gt;&lt;p&gt;Probleme bitte melden unter &lt;a href=&quot;%5&quot;&gt;%5&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Quarn Odds Help</source>
        <translation>Quarn-Odds-Hilfe</translation>
    </message>
    <message>
        <source>About Quarn Odds</source>
        <translation>Über Quarn Odds</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Reading the report&lt;/h3&gt;&lt;p&gt;Run goes through every possible roll of the dice in use, decides each one as the game does and shows five lines (four with &amp;ldquo;1 Troop&amp;rdquo;):&lt;/p&gt;&lt;ol&gt;&lt;li&gt;&lt;b&gt;There are &amp;hellip; possible rolls&lt;/b&gt;: every combination of the faces of the dice in use, each counted once.&lt;/li&gt;&lt;li&gt;&lt;b&gt;The attacker takes two&lt;/b&gt;, &lt;b&gt;splits&lt;/b&gt;, &lt;b&gt;the defender takes two&lt;/b&gt;: how many of those rolls end each way, and their share of all rolls. In a split each side loses one troop. With &amp;ldquo;1 Troop&amp;rdquo; these are two lines: how often the attacker wins and how often the defender wins.&lt;/li&gt;&lt;li&gt;&lt;b&gt;If there are 100 defenders&lt;/b&gt;: how many rolls it takes on average to destroy 100 defending troops, and how many troops the attacker loses on the way.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;A figure of 0 shows as nothing, so no splits at all reads &amp;ldquo;(.%)&amp;rdquo;. A run in which no roll is possible, or the attacker never wins, ends with a message (&amp;ldquo;Overflow&amp;rdquo; or &amp;ldquo;Division by zero&amp;rdquo;) and changes nothing.&lt;/p&gt;&lt;h3&gt;Whole battles&lt;/h3&gt;&lt;p&gt;The &lt;b&gt;Whole battle&lt;/b&gt; tab (Ctrl+2) follows an attack to its end, exactly, with no random dice, using the dice set on the &lt;b&gt;One roll&lt;/b&gt; tab (Ctrl+1). Enter the attacking troops (every troop in the attacking territory, the one that must stay behind included), the defending troops (one number, or a chain of territories attacked one after another such as &amp;ldquo;5, 3, 2&amp;rdquo;) and &lt;b&gt;stop at&lt;/b&gt;: the attacker stops when it has that many troops left (1 fights to the end). After each conquest the attacker moves every troop but one into the new territory and attacks the next one from there. Small battles are worked out as you type; bigger ones when you press Calculate.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Chance of conquest&lt;/b&gt;: the chance of taking every territory, and below it the chance that &lt;b&gt;the defender holds&lt;/b&gt;. An outcome that can happen never reads 0 % or 100 %: a tiny chance reads &amp;ldquo;&amp;lt; 0.01 %&amp;rdquo; or &amp;ldquo;&amp;gt; 99.99 %&amp;rdquo;, with the small side written out in full, such as 3.1e-15.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Expected losses&lt;/b&gt;: the troops each side loses on average, over the whole chain.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Troops needed&lt;/b&gt;: the fewest attacking troops that conquer with at least 50, 75, 90, 95 and 99 %, and the fewest defenders that hold against your attack with that chance.&lt;/li&gt;&lt;li&gt;&lt;b&gt;How the battle ends&lt;/b&gt;: the outcome distribution, how likely the attacker conquers with each number of troops left (A) and the defender holds with each number left (D); for a chain, how likely the attack ends after each number of territories taken, with each number of attacking troops left. Outcomes so unlikely that all of them together make less than one in a million are left out, as the note under the chart says, and at large armies neighbouring outcomes share a bar.&lt;/li&gt;&lt;li&gt;&lt;b&gt;How lucky?&lt;/b&gt;: type how your battle ended, the attacking troops left in the territory the attack last came from and the defending troops left (and, for a chain, the territories taken), and the view says how lucky the attacker was: luckier than 83 % of attacks means that at least 83 in 100 attacks end worse for the attacker. Your outcome is marked on the chart.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Chance of conquest by attacking troops&lt;/b&gt;: the chance of conquest against the number of attacking troops, for the defence entered.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Every answer is worked out while the window stays free to use; a long one shows its progress and can be cancelled. &lt;b&gt;Edit &amp;gt; Copy&lt;/b&gt; (Ctrl+C) copies the answer in view as text: the report, the battle&apos;s figures, troops needed and outcomes, or the plan. &lt;b&gt;File &amp;gt; Export Chart...&lt;/b&gt; saves the battle&apos;s charts as a PNG or SVG image.&lt;/p&gt;&lt;h3&gt;The odds table&lt;/h3&gt;&lt;p&gt;The &lt;b&gt;Table&lt;/b&gt; tab (Ctrl+3) shows the chance of conquering one territory for many armies at once: attacking troops in the rows, defending troops in the columns, each a range such as &amp;ldquo;1..30&amp;rdquo; or a list such as &amp;ldquo;1, 2, 5&amp;rdquo; (at most 200 each). Blue cells favour the attacker, red ones the defender, white ones are even; the dark line runs where the chance crosses 50 %.&lt;/p&gt;&lt;h3&gt;Planning a region&lt;/h3&gt;&lt;p&gt;The &lt;b&gt;Plan&lt;/b&gt; tab (Ctrl+4) finds the exact best way to take a whole region. Enter one row per territory: its name, whether it is yours or theirs, its troops, its defenders&apos; own dice if they roll better ones (such as &amp;ldquo;1..8,1..8&amp;rdquo;) and its neighbours&apos; names, separated by commas; or choose an &lt;b&gt;Example&lt;/b&gt;. Set the reinforcements and where they may go, the move-in rule and the goal, and press &lt;b&gt;Plan&lt;/b&gt;. The answer gives the chance of taking every territory, where to place the reinforcements, from where to attack each territory and what to move in after each conquest, the chance of taking exactly each number of territories, the expected losses and the next best plans. Between two rolls you may switch to any territory still to take from the same one; one troop always stays behind. &lt;b&gt;Open Plan...&lt;/b&gt; and &lt;b&gt;Save Plan...&lt;/b&gt; read and write plan files, which &lt;tt&gt;quarn-odds-cli plan&lt;/tt&gt; reads too.&lt;/p&gt;&lt;h3&gt;Settings and presets&lt;/h3&gt;&lt;p&gt;&lt;b&gt;File &amp;gt; Save Settings&lt;/b&gt; (Ctrl+S) writes the dice and the battle to a file that &lt;b&gt;File &amp;gt; Open Settings&lt;/b&gt; (Ctrl+O) and the command line (&lt;tt&gt;quarn-odds-cli --settings FILE&lt;/tt&gt;) read back; &lt;b&gt;Reset to Defaults&lt;/b&gt; puts the opening setup back. The last setup is remembered when the program closes. The &lt;b&gt;Presets&lt;/b&gt; menu sets the dice of a house rule in one click: an extra die, eight-sided dice, +1 to a side&apos;s highest die or one troop per roll. &lt;b&gt;View &amp;gt; Language&lt;/b&gt; chooses the window&apos;s language.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Den Bericht lesen&lt;/h3&gt;&lt;p&gt;&lt;b&gt;Ausführen&lt;/b&gt; geht jeden möglichen Wurf der verwendeten Würfel durch, entscheidet jeden so, wie es das Spiel tut, und zeigt fünf Zeilen (vier mit &amp;bdquo;1 Truppe&amp;ldquo;); der Bericht bleibt in jeder Sprache englisch:&lt;/p&gt;&lt;ol&gt;&lt;li&gt;&lt;b&gt;There are &amp;hellip; possible rolls&lt;/b&gt;: jede Kombination der Seiten der verwendeten Würfel, jede einmal gezählt.&lt;/li&gt;&lt;li&gt;&lt;b&gt;The attacker takes two&lt;/b&gt;, &lt;b&gt;splits&lt;/b&gt;, &lt;b&gt;the defender takes two&lt;/b&gt;: wie viele dieser Würfe auf jede Weise enden, und ihr Anteil an allen Würfen. Bei einem Unentschieden (split) verliert jede Seite eine Truppe. Mit &amp;bdquo;1 Truppe&amp;ldquo; sind das zwei Zeilen: wie oft der Angreifer gewinnt und wie oft der Verteidiger.&lt;/li&gt;&lt;li&gt;&lt;b&gt;If there are 100 defenders&lt;/b&gt;: wie viele Würfe es im Mittel braucht, um 100 verteidigende Truppen zu vernichten, und wie viele Truppen der Angreifer dabei verliert.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;Eine 0 wird nicht angezeigt; gar kein Unentschieden lautet daher &amp;bdquo;(.%)&amp;ldquo;. Ein Lauf, in dem kein Wurf möglich ist oder der Angreifer nie gewinnt, endet mit einer Meldung (&amp;bdquo;Überlauf&amp;ldquo; oder &amp;bdquo;Division durch null&amp;ldquo;) und ändert nichts.&lt;/p&gt;&lt;h3&gt;Ganze Schlachten&lt;/h3&gt;&lt;p&gt;Die Registerkarte &lt;b&gt;Ganze Schlacht&lt;/b&gt; (Strg+2) verfolgt einen Angriff exakt bis zu seinem Ende, ohne Zufallswürfel, mit den Würfeln, die auf der Registerkarte &lt;b&gt;Ein Wurf&lt;/b&gt; (Strg+1) eingestellt sind. Geben Sie die angreifenden Truppen ein (jede Truppe im angreifenden Gebiet, einschließlich der einen, die zurückbleiben muss), die verteidigenden Truppen (eine Zahl oder eine Kette von Gebieten, die nacheinander angegriffen werden, etwa &amp;bdquo;5, 3, 2&amp;ldquo;) und &lt;b&gt;Aufhören bei&lt;/b&gt;: Der Angreifer hört auf, wenn ihm noch so viele Truppen bleiben (1 kämpft bis zum Ende). Nach jeder Eroberung rückt der Angreifer mit allen Truppen bis auf eine in das neue Gebiet nach und greift von dort das nächste an. Kleine Schlachten werden schon beim Tippen berechnet, größere, wenn Sie &lt;b&gt;Berechnen&lt;/b&gt; drücken.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Eroberungschance&lt;/b&gt;: die Chance, jedes Gebiet einzunehmen, und darunter die Chance, dass &lt;b&gt;der Verteidiger standhält&lt;/b&gt;. Ein Ausgang, der eintreten kann, lautet nie 0 % oder 100 %: Eine winzige Chance lautet &amp;bdquo;&amp;lt; 0,01 %&amp;ldquo; oder &amp;bdquo;&amp;gt; 99,99 %&amp;ldquo;, mit der kleinen Seite ausgeschrieben, etwa 3,1e-15.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Erwartete Verluste&lt;/b&gt;: die Truppen, die jede Seite im Mittel verliert, über die ganze Kette.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Benötigte Truppen&lt;/b&gt;: die wenigsten angreifenden Truppen, die mit mindestens 50, 75, 90, 95 und 99 % erobern, und die wenigsten Verteidiger, die Ihrem Angriff mit dieser Chance standhalten.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Wie die Schlacht ausgeht&lt;/b&gt;: die Verteilung der Ausgänge, also wie wahrscheinlich der Angreifer mit jeder Zahl übriger Truppen erobert (A) und der Verteidiger mit jeder Zahl übriger Truppen standhält (V); bei einer Kette, wie wahrscheinlich der Angriff nach jeder Zahl eroberter Gebiete mit jeder Zahl übriger angreifender Truppen endet. Ausgänge, die so unwahrscheinlich sind, dass sie zusammen weniger als eins zu einer Million ausmachen, fehlen, wie der Hinweis unter dem Diagramm sagt, und bei großen Armeen teilen sich benachbarte Ausgänge einen Balken.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Wie viel Glück?&lt;/b&gt;: Geben Sie ein, wie Ihre Schlacht ausging: die angreifenden Truppen, die in dem Gebiet übrig sind, aus dem zuletzt angegriffen wurde, und die übrigen verteidigenden Truppen (bei einer Kette auch die eroberten Gebiete). Die Ansicht sagt dann, wie viel Glück der Angreifer hatte: glücklicher als 83 % der Angriffe heißt, dass mindestens 83 von 100 Angriffen für den Angreifer schlechter ausgehen. Ihr Ausgang ist im Diagramm markiert.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Eroberungschance nach angreifenden Truppen&lt;/b&gt;: die Eroberungschance über der Zahl der angreifenden Truppen, für die eingegebene Verteidigung.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Jede Antwort wird berechnet, während das Fenster bedienbar bleibt; eine lange zeigt ihren Fortschritt und lässt sich abbrechen. &lt;b&gt;Bearbeiten &amp;gt; Kopieren&lt;/b&gt; (Strg+C) kopiert die angezeigte Antwort als Text: den Bericht, die Zahlen der Schlacht, die benötigten Truppen und die Ausgänge oder den Plan. &lt;b&gt;Datei &amp;gt; Diagramm exportieren...&lt;/b&gt; speichert die Diagramme der Schlacht als PNG- oder SVG-Bild.&lt;/p&gt;&lt;h3&gt;Die Chancentabelle&lt;/h3&gt;&lt;p&gt;Die Registerkarte &lt;b&gt;Tabelle&lt;/b&gt; (Strg+3) zeigt die Chance, ein Gebiet zu erobern, für viele Armeen auf einmal: angreifende Truppen in den Zeilen, verteidigende Truppen in den Spalten, jeweils ein Bereich wie &amp;bdquo;1..30&amp;ldquo; oder eine Liste wie &amp;bdquo;1, 2, 5&amp;ldquo; (höchstens 200 je Seite). Blaue Felder begünstigen den Angreifer, rote den Verteidiger, weiße sind ausgeglichen; die dunkle Linie verläuft dort, wo die Chance 50 % überschreitet.&lt;/p&gt;&lt;h3&gt;Eine Region planen&lt;/h3&gt;&lt;p&gt;Die Registerkarte &lt;b&gt;Plan&lt;/b&gt; (Strg+4) findet den exakt besten Weg, eine ganze Region einzunehmen. Geben Sie eine Zeile je Gebiet ein: seinen Namen, ob es Ihnen oder dem Gegner gehört, seine Truppen, die eigenen Würfel seiner Verteidiger, falls sie bessere werfen (etwa &amp;bdquo;1..8,1..8&amp;ldquo;), und die Namen seiner Nachbarn, durch Kommas getrennt; oder wählen Sie ein &lt;b&gt;Beispiel&lt;/b&gt;. Stellen Sie die Verstärkungen ein und wohin sie dürfen, die Nachrückregel und das Ziel, und drücken Sie &lt;b&gt;Planen&lt;/b&gt;. Die Antwort nennt die Chance, jedes Gebiet einzunehmen, wohin die Verstärkungen gehören, von wo aus jedes Gebiet angegriffen wird und wie viele Truppen nach jeder Eroberung nachrücken, die Chance, genau so viele Gebiete einzunehmen, die erwarteten Verluste und die nächstbesten Pläne. Zwischen zwei Würfen dürfen Sie aus demselben Gebiet zu jedem noch einzunehmenden Gebiet wechseln; eine Truppe bleibt immer zurück. &lt;b&gt;Plan öffnen...&lt;/b&gt; und &lt;b&gt;Plan speichern...&lt;/b&gt; lesen und schreiben Plandateien, die auch &lt;tt&gt;quarn-odds-cli plan&lt;/tt&gt; liest.&lt;/p&gt;&lt;h3&gt;Einstellungen und Vorlagen&lt;/h3&gt;&lt;p&gt;&lt;b&gt;Datei &amp;gt; Einstellungen speichern&lt;/b&gt; (Strg+S) schreibt die Würfel und die Schlacht in eine Datei, die &lt;b&gt;Datei &amp;gt; Einstellungen öffnen&lt;/b&gt; (Strg+O) und die Kommandozeile (&lt;tt&gt;quarn-odds-cli --settings DATEI&lt;/tt&gt;) wieder lesen; &lt;b&gt;Auf Standard zurücksetzen&lt;/b&gt; stellt die Anfangseinstellung wieder her. Die letzte Einstellung wird beim Schließen des Programms gemerkt. Das Menü &lt;b&gt;Vorlagen&lt;/b&gt; stellt die Würfel einer Hausregel mit einem Klick ein: ein zusätzlicher Würfel, achtseitige Würfel, +1 auf den höchsten Würfel einer Seite oder eine Truppe je Wurf. &lt;b&gt;Ansicht &amp;gt; Sprache&lt;/b&gt; wählt die Sprache des Fensters.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>quarn::BattleView</name>
    <message>
        <source>This battle cannot be worked out: %1</source>
        <translation>Diese Schlacht lässt sich nicht berechnen: %1</translation>
    </message>
    <message>
        <source>There is not enough memory for this battle.</source>
        <translation>Für diese Schlacht reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>This battle cannot be worked out: %1.</source>
        <translation>Diese Schlacht lässt sich nicht berechnen: %1.</translation>
    </message>
    <message>
        <source>This battle cannot be worked out.</source>
        <translation>Diese Schlacht lässt sich nicht berechnen.</translation>
    </message>
    <message>
        <source>Attacking troops</source>
        <translation>Angreifende Truppen</translation>
    </message>
    <message>
        <source>The troops in the attacking territory, the one that must stay behind included</source>
        <translation>Die Truppen im angreifenden Gebiet, einschließlich der einen, die zurückbleiben muss</translation>
    </message>
    <message>
        <source>Defending troops</source>
        <translation>Verteidigende Truppen</translation>
    </message>
    <message>
        <source>10, or a chain: 5, 3, 2</source>
        <translation>10 oder eine Kette: 5, 3, 2</translation>
    </message>
    <message>
        <source>The defending troops: one territory, or several attacked one after another, separated by commas</source>
        <translation>Die verteidigenden Truppen: ein Gebiet oder mehrere, die nacheinander angegriffen werden, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Stop at</source>
        <translation>Aufhören bei</translation>
    </message>
    <message>
        <source>The attacker keeps attacking while it has more troops than this in the attacking territory</source>
        <translation>Der Angreifer greift weiter an, solange er mehr Truppen als diese im angreifenden Gebiet hat</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>Be&amp;rechnen</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>&amp;Attacking troops:</source>
        <translation>A&amp;ngreifende Truppen:</translation>
    </message>
    <message>
        <source>&amp;Defending troops:</source>
        <translation>&amp;Verteidigende Truppen:</translation>
    </message>
    <message>
        <source>&amp;Stop at:</source>
        <translation>Aufhören be&amp;i:</translation>
    </message>
    <message>
        <source>Set the d&amp;ice...</source>
        <translation>&amp;Würfel einstellen...</translation>
    </message>
    <message>
        <source>Set the dice</source>
        <translation>Würfel einstellen</translation>
    </message>
    <message>
        <source>The dice are set in the calculator, on the One roll tab</source>
        <translation>Die Würfel werden im Rechner auf der Registerkarte „Ein Wurf“ eingestellt</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Chance of conquest</source>
        <translation>Eroberungschance</translation>
    </message>
    <message>
        <source>The defender holds</source>
        <translation>Der Verteidiger hält stand</translation>
    </message>
    <message>
        <source>Expected losses of the attacker:</source>
        <translation>Erwartete Verluste des Angreifers:</translation>
    </message>
    <message>
        <source>Expected losses of the defender:</source>
        <translation>Erwartete Verluste des Verteidigers:</translation>
    </message>
    <message>
        <source>Troops needed</source>
        <translation>Benötigte Truppen</translation>
    </message>
    <message>
        <source>How the battle ends</source>
        <translation>Wie die Schlacht ausgeht</translation>
    </message>
    <message>
        <source>Chance of conquest by attacking troops</source>
        <translation>Eroberungschance nach angreifenden Truppen</translation>
    </message>
    <message>
        <source>This battle takes a while to work out: press Calculate.</source>
        <translation>Diese Schlacht zu berechnen dauert eine Weile: Drücken Sie „Berechnen“.</translation>
    </message>
    <message>
        <source>Working out the whole battle...</source>
        <translation>Die ganze Schlacht wird berechnet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Quarn Odds</source>
        <translation>Quarn Odds</translation>
    </message>
    <message>
        <source>Cancelled. Press Calculate to work the battle out.</source>
        <translation>Abgebrochen. Drücken Sie „Berechnen“, um die Schlacht zu berechnen.</translation>
    </message>
    <message>
        <source>%1 troops</source>
        <translation>%1 Truppen</translation>
    </message>
    <message>
        <source>The fewest defenders of one territory that hold against the attack</source>
        <translation>Die wenigsten Verteidiger eines Gebiets, die dem Angriff standhalten</translation>
    </message>
    <message>
        <source>How lucky?</source>
        <translation>Wie viel Glück?</translation>
    </message>
    <message>
        <source>Attacking troops left</source>
        <translation>Übrige angreifende Truppen</translation>
    </message>
    <message>
        <source>The troops left in the territory the attack last came from, when your battle ended</source>
        <translation>Die Truppen, die am Ende Ihrer Schlacht in dem Gebiet übrig waren, aus dem zuletzt angegriffen wurde</translation>
    </message>
    <message>
        <source>Defending troops left</source>
        <translation>Übrige verteidigende Truppen</translation>
    </message>
    <message>
        <source>The defenders left in the territory where the attack stopped; 0 or empty when it conquered</source>
        <translation>Die Verteidiger, die in dem Gebiet übrig sind, in dem der Angriff endete; 0 oder leer nach einer Eroberung</translation>
    </message>
    <message>
        <source>Territories taken</source>
        <translation>Eroberte Gebiete</translation>
    </message>
    <message>
        <source>For a chain: the territories conquered; empty means all of them when no defender is left, none otherwise</source>
        <translation>Bei einer Kette: die eroberten Gebiete; leer heißt alle, wenn kein Verteidiger übrig ist, sonst keines</translation>
    </message>
    <message>
        <source>Luck</source>
        <translation>Glück</translation>
    </message>
    <message>
        <source>Attackers &amp;left:</source>
        <translation>Angrei&amp;fer übrig:</translation>
    </message>
    <message>
        <source>Defe&amp;nders left:</source>
        <translation>Verteidiger &amp;übrig:</translation>
    </message>
    <message>
        <source>Territories ta&amp;ken:</source>
        <translation>Er&amp;oberte Gebiete:</translation>
    </message>
    <message>
        <source>It is too unlikely to show on the chart.</source>
        <translation>Das ist zu unwahrscheinlich, um im Diagramm zu erscheinen.</translation>
    </message>
    <message>
        <source>Enter the troops left after your battle to see how lucky it was.</source>
        <translation>Geben Sie die Truppen ein, die nach Ihrer Schlacht übrig waren, um zu sehen, wie viel Glück Sie hatten.</translation>
    </message>
    <message>
        <source>Chance</source>
        <translation>Chance</translation>
    </message>
    <message>
        <source>Attackers to conquer</source>
        <translation>Angreifer für die Eroberung</translation>
    </message>
    <message>
        <source>Defenders to hold</source>
        <translation>Verteidiger zum Halten</translation>
    </message>
    <message>
        <source>Quarn Odds: whole battle</source>
        <translation>Quarn Odds: ganze Schlacht</translation>
    </message>
    <message>
        <source>The chart could not be written to %1.</source>
        <translation>Das Diagramm konnte nicht in %1 geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>quarn::CalculatorWindow</name>
    <message>
        <source>Quarn Odds</source>
        <translation>Quarn Odds</translation>
    </message>
    <message>
        <source>The run stopped. Nothing was changed.</source>
        <translation>Der Lauf wurde angehalten. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Working through every roll...</source>
        <translation>Jeder Wurf wird durchgerechnet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Attacker die 1, Use</source>
        <translation>Angreiferwürfel 1, verwenden</translation>
    </message>
    <message>
        <source>Attacker die 1, Low</source>
        <translation>Angreiferwürfel 1, niedrigste Seite</translation>
    </message>
    <message>
        <source>Attacker die 1, High</source>
        <translation>Angreiferwürfel 1, höchste Seite</translation>
    </message>
    <message>
        <source>Attacker die 2, Use</source>
        <translation>Angreiferwürfel 2, verwenden</translation>
    </message>
    <message>
        <source>Attacker die 2, Low</source>
        <translation>Angreiferwürfel 2, niedrigste Seite</translation>
    </message>
    <message>
        <source>Attacker die 2, High</source>
        <translation>Angreiferwürfel 2, höchste Seite</translation>
    </message>
    <message>
        <source>Attacker die 3, Use</source>
        <translation>Angreiferwürfel 3, verwenden</translation>
    </message>
    <message>
        <source>Attacker die 3, Low</source>
        <translation>Angreiferwürfel 3, niedrigste Seite</translation>
    </message>
    <message>
        <source>Attacker die 3, High</source>
        <translation>Angreiferwürfel 3, höchste Seite</translation>
    </message>
    <message>
        <source>Attacker die 4, Use</source>
        <translation>Angreiferwürfel 4, verwenden</translation>
    </message>
    <message>
        <source>Attacker die 4, Low</source>
        <translation>Angreiferwürfel 4, niedrigste Seite</translation>
    </message>
    <message>
        <source>Attacker die 4, High</source>
        <translation>Angreiferwürfel 4, höchste Seite</translation>
    </message>
    <message>
        <source>Defender die 1, Use</source>
        <translation>Verteidigerwürfel 1, verwenden</translation>
    </message>
    <message>
        <source>Defender die 1, Low</source>
        <translation>Verteidigerwürfel 1, niedrigste Seite</translation>
    </message>
    <message>
        <source>Defender die 1, High</source>
        <translation>Verteidigerwürfel 1, höchste Seite</translation>
    </message>
    <message>
        <source>Defender die 2, Use</source>
        <translation>Verteidigerwürfel 2, verwenden</translation>
    </message>
    <message>
        <source>Defender die 2, Low</source>
        <translation>Verteidigerwürfel 2, niedrigste Seite</translation>
    </message>
    <message>
        <source>Defender die 2, High</source>
        <translation>Verteidigerwürfel 2, höchste Seite</translation>
    </message>
    <message>
        <source>Defender die 3, Use</source>
        <translation>Verteidigerwürfel 3, verwenden</translation>
    </message>
    <message>
        <source>Defender die 3, Low</source>
        <translation>Verteidigerwürfel 3, niedrigste Seite</translation>
    </message>
    <message>
        <source>Defender die 3, High</source>
        <translation>Verteidigerwürfel 3, höchste Seite</translation>
    </message>
    <message>
        <source>Attacker amount added to the highest</source>
        <translation>Zuschlag des Angreifers auf den höchsten Würfel</translation>
    </message>
    <message>
        <source>Add this amount to the Attacker&apos;s highest roll</source>
        <translation>Diesen Betrag zum höchsten Würfel des Angreifers addieren</translation>
    </message>
    <message>
        <source>Attacker amount added to the second highest</source>
        <translation>Zuschlag des Angreifers auf den zweithöchsten Würfel</translation>
    </message>
    <message>
        <source>Add this amount to the Attacker&apos;s 2nd highest roll</source>
        <translation>Diesen Betrag zum zweithöchsten Würfel des Angreifers addieren</translation>
    </message>
    <message>
        <source>Defender amount added to the highest</source>
        <translation>Zuschlag des Verteidigers auf den höchsten Würfel</translation>
    </message>
    <message>
        <source>Add this amount to the Defender&apos;s highest roll</source>
        <translation>Diesen Betrag zum höchsten Würfel des Verteidigers addieren</translation>
    </message>
    <message>
        <source>Defender amount added to the second highest</source>
        <translation>Zuschlag des Verteidigers auf den zweithöchsten Würfel</translation>
    </message>
    <message>
        <source>Add this amount to the Defender&apos;s 2nd highest roll</source>
        <translation>Diesen Betrag zum zweithöchsten Würfel des Verteidigers addieren</translation>
    </message>
    <message>
        <source>In battles, use 1 troop</source>
        <translation>In Kämpfen 1 Truppe einsetzen</translation>
    </message>
    <message>
        <source>In battles, use 2 troops</source>
        <translation>In Kämpfen 2 Truppen einsetzen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Quarn Odds Calculator for different varieties of Quarn that let you use an extra die, 8-sided dice, or add 1 to your highest. Report problems on the project&apos;s issue tracker.</source>
        <translation>Quarn-Odds-Rechner für Spielarten von Quarn: ein Würfel mehr, achtseitige Würfel oder +1 auf den höchsten. Probleme bitte in der Fehlerliste des Projekts melden.</translation>
    </message>
    <message>
        <source>Die 1</source>
        <translation>Nr. 1</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Low (1)</source>
        <translation>Von (1)</translation>
    </message>
    <message>
        <source>High (6)</source>
        <translation>Bis (6)</translation>
    </message>
    <message>
        <source>Die 2</source>
        <translation>Nr. 2</translation>
    </message>
    <message>
        <source>Die 3</source>
        <translation>Nr. 3</translation>
    </message>
    <message>
        <source>Die 4</source>
        <translation>Nr. 4</translation>
    </message>
    <message>
        <source>Add to Highest (0)</source>
        <translation>Zum höchsten (0)</translation>
    </message>
    <message>
        <source>Add to 2nd Highest (0)</source>
        <translation>Zum zweithöchsten (0)</translation>
    </message>
    <message>
        <source>Attackers</source>
        <translation>Angreifer</translation>
    </message>
    <message>
        <source>Defenders</source>
        <translation>Verteidiger</translation>
    </message>
    <message>
        <source>In battles, use:</source>
        <translation>In Schlachten:</translation>
    </message>
    <message>
        <source>1 Troop</source>
        <translation>1 Truppe</translation>
    </message>
    <message>
        <source>2 Troops</source>
        <translation>2 Truppen</translation>
    </message>
    <message>
        <source>Enter the values above and press Run.</source>
        <translation>Geben Sie oben die Werte ein und drücken Sie „Ausführen“.</translation>
    </message>
</context>
<context>
    <name>quarn::ConqueredBars</name>
    <message>
        <source>Chance of taking exactly each number of territories</source>
        <translation>Chance, genau so viele Gebiete einzunehmen</translation>
    </message>
    <message>
        <source>%1 taken: %2</source>
        <translation>%1 eingenommen: %2</translation>
    </message>
</context>
<context>
    <name>quarn::ConquestChartView</name>
    <message>
        <source>Chance of conquest by attacking troops</source>
        <translation>Eroberungschance nach angreifenden Truppen</translation>
    </message>
    <message>
        <source>Chance of conquest</source>
        <translation>Eroberungschance</translation>
    </message>
    <message>
        <source>Your attack</source>
        <translation>Ihr Angriff</translation>
    </message>
    <message>
        <source>Attacking troops</source>
        <translation>Angreifende Truppen</translation>
    </message>
</context>
<context>
    <name>quarn::MainWindow</name>
    <message>
        <source>Quarn Odds</source>
        <translation>Quarn Odds</translation>
    </message>
    <message>
        <source>Quarn Odds settings (*.json);;All files (*)</source>
        <translation>Quarn-Odds-Einstellungen (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;One roll</source>
        <translation>&amp;Ein Wurf</translation>
    </message>
    <message>
        <source>&amp;Whole battle</source>
        <translation>&amp;Ganze Schlacht</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Tabelle</translation>
    </message>
    <message>
        <source>&amp;Plan</source>
        <translation>&amp;Plan</translation>
    </message>
    <message>
        <source>The odds of one roll of the dice (Ctrl+1)</source>
        <translation>Die Chancen eines einzelnen Wurfs (Strg+1)</translation>
    </message>
    <message>
        <source>The odds of an attack fought to the end (Ctrl+2)</source>
        <translation>Die Chancen eines bis zum Ende geführten Angriffs (Strg+2)</translation>
    </message>
    <message>
        <source>The chance of conquest for many armies at once (Ctrl+3)</source>
        <translation>Die Eroberungschance für viele Armeen auf einmal (Strg+3)</translation>
    </message>
    <message>
        <source>The best plan to take a whole region (Ctrl+4)</source>
        <translation>Der beste Plan, eine ganze Region einzunehmen (Strg+4)</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open Settings...</source>
        <translation>Einstellungen ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save Settings...</source>
        <translation>Einstellungen &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Reset to Defaults</source>
        <translation>Auf Standard &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Export Chart...</source>
        <translation>Diagramm e&amp;xportieren...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>P&amp;resets</source>
        <translation>Vor&amp;lagen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Quarn Odds &amp;Help</source>
        <translation>Quarn-Odds-&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Quarn Odds</source>
        <translation>&amp;Über Quarn Odds</translation>
    </message>
    <message>
        <source>Export Chart</source>
        <translation>Diagramm exportieren</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG image (*.svg)</source>
        <translation>PNG-Bild (*.png);;SVG-Bild (*.svg)</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
</context>
<context>
    <name>quarn::OddsHeatMapModel</name>
    <message>
        <source>%1 attacking troops against %2 defending troops: %3 chance of conquest</source>
        <translation>%1 angreifende gegen %2 verteidigende Truppen: %3 Eroberungschance</translation>
    </message>
</context>
<context>
    <name>quarn::OddsTableView</name>
    <message>
        <source>This table cannot be worked out: %1.</source>
        <translation>Diese Tabelle lässt sich nicht berechnen: %1.</translation>
    </message>
    <message>
        <source>There is not enough memory for this table.</source>
        <translation>Für diese Tabelle reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>Attacking troops of the rows</source>
        <translation>Angreifende Truppen der Zeilen</translation>
    </message>
    <message>
        <source>The attacking armies of the rows: a range such as 1..30, or a list such as 1, 2, 5 (at most %1 values)</source>
        <translation>Die angreifenden Armeen der Zeilen: ein Bereich wie 1..30 oder eine Liste wie 1, 2, 5 (höchstens %1 Werte)</translation>
    </message>
    <message>
        <source>Defending troops of the columns</source>
        <translation>Verteidigende Truppen der Spalten</translation>
    </message>
    <message>
        <source>The defending armies of the columns, one territory each: a range such as 1..30, or a list such as 1, 2, 5</source>
        <translation>Die verteidigenden Armeen der Spalten, je ein Gebiet: ein Bereich wie 1..30 oder eine Liste wie 1, 2, 5</translation>
    </message>
    <message>
        <source>Stop at</source>
        <translation>Aufhören bei</translation>
    </message>
    <message>
        <source>The attacker keeps attacking while it has more troops than this in the attacking territory</source>
        <translation>Der Angreifer greift weiter an, solange er mehr Truppen als diese im angreifenden Gebiet hat</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>Be&amp;rechnen</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Set the d&amp;ice...</source>
        <translation>&amp;Würfel einstellen...</translation>
    </message>
    <message>
        <source>Set the dice</source>
        <translation>Würfel einstellen</translation>
    </message>
    <message>
        <source>The dice are set in the calculator, on the One roll tab</source>
        <translation>Die Würfel werden im Rechner auf der Registerkarte „Ein Wurf“ eingestellt</translation>
    </message>
    <message>
        <source>&amp;Attacking troops:</source>
        <translation>A&amp;ngreifende Truppen:</translation>
    </message>
    <message>
        <source>&amp;Defending troops:</source>
        <translation>&amp;Verteidigende Truppen:</translation>
    </message>
    <message>
        <source>&amp;Stop at:</source>
        <translation>Aufhören be&amp;i:</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Chance of conquest: rows are attacking troops, columns defending troops. Blue: the attacker is favoured, red: the defender; the dark line is where the chance crosses 50 %.</source>
        <translation>Eroberungschance: Zeilen sind angreifende Truppen, Spalten verteidigende Truppen. Blau: Der Angreifer ist im Vorteil, Rot: der Verteidiger; die dunkle Linie verläuft dort, wo die Chance 50 % überschreitet.</translation>
    </message>
    <message>
        <source>Odds table</source>
        <translation>Chancentabelle</translation>
    </message>
    <message>
        <source>This table takes a while to work out: press Calculate.</source>
        <translation>Diese Tabelle zu berechnen dauert eine Weile: Drücken Sie „Berechnen“.</translation>
    </message>
    <message>
        <source>Working out the odds table...</source>
        <translation>Die Chancentabelle wird berechnet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Quarn Odds</source>
        <translation>Quarn Odds</translation>
    </message>
    <message>
        <source>Cancelled. Press Calculate to work the table out.</source>
        <translation>Abgebrochen. Drücken Sie „Berechnen“, um die Tabelle zu berechnen.</translation>
    </message>
</context>
<context>
    <name>quarn::OutcomeChartView</name>
    <message>
        <source>How the battle ends</source>
        <translation>Wie die Schlacht ausgeht</translation>
    </message>
    <message>
        <source>Defender holds</source>
        <translation>Verteidiger hält</translation>
    </message>
    <message>
        <source>Defender holds (D left)</source>
        <translation>Verteidiger hält (V übrig)</translation>
    </message>
    <message>
        <source>Attacker takes all</source>
        <translation>Angreifer erobert alles</translation>
    </message>
    <message>
        <source>Attacker conquers (A left)</source>
        <translation>Angreifer erobert (A übrig)</translation>
    </message>
    <message>
        <source>Your battle</source>
        <translation>Ihre Schlacht</translation>
    </message>
    <message>
        <source>Chance</source>
        <translation>Chance</translation>
    </message>
</context>
<context>
    <name>quarn::PlanView</name>
    <message>
        <source>There is not enough memory to plan this region.</source>
        <translation>Der Speicher reicht nicht, um diese Region zu planen.</translation>
    </message>
    <message>
        <source>This region cannot be planned: %1.</source>
        <translation>Diese Region lässt sich nicht planen: %1.</translation>
    </message>
    <message>
        <source>Plan message</source>
        <translation>Planmeldung</translation>
    </message>
    <message>
        <source>Regio&amp;n: your territories and theirs</source>
        <translation>&amp;Region: Ihre Gebiete und die des Gegners</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Troops</source>
        <translation>Truppen</translation>
    </message>
    <message>
        <source>Own defender dice</source>
        <translation>Eigene Verteidigerwürfel</translation>
    </message>
    <message>
        <source>Neighbours</source>
        <translation>Nachbarn</translation>
    </message>
    <message>
        <source>One row per territory: its name, whose it is, its troops, its defenders&apos; own dice if they roll better ones (such as 1..8,1..8), and its neighbours&apos; names separated by commas</source>
        <translation>Eine Zeile je Gebiet: sein Name, wem es gehört, seine Truppen, die eigenen Würfel seiner Verteidiger, falls sie bessere werfen (etwa 1..8,1..8), und die Namen seiner Nachbarn, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>A&amp;dd territory</source>
        <translation>Gebiet hinzuf&amp;ügen</translation>
    </message>
    <message>
        <source>Remove territor&amp;y</source>
        <translation>Gebiet ent&amp;fernen</translation>
    </message>
    <message>
        <source>Territory %1</source>
        <translation>Gebiet %1</translation>
    </message>
    <message>
        <source>Re&amp;inforcements:</source>
        <translation>&amp;Verstärkungen:</translation>
    </message>
    <message>
        <source>Reinforcements</source>
        <translation>Verstärkungen</translation>
    </message>
    <message>
        <source>any of yours</source>
        <translation>jedes Ihrer Gebiete</translation>
    </message>
    <message>
        <source>Your territories that may take the reinforcements, separated by commas; blank for any of yours</source>
        <translation>Ihre Gebiete, die die Verstärkungen erhalten dürfen, durch Kommas getrennt; leer für jedes Ihrer Gebiete</translation>
    </message>
    <message>
        <source>Pla&amp;ced on:</source>
        <translation>Platziert a&amp;uf:</translation>
    </message>
    <message>
        <source>Territories that may take reinforcements</source>
        <translation>Gebiete, die Verstärkungen erhalten dürfen</translation>
    </message>
    <message>
        <source>Best number</source>
        <translation>Beste Anzahl</translation>
    </message>
    <message>
        <source>All but one</source>
        <translation>Alle bis auf eine</translation>
    </message>
    <message>
        <source>One</source>
        <translation>Eine</translation>
    </message>
    <message>
        <source>At least the dice thrown</source>
        <translation>Mindestens so viele wie Würfel geworfen</translation>
    </message>
    <message>
        <source>&amp;Move in:</source>
        <translation>Nachrü&amp;cken:</translation>
    </message>
    <message>
        <source>Move-in rule</source>
        <translation>Nachrückregel</translation>
    </message>
    <message>
        <source>Take every territory</source>
        <translation>Jedes Gebiet einnehmen</translation>
    </message>
    <message>
        <source>Take as many as can be</source>
        <translation>So viele wie möglich einnehmen</translation>
    </message>
    <message>
        <source>&amp;Goal:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>Goal</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>E&amp;xample:</source>
        <translation>Be&amp;ispiel:</translation>
    </message>
    <message>
        <source>Example regions</source>
        <translation>Beispielregionen</translation>
    </message>
    <message>
        <source>Open P&amp;lan...</source>
        <translation>Plan &amp;öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save Plan...</source>
        <translation>Plan &amp;speichern...</translation>
    </message>
    <message>
        <source>Pl&amp;an</source>
        <translation>Pla&amp;nen</translation>
    </message>
    <message>
        <source>Chance of taking every territory</source>
        <translation>Chance, jedes Gebiet einzunehmen</translation>
    </message>
    <message>
        <source>The plan&apos;s steps</source>
        <translation>Die Schritte des Plans</translation>
    </message>
    <message>
        <source>Chance of taking exactly each number of territories:</source>
        <translation>Chance, genau so viele Gebiete einzunehmen:</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihres</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Gegner</translation>
    </message>
    <message>
        <source>The region has changed since this plan: press Plan to plan it.</source>
        <translation>Die Region hat sich seit diesem Plan geändert: Drücken Sie „Planen“, um sie neu zu planen.</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Open Plan</source>
        <translation>Plan öffnen</translation>
    </message>
    <message>
        <source>Quarn Odds plans (*.json);;All files (*)</source>
        <translation>Quarn-Odds-Pläne (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save Plan</source>
        <translation>Plan speichern</translation>
    </message>
    <message>
        <source>Planning the region...</source>
        <translation>Die Region wird geplant...</translation>
    </message>
    <message>
        <source>Quarn Odds</source>
        <translation>Quarn Odds</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Planning was cancelled.</source>
        <translation>Die Planung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The chance of taking every territory of theirs</source>
        <translation>Die Chance, jedes gegnerische Gebiet einzunehmen</translation>
    </message>
    <message>
        <source>to take every territory; %1 of %2 territories taken on average.</source>
        <translation>für die Einnahme aller Gebiete; im Mittel werden %1 von %2 Gebieten eingenommen.</translation>
    </message>
    <message>
        <source>Place the reinforcements: %1.</source>
        <translation>Verstärkungen platzieren: %1.</translation>
    </message>
    <message>
        <source>Expected losses: yours %1, theirs %2.</source>
        <translation>Erwartete Verluste: Ihre %1, die des Gegners %2.</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>No other plan: each territory can be attacked from one place only.</source>
        <translation>Kein anderer Plan: Jedes Gebiet kann nur von einer Stelle aus angegriffen werden.</translation>
    </message>
    <message>
        <source>Other plans:</source>
        <translation>Andere Pläne:</translation>
    </message>
</context>
<context>
    <name>quarn::RegionDrawing</name>
    <message>
        <source>Drawing of the region</source>
        <translation>Zeichnung der Region</translation>
    </message>
</context>
</TS>
