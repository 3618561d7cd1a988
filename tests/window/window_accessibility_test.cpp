// What a screen reader hears in the calculator: every control that Tab reaches has a name of
// its own that says what it is.

#include <quarn/calculator_window.h>
#include <quarn/test/accessible_names.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

class WindowAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void everyControlTabReachesHasAName();
    void namesAreUnique();
    void namesSayWhatTheControlIs_data();
    void namesSayWhatTheControlIs();
    void unnamedWidgetsAreFound();
};

// The window is shown and exposed before the helper runs because the helper leaves out hidden
// widgets, as the hiddenBox case in unnamedWidgetsAreFound shows.
void WindowAccessibilityTest::everyControlTabReachesHasAName() {
    quarn::CalculatorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList unnamed = quarn::test::unnamedFocusableWidgets(window);
    // On failure the message joins the helper's entries with commas, so each unnamed control is
    // reported as its class name and object name.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void WindowAccessibilityTest::namesAreUnique() {
    const quarn::CalculatorWindow window;
    QMap<QString, QString> controlByName;
    // Only direct children of the window are checked, and widgets with Qt::NoFocus, such as plain
    // labels, are skipped because Tab never reaches them.
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        const QString name = control->accessibleName();
        // An empty accessible name is a key like any other, so two controls without names also
        // fail here, and the message names both by object name.
        QVERIFY2(!controlByName.contains(name),
                 qPrintable(control->objectName() + QStringLiteral(" and ") +
                            controlByName.value(name) + QStringLiteral(" are both ") + name));
        controlByName.insert(name, control->objectName());
    }
    // Worked count: seven die rows of Use, Low and High give 21, plus four amount boxes, two troop
    // options, Run and the results box, for 29.
    QCOMPARE(controlByName.size(), 29);
}

void WindowAccessibilityTest::namesSayWhatTheControlIs_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("a Low box") << "txtAttLow1"
                               << "Attacker die 1, Low";
    QTest::newRow("a High box") << "txtDefHigh3"
                                << "Defender die 3, High";
    QTest::newRow("a Use box") << "chkAttUse4"
                               << "Attacker die 4, Use";
    QTest::newRow("an amount") << "txtDefAdd1"
                               << "Defender amount added to the highest";
    QTest::newRow("a second amount") << "txtAttAdd2"
                                     << "Attacker amount added to the second highest";
    QTest::newRow("a troop option") << "optOne"
                                    << "In battles, use 1 troop";
    QTest::newRow("the results") << "txtResults"
                                 << "Results";
    QTest::newRow("Run") << "cmdRun"
                         << "Run";
}

void WindowAccessibilityTest::namesSayWhatTheControlIs() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    const quarn::CalculatorWindow window;
    // findChild searches by object name through all descendants; the check below fails the row
    // cleanly when a name is missing instead of dereferencing null.
    const auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->accessibleName(), name);
}

// The helper itself must be able to fail.
void WindowAccessibilityTest::unnamedWidgetsAreFound() {
    // Each box covers one case for the helper: no name, a real name, a whitespace-only name, a
    // caption-named button, a hidden box, and spin boxes with and without names.
    QWidget window;
    auto* unnamedBox = new QLineEdit(&window);
    unnamedBox->setObjectName(QStringLiteral("unnamedBox"));
    auto* namedBox = new QLineEdit(&window);
    namedBox->setAccessibleName(QStringLiteral("A box"));
    auto* blankBox = new QLineEdit(&window);
    blankBox->setObjectName(QStringLiteral("blankBox"));
    blankBox->setAccessibleName(QStringLiteral("  "));
    new QPushButton(QStringLiteral("OK"), &window); // named by its caption
    auto* hiddenBox = new QLineEdit(&window);
    hiddenBox->hide();
    auto* unnamedSpinBox = new QSpinBox(&window);
    unnamedSpinBox->setObjectName(QStringLiteral("unnamedSpinBox"));
    auto* namedSpinBox = new QSpinBox(&window);
    namedSpinBox->setAccessibleName(QStringLiteral("A number"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The expected list keeps creation order and uses the form class name, space, object name; the
    // whitespace-only name counts as missing, and the hidden and named widgets do not appear.
    QCOMPARE(
        quarn::test::unnamedFocusableWidgets(window),
        (QStringList{QStringLiteral("QLineEdit unnamedBox"), QStringLiteral("QLineEdit blankBox"),
                     QStringLiteral("QSpinBox unnamedSpinBox")}));
}

QTEST_MAIN(WindowAccessibilityTest)
#include "window_accessibility_test.moc"
