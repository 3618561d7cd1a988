// Settings files in the main window: what the window saves, the command line reads to the same
// answers; opening a file puts its whole setup in; a bad file is reported naming it and changes
// nothing; Reset to Defaults; and the setup remembered on exit and restored at start, in the
// test location of the configuration folder, never the user's own.

#include <quarn/battle.h>
#include <quarn/battle_view.h>
#include <quarn/calculator_window.h>
#include <quarn/command_line.h>
#include <quarn/dice_presets.h>
#include <quarn/main_window.h>
#include <quarn/outcome_counting.h>
#include <quarn/run_command.h>
#include <quarn/test/window_probe.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>

namespace {

using quarn::test::findControl;
using quarn::test::inputsOf;

// Runs the command line as a user would, with the settings file first.
nlohmann::json commandLineJson(const std::vector<std::string>& arguments) {
    // The command line writes its answer to one stream and its complaints to the other; both stay
    // in memory, so the answer can be parsed here and the complaints logged if it fails.
    std::ostringstream out;
    std::ostringstream err;
    const quarn::CommandLineStatus status = quarn::runCommandLine(arguments, out, err);
    // Any status but Success logs the complaint and gives a JSON null, which the callers check
    // with is_null() before reading fields.
    if (status != quarn::CommandLineStatus::Success) {
        qWarning("command line: %s", err.str().c_str());
        return nullptr;
    }
    // nlohmann::json::parse throws on text that is not JSON, so a successful run that printed
    // something else ends the test with an exception, not a wrong comparison.
    return nlohmann::json::parse(out.str());
}

// Looks up the line edit by its object name anywhere under the given window and replaces its whole
// text.
void setText(QWidget& window, const char* name, const QString& text) {
    findControl<QLineEdit>(window, QString::fromLatin1(name)).setText(text);
}

} // namespace

// One window and one temporary folder are made fresh for each test in init() and dropped in
// cleanup(); problems go to a list, so each test can count them and read their sentences.
class SettingsFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menusOfferTheSettings();
    void savedSetupReadsTheSameOnTheCommandLine_data();
    void savedSetupReadsTheSameOnTheCommandLine();
    void openingPutsTheWholeSetupIn();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void resetToDefaults();
    void lastSetupIsRememberedAndRestored();
    void aBadBattleBoxNeverCostsTheDice();

  private:
    // Changes each part of the setup away from its defaults: a dice preset, a defender amount, the
    // third defender die and all three battle boxes.
    void changeEverything() const;

    // Made again by init(), which two tests also call in the middle to stand for a restart of the
    // program.
    std::unique_ptr<quarn::MainWindow> window_;
    std::unique_ptr<QTemporaryDir> folder_;
    // Each message the window reports, in order; init() empties it.
    QStringList problems_;
};

void SettingsFileTest::initTestCase() {
    // The remembered setup goes to the test location, never the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
}

// The problem reporter is set before the window is shown, so any problem, even one at start, lands
// in problems_.
void SettingsFileTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    problems_.clear();
    window_ = std::make_unique<quarn::MainWindow>();
    window_->setSettingsProblemReporter(
        [this](QWidget&, const QString& message) { problems_ << message; });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// The window goes before the temporary folder, so the folder and every file in it are removed
// after the window is gone.
void SettingsFileTest::cleanup() {
    window_.reset();
    folder_.reset();
}

void SettingsFileTest::changeEverything() const {
    // The preset is triggered first and the single boxes edited after it, so those edits are the
    // last word on their boxes.
    window_->findChild<QAction*>(QStringLiteral("preset-attacker-d8"))->trigger();
    quarn::CalculatorWindow& calculator = window_->calculator();
    setText(calculator, "txtDefAdd1", QStringLiteral("1"));
    findControl<QCheckBox>(calculator, QStringLiteral("chkDefUse3")).setChecked(true);
    window_->battleView().setInputTexts(
        {QStringLiteral("14"), QStringLiteral("5, 3"), QStringLiteral("2")});
}

