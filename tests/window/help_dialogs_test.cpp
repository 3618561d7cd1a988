// The Help and About texts: what each must tell the user, and that Escape closes each.

#include <quarn/help_dialogs.h>
#include <quarn/version.h>

#include <QMessageBox>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

namespace {

enum class Dialog { Help, About };

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Opens the dialog over `parent`, reads its text once it is shown and closes it with Escape.
// Returns the text, or a null string when the dialog did not close by Escape.
QString readDialog(Dialog which, QWidget& parent) {
    QString text;
    bool closedByEscape = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
        } else if (auto* browser = modal->findChild<QTextBrowser*>(QStringLiteral("helpText"))) {
            text = browser->toPlainText();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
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
    return closedByEscape ? text : QString();
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

class HelpDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void tells_data();
    void tells();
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
    QTest::newRow("help: chance of conquest")
        << Dialog::Help << QStringLiteral("Chance of conquest");
    QTest::newRow("help: expected losses") << Dialog::Help << QStringLiteral("Expected losses");
    QTest::newRow("help: troops needed") << Dialog::Help << QStringLiteral("Troops needed");
    QTest::newRow("help: the charts") << Dialog::Help << QStringLiteral("How the battle ends");
    QTest::newRow("help: chains") << Dialog::Help << QStringLiteral("5, 3, 2");
    QTest::newRow("help: stop at") << Dialog::Help << QStringLiteral("stop at");
}

void HelpDialogsTest::tells() {
    QFETCH(Dialog, dialog);
    QFETCH(QString, fragment);
    QWidget parent;
    parent.show();
    const QString text = readDialog(dialog, parent);
    QVERIFY2(!text.isNull(), "the dialog did not open, or Escape did not close it");
    QVERIFY2(text.contains(fragment),
             qPrintable(QStringLiteral("missing '%1' in: %2").arg(fragment, text)));
}

QTEST_MAIN(HelpDialogsTest)
#include "help_dialogs_test.moc"
