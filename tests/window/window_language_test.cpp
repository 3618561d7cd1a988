// The window's languages: chosen from the system's, switched with View > Language and
// remembered, the figures people read written the language's way, and the one-roll report and
// the copied answers the same in every language.

#include <quarn/battle_view.h>
#include <quarn/calculator_window.h>
#include <quarn/help_dialogs.h>
#include <quarn/main_window.h>
#include <quarn/plan_view.h>
#include <quarn/test/window_probe.h>
#include <quarn/window_language.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using quarn::test::findControl;

class WindowLanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void languageComesFromThePreferredOnes_data();
    void languageComesFromThePreferredOnes();
    void windowSpeaksTheSystemsLanguage();
    void languageMenuSwitchesAtOnceAndIsRemembered();
    void figuresFollowTheLanguage_data();
    void figuresFollowTheLanguage();
    void reportAndCopiesStayEnglish();
    void libraryWordsFollowTheLanguage();
    void examplesAndTheReportNoteFollowTheLanguage();
    void accessKeysDoNotClash_data();
    void accessKeysDoNotClash();
    void screenshots();

  private:
    QString tabText(int index) const {
        return window_->findChild<QTabWidget*>(QStringLiteral("tabs"))->tabText(index);
    }
    QString firstMenu() const { return window_->menuBar()->actions().value(0)->text(); }
    void switchTo(const char* code) {
        QAction* item =
            window_->findChild<QAction*>(QStringLiteral("language-") + QLatin1String(code));
        QVERIFY(item != nullptr);
        item->trigger();
        // The window makes its texts again once it has handled the language change.
        QTRY_COMPARE(firstMenu(), QLatin1String(code) == QLatin1String("de")
                                      ? QStringLiteral("&Datei")
                                      : QStringLiteral("&File"));
    }
    // The battle view's chance of conquest once it shows a figure (a dash until then).
    QString waitForChance() const {
        const auto shown = [this] {
            auto* figure = window_->findChild<QLabel*>(QStringLiteral("chanceFigure"));
            return figure != nullptr ? figure->text() : QString();
        };
        (void)QTest::qWaitFor([&] { return shown().contains(QLatin1Char('%')); }, 20000);
        return shown();
    }
    // The one-roll report of a press of Run, once the run has ended.
    QString runOneRoll() const {
        quarn::CalculatorWindow& calculator = window_->calculator();
        findControl<QPushButton>(calculator, QStringLiteral("cmdRun")).click();
        (void)QTest::qWaitFor([&] { return !calculator.isRunning(); }, 60000);
        return calculator.isRunning() ? QString() : calculator.reportText();
    }

    std::unique_ptr<quarn::MainWindow> window_;
};

void WindowLanguageTest::initTestCase() {
    // The remembered language goes to the test location, never the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(quarn::windowLanguages().contains(QStringLiteral("de")));
}