void SettingsFileTest::menusOfferTheSettings() {
    // A missing action gives an empty key sequence, so the comparison fails rather than the test
    // dereferencing null.
    const auto shortcutOf = [this](const char* name) {
        auto* action = window_->findChild<QAction*>(QString::fromLatin1(name));
        return action != nullptr ? action->shortcut() : QKeySequence();
    };
    QCOMPARE(shortcutOf("saveSettings"), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(shortcutOf("openSettings"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QVERIFY(window_->findChild<QAction*>(QStringLiteral("resetToDefaults")) != nullptr);
    for (const quarn::DicePreset& preset : quarn::dicePresets) {
        // The preset's name is taken with its length, so no terminating zero is needed; each
        // preset must have an action named "preset-" plus that name.
        const QString name =
            QStringLiteral("preset-") +
            QString::fromLatin1(preset.name.data(), static_cast<qsizetype>(preset.name.size()));
        QVERIFY2(window_->findChild<QAction*>(name) != nullptr, qPrintable(name));
    }
}

// An empty preset means none is triggered and an empty box means none is edited; the box
// "chkDefUse1" is read differently by the test below.
void SettingsFileTest::savedSetupReadsTheSameOnTheCommandLine_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("opening setup") << QString() << QString() << QString();
    QTest::newRow("eight-sided dice for both") << "both-d8" << QString() << QString();
    QTest::newRow("one troop per roll") << "one-troop" << QString() << QString();
    QTest::newRow("an extra die, a comma in a Low") << "extra-die"
                                                    << "txtAttLow2"
                                                    << "2,5";
    QTest::newRow("letters after an amount") << QString() << "txtAttAdd1"
                                             << "1 extra";
    QTest::newRow("defender die 1 out of use, die 3 with a fraction") << "extra-die"
                                                                      << "chkDefUse1"
                                                                      << "2.5";
}

void SettingsFileTest::savedSetupReadsTheSameOnTheCommandLine() {
    QFETCH(QString, preset);
    QFETCH(QString, box);
    QFETCH(QString, text);
    quarn::CalculatorWindow& calculator = window_->calculator();
    if (!preset.isEmpty()) {
        window_->findChild<QAction*>(QStringLiteral("preset-") + preset)->trigger();
    }
    // For this row the box names a checkbox to clear, and the text goes to the third defender
    // die's Low instead.
    if (box == QStringLiteral("chkDefUse1")) {
        findControl<QCheckBox>(calculator, box).setChecked(false);
        setText(calculator, "txtDefLow3", text);
    } else if (!box.isEmpty()) {
        setText(calculator, box.toLatin1().constData(), text);
    }
    // The same three boxes as the battle {12, {4, 3}, 2} fought below, so the two answers can be
    // compared.
    window_->battleView().setInputTexts(
        {QStringLiteral("12"), QStringLiteral("4, 3"), QStringLiteral("2")});

    const QString path = folder_->filePath(QStringLiteral("saved.json"));
    QVERIFY(window_->saveSettings(path));
    QVERIFY(problems_.isEmpty());
    const std::string file = path.toStdString();

    // One roll: the tally the window's Run counts.
    const quarn::WindowContent content = quarn::gatherWindowContent(calculator);
    // The window's own reading of its boxes gives the expected tally; the command line must reach
    // it from the saved file alone.
    const quarn::OddsTally tally = quarn::tallyRolls(quarn::readBattleSettings(content));
    const nlohmann::json roll = commandLineJson({"--settings", file, "roll", "--json"});
    QVERIFY(!roll.is_null());
    // Counts are compared as the JSON's text against the decimal string, so large counts compare
    // exactly with no conversion through double.
    QCOMPARE(roll["tally"]["attackerTakesTwo"].dump(),
             std::to_string(static_cast<unsigned long long>(tally.attackerTakesTwo)));
    QCOMPARE(roll["tally"]["defenderWins"].dump(),
             std::to_string(static_cast<unsigned long long>(tally.defenderWins)));

    // The whole battle of the battle view's boxes.
    const quarn::BattleResult battle =
        quarn::fightBattle(quarn::BattleDice(content), {12, {4, 3}, 2});
    const nlohmann::json answer = commandLineJson({"--settings", file, "battle", "--json"});
    QVERIFY(!answer.is_null());
    QCOMPARE(answer["attackers"].get<int>(), 12);
    QCOMPARE(answer["stopAt"].get<int>(), 2);
    // Compared for exact equality: the command line and the window must compute the chance the
    // same way, not just closely.
    QCOMPARE(answer["winProbability"].get<double>(), battle.winProbability);
}

void SettingsFileTest::openingPutsTheWholeSetupIn() {
    changeEverything();
    const QString path = folder_->filePath(QStringLiteral("changed.json"));
    QVERIFY(window_->saveSettings(path));
    // Taken after the save, so it is the setup the file holds.
    const quarn::SetupTexts changed = window_->currentSetup();
    const quarn::WindowContent content = quarn::gatherWindowContent(window_->calculator());

    window_->resetToDefaults();
    // Proves the reset really changed something, so the open below has work to do.
    QVERIFY(window_->currentSetup() != changed);
    QVERIFY(window_->openSettings(path));
    QVERIFY(problems_.isEmpty());
    QVERIFY(window_->currentSetup() == changed);
    // Every die in use, every amount and the troops as they were; a die out of use keeps no
    // texts in the file.
    const quarn::WindowContent opened = quarn::gatherWindowContent(window_->calculator());
    QCOMPARE(opened.txtAttHigh3, content.txtAttHigh3);
    QCOMPARE(opened.chkDefUse3, content.chkDefUse3);
    QCOMPARE(opened.txtDefAdd1, content.txtDefAdd1);
    QCOMPARE(opened.optTwo, content.optTwo);
    const quarn::BattleInputTexts battle = window_->battleView().inputTexts();
    QCOMPARE(battle.attackers, QStringLiteral("14"));
    QCOMPARE(battle.defenders, QStringLiteral("5, 3"));
    QCOMPARE(battle.stopAt, QStringLiteral("2"));
}

void SettingsFileTest::badFilesChangeNothing_data() {
    // An empty value writes no file, which gives the "missing" row.
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << QByteArray() << "does not exist";
    QTest::newRow("malformed") << QByteArray("{\"format\": \"quarn-odds") << "not valid JSON";
    QTest::newRow("wrong kind") << QByteArray(R"({"format": "chart", "version": 1})")
                                << "not a Quarn Odds settings file";
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "quarn-odds-settings", "version": 3})") << "newer version";
    // Every field reads but the defenders "5,,3"; the report must name its place as
    // battle.defenders.
    QTest::newRow("a value that does not read")
        << QByteArray(R"({"format": "quarn-odds-settings", "version": 1,
                          "dice": {"attacker": "1..6"}, "battle": {"defenders": "5,,3"}})")
        << "battle.defenders";
    // 70 KiB of letters inside a string still make valid JSON, so only the size can be the reason
    // for the refusal.
    QTest::newRow("over 64 KiB") << QByteArray(R"({"format": "quarn-odds-settings", "version": 1,
                                                  "notes": ")") +
                                        QByteArray(70 * 1024, 'x') + QByteArray("\"}")
                                 << "64 KiB";
}

