// The Help and About texts: what each must tell the user, and that Escape closes each.

#include <quarn/help_dialogs.h>
#include <quarn/main_window.h>
#include <quarn/version.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

namespace {

// Used as a data column type, which the Q_DECLARE_METATYPE further down makes possible.
enum class Dialog { Help, About };

QString fromView(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed explicitly and only
    // its own bytes are read.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Opens the dialog over `parent`, reads its text once it is shown and closes it with Escape.
// Returns the text, or a null string when the dialog did not close by Escape.
QString readDialog(Dialog which, QWidget& parent) {
    QString text;
    bool closedByEscape = false;
    // The zero timer fires on the next pass of an event loop, which should be the dialog's own
    // while showHelp or showAbout is still open. The lambda captures text and closedByEscape by
    // reference, so it must run before this function returns.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal widget there is nothing to read, and the function returns a null string.
        if (modal == nullptr) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
        } else if (auto* browser = modal->findChild<QTextBrowser*>(QStringLiteral("helpText"))) {
            // The help is found by the object name helpText. toPlainText drops the markup, so
            // fragments match the plain words.
            text = browser->toPlainText();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
        // Visibility is checked right after the key click; if the dialog is still shown, Escape
        // did not close it.
        closedByEscape = !modal->isVisible();
        if (!closedByEscape) {
            modal->close(); // so that the test goes on and reports it
        }
    });
    if (which == Dialog::Help) {
        quarn::showHelp(parent);
    } else {
        quarn::showAbout(parent);
    }
    // text also stays null when the dialog was neither a message box nor held a helpText browser,
    // so that case is reported the same way.
    return closedByEscape ? text : QString();
}

// Which text of a control the help must mention.
enum class Part { LabelText, AccessibleName, ChartTitle, ExampleAfterColon, ActionText, BoxTitle };

QString shownText(const QWidget& window, const QString& objectName, Part part) {
    if (part == Part::ActionText) {
        const auto* action = window.findChild<QAction*>(objectName);
        // Mnemonic ampersands and the ellipsis are stripped, so "&Export Chart..." becomes "Export
        // Chart", the words the help would use.
        return action == nullptr
                   ? QString()
                   : action->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    }
    const auto* widget = window.findChild<QWidget*>(objectName);
    if (widget == nullptr) {
        return {};
    }
    switch (part) {
    case Part::LabelText:
        return qobject_cast<const QLabel*>(widget)->text();
    case Part::AccessibleName:
        return widget->accessibleName();
    case Part::ChartTitle:
        return qobject_cast<const QChartView*>(widget)->chart()->title();
    case Part::ExampleAfterColon: {
        const QString example = qobject_cast<const QLineEdit*>(widget)->placeholderText();
        // Takes the text after the last colon: a placeholder ending in ": 5, 3" gives "5, 3". With
        // no colon, lastIndexOf gives -1, +1 gives 0, and the whole placeholder is kept.
        return example.mid(example.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
    }
    case Part::BoxTitle:
        return qobject_cast<const QGroupBox*>(widget)->title();
    // ActionText is handled before the widget lookup; it is listed here so the switch names every
    // enumerator.
    case Part::ActionText:
        break;
    }
    return {};
}

} // namespace

// QTest::addColumn and QFETCH need these custom enums registered as metatypes.
Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Part)

class HelpDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void tells_data();
    void tells();
    void explainsWhatTheWindowShows_data();
    void explainsWhatTheWindowShows();
};

void HelpDialogsTest::tells_data() {
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("about: the version") << Dialog::About << fromView(quarn::version);
    QTest::newRow("about: the Qt version it runs on")
        << Dialog::About << QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()));
    QTest::newRow("about: the licence") << Dialog::About << QStringLiteral("MIT licence");
    QTest::newRow("about: the copyright") << Dialog::About << fromView(quarn::copyrightLine);
    QTest::newRow("about: where to report problems")
        << Dialog::About << fromView(quarn::issueTrackerUrl);
    QTest::newRow("help: the first line") << Dialog::Help << QStringLiteral("possible rolls");
    QTest::newRow("help: the shares") << Dialog::Help << QStringLiteral("share of all rolls");
    QTest::newRow("help: the last line") << Dialog::Help << QStringLiteral("100 defenders");
    QTest::newRow("help: one troop") << Dialog::Help << QStringLiteral("1 Troop");
    QTest::newRow("help: expected losses") << Dialog::Help << QStringLiteral("Expected losses");
}

// What the help must explain is read from the window itself, so that a caption, a chart or a
// menu command renamed or added without its help fails here.
void HelpDialogsTest::explainsWhatTheWindowShows_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<Part>("part");
    QTest::newRow("the chance's caption") << "chanceCaption" << Part::LabelText;
    QTest::newRow("the troops-needed table") << "neededTable" << Part::AccessibleName;
    QTest::newRow("the outcome chart") << "outcomeChart" << Part::ChartTitle;
    QTest::newRow("the curve") << "conquestChart" << Part::ChartTitle;
    QTest::newRow("stop at") << "stopAtBox" << Part::AccessibleName;
    QTest::newRow("a chain, as the box's example") << "defendersBox" << Part::ExampleAfterColon;
    QTest::newRow("how lucky") << "luckBox" << Part::BoxTitle;
    QTest::newRow("Edit > Copy") << "copyAction" << Part::ActionText;
    QTest::newRow("File > Export Chart") << "exportChartAction" << Part::ActionText;
}

void HelpDialogsTest::explainsWhatTheWindowShows() {
    QFETCH(QString, objectName);
    QFETCH(Part, part);
    quarn::MainWindow window;
    window.show();
    window.showBattleView();
    const QString shown = shownText(window, objectName, part);
    // QString::contains returns true for an empty string, so an empty shown text must fail here,
    // not pass below.
    QVERIFY2(!shown.isEmpty(), qPrintable(objectName));
    const QString text = readDialog(Dialog::Help, window);
    QVERIFY2(!text.isNull(), "the dialog did not open, or Escape did not close it");
    // This match ignores case, because the help may write a caption with different capitals in the
    // middle of a sentence.
    QVERIFY2(text.contains(shown, Qt::CaseInsensitive),
             qPrintable(QStringLiteral("missing '%1' in: %2").arg(shown, text)));
}

void HelpDialogsTest::tells() {
    QFETCH(Dialog, dialog);
    QFETCH(QString, fragment);
    QWidget parent;
    parent.show();
    const QString text = readDialog(dialog, parent);
    QVERIFY2(!text.isNull(), "the dialog did not open, or Escape did not close it");
    // This match is case sensitive, unlike the window check above, so each fragment must appear
    // with the exact capitals given.
    QVERIFY2(text.contains(fragment),
             qPrintable(QStringLiteral("missing '%1' in: %2").arg(fragment, text)));
}

QTEST_MAIN(HelpDialogsTest)
#include "help_dialogs_test.moc"