void WindowLanguageTest::init() {
    quarn::rememberWindowLanguage(QString());
    quarn::useWindowLanguage(QStringLiteral("en"));
    window_ = std::make_unique<quarn::MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowLanguageTest::cleanup() {
    window_.reset();
    quarn::useWindowLanguage(QStringLiteral("en"));
    quarn::rememberWindowLanguage(QString());
}

void WindowLanguageTest::languageComesFromThePreferredOnes_data() {
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("German") << QStringList{"de-DE", "en-US"} << "de";
    QTest::newRow("German of Austria, as a POSIX name") << QStringList{"de_AT"} << "de";
    QTest::newRow("the first spoken one") << QStringList{"fr-FR", "de-CH", "en"} << "de";
    QTest::newRow("English before German") << QStringList{"en-GB", "de-DE"} << "en";
    QTest::newRow("none spoken") << QStringList{"fr-FR", "ja"} << "en";
    QTest::newRow("none at all") << QStringList{} << "en";
}

void WindowLanguageTest::languageComesFromThePreferredOnes() {
    QFETCH(QStringList, preferred);
    QFETCH(QString, chosen);
    QCOMPARE(quarn::chooseWindowLanguage(preferred), chosen);
}

// Run twice by CTest: with the system in German (LANG=de_DE.UTF-8) and in English.
void WindowLanguageTest::windowSpeaksTheSystemsLanguage() {
    const bool german = qEnvironmentVariable("LANG").startsWith(QStringLiteral("de"));
    QCOMPARE(quarn::startingWindowLanguage(), german ? QStringLiteral("de") : QStringLiteral("en"));

    window_.reset();
    quarn::useWindowLanguage(quarn::startingWindowLanguage());
    window_ = std::make_unique<quarn::MainWindow>();
    QCOMPARE(firstMenu(), german ? QStringLiteral("&Datei") : QStringLiteral("&File"));
    QCOMPARE(tabText(1),
             german ? QStringLiteral("&Ganze Schlacht") : QStringLiteral("&Whole battle"));

    // A choice made in View > Language wins over the system's.
    quarn::rememberWindowLanguage(german ? QStringLiteral("en") : QStringLiteral("de"));
    QCOMPARE(quarn::startingWindowLanguage(), german ? QStringLiteral("en") : QStringLiteral("de"));
    // One that is no longer there does not.
    quarn::rememberWindowLanguage(QStringLiteral("xx"));
    QCOMPARE(quarn::startingWindowLanguage(), german ? QStringLiteral("de") : QStringLiteral("en"));
}

void WindowLanguageTest::languageMenuSwitchesAtOnceAndIsRemembered() {
    window_->showBattleView();
    auto* attackers = window_->findChild<QLineEdit*>(QStringLiteral("attackersBox"));
    auto* attackersLeft = window_->findChild<QLineEdit*>(QStringLiteral("attackersLeftBox"));
    QVERIFY(attackers != nullptr && attackersLeft != nullptr);
    attackers->setText(QStringLiteral("12"));
    attackersLeft->setText(QStringLiteral("4"));
    // A region as typed, a troop cell that does not read and the order of the rows included.
    auto* region = window_->findChild<QTableWidget*>(QStringLiteral("regionTable"));
    QVERIFY(region != nullptr && region->rowCount() > 2);
    region->item(region->rowCount() - 1, 0)->setText(QStringLiteral("Hill"));
    region->item(0, 2)->setText(QStringLiteral("7x"));
    qobject_cast<QComboBox*>(region->cellWidget(0, 1))->setCurrentIndex(1);
    qobject_cast<QComboBox*>(region->cellWidget(region->rowCount() - 1, 1))->setCurrentIndex(0);
    const auto cells = [this] {
        QStringList texts;
        auto* table = window_->findChild<QTableWidget*>(QStringLiteral("regionTable"));
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const auto* side = qobject_cast<const QComboBox*>(table->cellWidget(row, column));
                texts << (side != nullptr            ? QString::number(side->currentIndex())
                          : table->item(row, column) ? table->item(row, column)->text()
                                                     : QString());
            }
        }
        return texts;
    };
    const QStringList typedRegion = cells();
    QCOMPARE(firstMenu(), QStringLiteral("&File"));
    QVERIFY(window_->findChild<QAction*>(QStringLiteral("language-en"))->isChecked());

    switchTo("de");
    QCOMPARE(quarn::currentWindowLanguage(), QStringLiteral("de"));
    QCOMPARE(firstMenu(), QStringLiteral("&Datei"));
    QCOMPARE(tabText(0), QStringLiteral("&Ein Wurf"));
    QCOMPARE(tabText(3), QStringLiteral("&Plan"));
    QCOMPARE(window_->findChild<QTabWidget*>(QStringLiteral("tabs"))->currentIndex(), 1);
    QCOMPARE(window_->findChild<QPushButton*>(QStringLiteral("calculateButton"))->text(),
             QStringLiteral("Be&rechnen"));
    QVERIFY(window_->findChild<QAction*>(QStringLiteral("language-de"))->isChecked());
    // Qt's own texts too, such as the names of keys in the menus.
    QCOMPARE(window_->findChild<QAction*>(QStringLiteral("openSettings"))
                 ->shortcut()
                 .toString(QKeySequence::NativeText),
             QStringLiteral("Strg+O"));
    // What was typed stays.
    QCOMPARE(window_->battleView().inputTexts().attackers, QStringLiteral("12"));
    QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("attackersLeftBox"))->text(),
             QStringLiteral("4"));
    QCOMPARE(cells(), typedRegion);
    // The calculator keeps its captions but names its controls in the language.
    QWidget& low = findControl<QWidget>(window_->calculator(), QStringLiteral("txtAttLow1"));
    QCOMPARE(low.accessibleName(), QStringLiteral("Angreiferwürfel 1, niedrigste Seite"));
    QCOMPARE(findControl<QPushButton>(window_->calculator(), QStringLiteral("cmdRun")).text(),
             QStringLiteral("Run"));
    QCOMPARE(quarn::startingWindowLanguage(), QStringLiteral("de"));

    switchTo("en");
    QCOMPARE(firstMenu(), QStringLiteral("&File"));
    QCOMPARE(low.accessibleName(), QStringLiteral("Attacker die 1, Low"));
    QCOMPARE(tabText(0), QStringLiteral("&One roll"));
    QCOMPARE(quarn::startingWindowLanguage(), QStringLiteral("en"));
}