void SettingsFileTest::badFilesChangeNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    changeEverything();
    // The snapshot is taken after the changes, so a bad file that put the defaults back would also
    // fail the last comparison.
    const auto before = inputsOf(*window_);
    const QString path = folder_->filePath(QStringLiteral("bad.json"));
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile closes at the end of this block, so the bytes are on disk before openSettings
        // reads the path.
        file.write(bytes);
    }
    QVERIFY(!window_->openSettings(path));
    // Exactly one report, naming both the file and what is wrong with it.
    QCOMPARE(problems_.size(), 1);
    QVERIFY2(problems_.front().contains(path), qPrintable(problems_.front()));
    QVERIFY2(problems_.front().contains(says), qPrintable(problems_.front()));
    QCOMPARE(inputsOf(*window_), before);
}

void SettingsFileTest::resetToDefaults() {
    changeEverything();
    // Goes through the menu's action, not the window's method, so the wiring is tested too.
    window_->findChild<QAction*>(QStringLiteral("resetToDefaults"))->trigger();
    QCOMPARE(quarn::gatherWindowContent(window_->calculator()), quarn::defaultWindowContent());
    const quarn::BattleInputTexts battle = window_->battleView().inputTexts();
    QCOMPARE(battle.attackers, QStringLiteral("10"));
    QCOMPARE(battle.defenders, QStringLiteral("10"));
    QCOMPARE(battle.stopAt, QStringLiteral("1"));
}