void WindowLanguageTest::figuresFollowTheLanguage_data() {
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("german");
    QTest::newRow("chance") << "47.99 %"
                            << "47,99 %";
    QTest::newRow("tiny") << "< 0.01 %"
                          << "< 0,01 %";
    QTest::newRow("almost sure") << "> 99.99 %"
                                 << "> 99,99 %";
    QTest::newRow("written out") << "3.1e-15"
                                 << "3,1e-15";
    QTest::newRow("thousands") << "10,000"
                               << "10.000";
    QTest::newRow("a range is no figure") << "1..30"
                                          << "1..30";
    QTest::newRow("a sentence's full stop") << "Take A. Then B."
                                            << "Take A. Then B.";
    QTest::newRow("whole number") << "50 %"
                                  << "50 %";
}

void WindowLanguageTest::figuresFollowTheLanguage() {
    QFETCH(QString, figure);
    QFETCH(QString, german);
    QCOMPARE(quarn::readerNumber(figure), figure);
    quarn::useWindowLanguage(QStringLiteral("de"));
    QCOMPARE(quarn::readerNumber(figure), german);
}

// The one-roll report reads the same, byte for byte, in every language; so does Edit > Copy of
// a battle, which scripts and spreadsheets read. The figure on show follows the language.
void WindowLanguageTest::reportAndCopiesStayEnglish() {
    const QString englishReport = runOneRoll();
    QVERIFY(englishReport.contains(QLatin1Char('.')));
    window_->showBattleView();
    const QString englishChance = waitForChance();
    QVERIFY2(englishChance.contains(QLatin1Char('.')), qPrintable(englishChance));
    const QString englishCopy = window_->battleView().answerText();
    QVERIFY(!englishCopy.isEmpty());

    switchTo("de");
    QCOMPARE(window_->calculator().reportText(), englishReport);
    QCOMPARE(runOneRoll().toUtf8(), englishReport.toUtf8());
    window_->showBattleView();
    const QString germanChance = waitForChance();
    QCOMPARE(germanChance, QString(englishChance).replace(QLatin1Char('.'), QLatin1Char(',')));
    QCOMPARE(window_->battleView().answerText().toUtf8(), englishCopy.toUtf8());
}

// The sentences the libraries word for the battle view read in German, figures and all.
void WindowLanguageTest::libraryWordsFollowTheLanguage() {
    switchTo("de");
    window_->showBattleView();
    QVERIFY(!waitForChance().isEmpty());
    const auto text = [this](const char* name) {
        return window_->findChild<QLabel*>(QLatin1String(name))->text();
    };
    QCOMPARE(text("chanceCaption"), QStringLiteral("Eroberungschance"));
    QVERIFY2(text("holdLine").startsWith(QStringLiteral("Der Verteidiger hält: 52,01 %")),
             qPrintable(text("holdLine")));
    QCOMPARE(text("diceLine"), QStringLiteral("Würfel: 3 Angreiferwürfel gegen 2 "
                                              "Verteidigerwürfel, zwei Truppen je Wurf."));
    auto* attackers = window_->findChild<QLineEdit*>(QStringLiteral("attackersBox"));
    attackers->setText(QStringLiteral("x"));
    QTest::keyClick(attackers, Qt::Key_Return);
    QTRY_COMPARE(text("messageLine"), QStringLiteral("Die angreifenden Truppen müssen eine ganze "
                                                     "Zahl von 1 bis 10000 sein, nicht „x“."));
}