void SettingsFileTest::lastSetupIsRememberedAndRestored() {
    // Test mode puts the path under a ".qttest" folder; this is checked before anything is
    // removed, so a real user's file is never touched.
    const QString path = quarn::MainWindow::rememberedSetupPath();
    QVERIFY2(path.contains(QStringLiteral(".qttest")), qPrintable(path));
    // Clears what an earlier run may have left, so restoring below finds nothing.
    QFile::remove(path);
    window_->restoreRememberedSetup(); // nothing remembered yet: nothing changes
    QVERIFY(problems_.isEmpty());
    QCOMPARE(quarn::gatherWindowContent(window_->calculator()), quarn::defaultWindowContent());

    changeEverything();
    QVERIFY(window_->rememberSetup());
    const quarn::SetupTexts remembered = window_->currentSetup();
    // The window is dropped and made again by init(), standing for an exit and a new start; init()
    // also clears problems_ and makes a new folder.
    window_.reset();

    init();
    // A new window does not restore by itself; only restoreRememberedSetup() brings the setup
    // back.
    QVERIFY(window_->currentSetup() != remembered);
    window_->restoreRememberedSetup();
    QVERIFY(problems_.isEmpty());
    QVERIFY(window_->currentSetup() == remembered);
    QCOMPARE(window_->battleView().inputTexts().defenders, QStringLiteral("5, 3"));
    // Removing must succeed, which shows rememberSetup() wrote to this path, and leaves the next
    // run clean.
    QVERIFY(QFile::remove(path));
}

// A battle box that does not read: Save refuses with its sentence and writes nothing, and the
// setup remembered keeps the dice with the last battle that read.
void SettingsFileTest::aBadBattleBoxNeverCostsTheDice() {
    changeEverything();
    const quarn::SetupTexts good = window_->currentSetup();
    // First a battle that reads (20, "5, 3", 2), then the same with the defenders emptied, which
    // does not read.
    window_->battleView().setInputTexts(
        {QStringLiteral("20"), QStringLiteral("5, 3"), QStringLiteral("2")});
    window_->battleView().setInputTexts({QStringLiteral("20"), QString(), QStringLiteral("2")});

    const QString path = folder_->filePath(QStringLiteral("saved.json"));
    // Save refuses the whole file because of the one bad box.
    QVERIFY(!window_->saveSettings(path));
    QCOMPARE(problems_.size(), 1);
    QVERIFY2(problems_.front().contains(QStringLiteral("enter the defending troops")),
             qPrintable(problems_.front()));
    QVERIFY(!QFile::exists(path));

    // Remembering still succeeds, keeping the dice and the last battle that read.
    QVERIFY(window_->rememberSetup());
    window_.reset();
    init();
    window_->restoreRememberedSetup();
    QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QLatin1Char('\n'))));
    quarn::SetupTexts expected = good;
    // good had 14 attackers from changeEverything(); the last battle that read had 20, with the
    // same "5, 3" and 2, so only attackers differ.
    expected.attackers = "20";
    QVERIFY(window_->currentSetup() == expected);
    QVERIFY(QFile::remove(quarn::MainWindow::rememberedSetupPath()));
}

QTEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