// An example region as loaded takes each language's territory names at a switch; once edited it
// is the user's, and keeps them. Under the calculator, a note says the report stays English, in
// every language but English.
void WindowLanguageTest::examplesAndTheReportNoteFollowTheLanguage() {
    const auto firstName = [this] {
        return window_->findChild<QTableWidget*>(QStringLiteral("regionTable"))->item(0, 0)->text();
    };
    const auto note = [this] {
        return window_->findChild<QLabel*>(QStringLiteral("reportLanguageNote"));
    };
    QCOMPARE(firstName(), QStringLiteral("North"));
    QVERIFY(note()->isHidden());

    switchTo("de");
    QCOMPARE(firstName(), QStringLiteral("Norden"));
    QVERIFY(!note()->isHidden());
    QVERIFY(note()->text().startsWith(QStringLiteral("Der Bericht")));

    window_->findChild<QTableWidget*>(QStringLiteral("regionTable"))
        ->item(0, 2)
        ->setText(QStringLiteral("13"));
    switchTo("en");
    QCOMPARE(firstName(), QStringLiteral("Norden"));
    QVERIFY(note()->isHidden());
}

void WindowLanguageTest::accessKeysDoNotClash_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
}

// On each tab, Alt and a letter reaches one thing only: a menu, a tab, or one box or button of
// the tab in view.
void WindowLanguageTest::accessKeysDoNotClash() {
    QFETCH(QString, code);
    switchTo(code.toLatin1().constData());
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("tabs"));
    QStringList everywhere;
    for (const QAction* menu : window_->menuBar()->actions()) {
        everywhere << menu->text();
    }
    for (int tab = 0; tab < tabs->count(); ++tab) {
        everywhere << tabs->tabText(tab);
    }
    QStringList clashes;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QStringList texts = everywhere;
        for (const QLabel* label : tabs->widget(tab)->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QAbstractButton* button : tabs->widget(tab)->findChildren<QAbstractButton*>()) {
            texts << button->text();
        }
        QMap<QKeySequence, QString> taken;
        for (const QString& text : texts) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (key.isEmpty()) {
                continue;
            }
            if (taken.contains(key)) {
                clashes << QStringLiteral("%1 and %2 on tab %3")
                               .arg(taken.value(key), text)
                               .arg(tab + 1);
            }
            taken.insert(key, text);
        }
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

// Not a check: with QUARN_GERMAN_SCREENSHOTS set to a folder, saves the German window there, its
// Whole battle tab as window-de.png and its Plan tab as plan-de.png, the pictures of the
// documents, with its One roll tab as roll-de.png; and the Help as help-de.png, to look at.
void WindowLanguageTest::screenshots() {
    const QString folder = qEnvironmentVariable("QUARN_GERMAN_SCREENSHOTS");
    if (folder.isEmpty()) {
        QSKIP("QUARN_GERMAN_SCREENSHOTS is not set");
    }
    window_.reset();
    quarn::useWindowLanguage(QStringLiteral("de"));
    window_ = std::make_unique<quarn::MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->showBattleView();
    QVERIFY(!waitForChance().isEmpty());
    QTest::qWait(300);
    QVERIFY(window_->grab().save(QDir(folder).filePath(QStringLiteral("window-de.png"))));

    window_->showPlanView(); // at the window's opening size, where German must fit
    QTRY_VERIFY_WITH_TIMEOUT(window_->planView().answer() != nullptr, 60000);
    QTest::qWait(300);
    QVERIFY(window_->grab().save(QDir(folder).filePath(QStringLiteral("plan-de.png"))));

    window_->showCalculator();
    QTest::qWait(200);
    QVERIFY(window_->grab().save(QDir(folder).filePath(QStringLiteral("roll-de.png"))));

    // The Help, to look at (not a picture of the documents).
    QTimer::singleShot(300, [folder] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                dialog->grab().save(QDir(folder).filePath(QStringLiteral("help-de.png")));
                dialog->close();
            }
        }
    });
    quarn::showHelp(*window_);
}

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
