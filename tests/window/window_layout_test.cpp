// The window as it opens: every control, its kind, place, caption, default, tooltip and font,
// how the boxes and buttons are set up, and that resizing moves nothing.

#include <quarn/calculator_window.h>
#include <quarn/window_language.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QtTest>

#include <limits>

namespace {

// The design's positions are written in twips, and pixelsOf converts them at 15 twips to a pixel.
constexpr int twipsPerPixel = 15;

// Integer division truncates each value; for example pixelsOf(120, 480, 615, 375) gives the
// rectangle (8, 32, 41, 25), and 4320 twips gives 288 pixels.
QRect pixelsOf(int left, int top, int width, int height) {
    return {left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
            height / twipsPerPixel};
}

// Labels and every QAbstractButton kind give their caption, and line edits and plain text edits
// give their contents; any other widget gives an empty string, which matches rows that expect no
// text.
QString captionOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) {
        return box->text();
    }
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&widget)) {
        return box->toPlainText();
    }
    return {};
}

// Widgets that are not buttons always read as unchecked, so labels and boxes match rows whose
// checked column is false.
bool isChecked(const QWidget& widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return button != nullptr && button->isChecked();
}

// The fixed opening of Label5's caption; label5EndsWithAContactLine checks it together with
// whatever follows it.
const QString label5Sentence =
    QStringLiteral("Quarn Odds Calculator for different varieties of Quarn that let you use an "
                   "extra die, 8-sided dice, or add 1 to your highest.");

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void window();
    void controls_data();
    void controls();
    void onlyTheDesignedControls();
    void label5EndsWithAContactLine();
    void textBoxesTakeAnyText();
    void resultsBoxWrapsWordsWithoutScrollBars();
    void buttonsDefineNoKeys();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void resizingMovesNothing_data();
    void resizingMovesNothing();
};

// Builds the calculator window without showing it and checks its name, title, opening size of 500
// by 416, window type and flags, that its size is not fixed, that it has no layout, and that it
// has an icon.
void WindowLayoutTest::window() {
    const quarn::CalculatorWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("frmQuarn"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quarn Odds"));
    QVERIFY(window.isWindow());
    QCOMPARE(window.size(), QSize(500, 416));
    // The toolkit's standard resizable frame, with every button, and no fixed size.
    const Qt::WindowFlags flags = window.windowFlags();
    // Masking with Qt::WindowType_Mask keeps only the type bits, so the window must be a plain
    // top-level window and not a dialog, tool or popup.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    for (const Qt::WindowType hint :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
        QVERIFY(flags.testFlag(hint));
    }
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(!flags.testFlag(Qt::Tool));
    // Equal minimum and maximum sizes would fix the size, which the standard resizable frame must
    // not have.
    QVERIFY(window.minimumSize() != window.maximumSize());
    // With no layout the children keep their absolute geometry, which the geometry rows in
    // controls and resizingMovesNothing depend on.
    QVERIFY(window.layout() == nullptr);
    QVERIFY(!window.windowIcon().isNull());
}

void WindowLayoutTest::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("checked");

    // rowLine is the top of the row's labels and Use box in twips; the Low and High boxes sit 120
    // twips higher, and inUse is the expected starting state of the Use box.
    struct DieRow {
        int rowLine;
        const char *dieLabel, *use, *low, *lowLabel, *high, *highLabel;
        const char* caption;
        bool inUse;
    };
    // The first four rows are the Att controls and the last three the Def controls; the fourth Att
    // row and the third Def row start with Use unchecked.
    const DieRow dieRows[] = {
        {480, "Label18", "chkAttUse1", "txtAttLow1", "Label23", "txtAttHigh1", "Label24", "Die 1",
         true},
        {960, "Label6", "chkAttUse2", "txtAttLow2", "Label7", "txtAttHigh2", "Label8", "Die 2",
         true},
        {1440, "Label10", "chkAttUse3", "txtAttLow3", "Label11", "txtAttHigh3", "Label12", "Die 3",
         true},
        {1920, "Label14", "chkAttUse4", "txtAttLow4", "Label15", "txtAttHigh4", "Label16", "Die 4",
         false},
        {2880, "Label2", "chkDefUse1", "txtDefLow1", "Label19", "txtDefHigh1", "Label20", "Die 1",
         true},
        {3360, "Label30", "chkDefUse2", "txtDefLow2", "Label27", "txtDefHigh2", "Label28", "Die 2",
         true},
        {3840, "Label26", "chkDefUse3", "txtDefLow3", "Label3", "txtDefHigh3", "Label4", "Die 3",
         false},
    };
    const QString label = QStringLiteral("QLabel");
    const QString check = QStringLiteral("QCheckBox");
    const QString line = QStringLiteral("QLineEdit");
    // Each die row adds six data rows whose tags are object names; for example the row at 960 puts
    // txtAttLow2 at pixelsOf(1680, 840, 615, 375), which is (112, 56, 41, 25).
    for (const DieRow& row : dieRows) {
        const int r = row.rowLine;
        QTest::newRow(row.dieLabel)
            << label << pixelsOf(120, r, 615, 375) << row.caption << QString() << false << false;
        QTest::newRow(row.use) << check << pixelsOf(840, r, 855, 195) << "Use" << QString() << false
                               << row.inUse;
        QTest::newRow(row.low) << line << pixelsOf(1680, r - 120, 615, 375) << "1" << QString()
                               << false << false;
        QTest::newRow(row.lowLabel)
            << label << pixelsOf(2400, r, 615, 255) << "Low (1)" << QString() << false << false;
        QTest::newRow(row.high) << line << pixelsOf(3480, r - 120, 615, 375) << "6" << QString()
                                << false << false;
        QTest::newRow(row.highLabel)
            << label << pixelsOf(4200, r, 615, 255) << "High (6)" << QString() << false << false;
    }

    struct AddRow {
        const char* box;
        int top;
        const char* toolTip;
        const char* label;
        const char* caption;
    };
    const AddRow addRows[] = {
        {"txtAttAdd1", 600, "Add this amount to the Attacker's highest roll", "Label25",
         "Add to Highest (0)"},
        {"txtAttAdd2", 1080, "Add this amount to the Attacker's 2nd highest roll", "Label9",
         "Add to 2nd Highest (0)"},
        {"txtDefAdd1", 3000, "Add this amount to the Defender's highest roll", "Label21",
         "Add to Highest (0)"},
        {"txtDefAdd2", 3480, "Add this amount to the Defender's 2nd highest roll", "Label29",
         "Add to 2nd Highest (0)"},
    };
    // Each amount box starts at 0 and carries a tooltip, and its label sits 120 twips lower and
    // 720 twips to the right of the box.
    for (const AddRow& row : addRows) {
        QTest::newRow(row.box) << line << pixelsOf(5040, row.top, 615, 375) << "0" << row.toolTip
                               << false << false;
        QTest::newRow(row.label) << label << pixelsOf(5760, row.top + 120, 1695, 255) << row.caption
                                 << QString() << false << false;
    }

    QTest::newRow("lblAttacker") << label << pixelsOf(120, 120, 975, 375) << "Attackers"
                                 << QString() << true << false;
    QTest::newRow("Label1") << label << pixelsOf(120, 2400, 975, 375) << "Defenders" << QString()
                            << true << false;
    QTest::newRow("Label13") << label << pixelsOf(3480, 2400, 1335, 255)
                             << "In battles, use:" << QString() << false << false;
    QTest::newRow("optOne") << "QRadioButton" << pixelsOf(4680, 2280, 1095, 495) << "1 Troop"
                            << QString() << false << false;
    QTest::newRow("optTwo") << "QRadioButton" << pixelsOf(5760, 2280, 1095, 495) << "2 Troops"
                            << QString() << false << true;
    QTest::newRow("cmdRun") << "QPushButton" << pixelsOf(120, 4320, 1215, 495) << "Run" << QString()
                            << false << false;
    QTest::newRow("txtResults") << "QPlainTextEdit" << pixelsOf(120, 4920, 7215, 1095)
                                << "Enter the values above and press Run." << QString() << false
                                << false;
    // Label5's caption has its own test; here only its place.
    QTest::newRow("Label5") << label << pixelsOf(1680, 4320, 5655, 495) << QString() << QString()
                            << false << false;
}

void WindowLayoutTest::controls() {
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, bold);
    QFETCH(bool, checked);

    const quarn::CalculatorWindow window;
    // The data tag doubles as the object name, so every row's tag must equal its widget's
    // objectName; FindDirectChildrenOnly means a control nested inside another widget would not be
    // found.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const auto* widget = window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(widget != nullptr);
    // The class name must match exactly, so a subclass of the expected kind fails this row.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->geometry(), geometry);
    if (name != QStringLiteral("Label5")) {
        QCOMPARE(captionOf(*widget), text);
    }
    QCOMPARE(widget->toolTip(), toolTip);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(isChecked(*widget), checked);
    // isVisibleTo is judged relative to the window, so this check works on a window that was never
    // shown.
    QVERIFY(widget->isVisibleTo(&window));
    QVERIFY(widget->isEnabled());
}

void WindowLayoutTest::onlyTheDesignedControls() {
    const quarn::CalculatorWindow window;
    // Worked count: seven die rows of six widgets give 42, four amount boxes with labels give 8,
    // and the two headings, Label13, the two options, Run, the results and Label5 give 8 more, for
    // 58.
    QCOMPARE(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 58);
}

void WindowLayoutTest::label5EndsWithAContactLine() {
    const quarn::CalculatorWindow window;
    const QString caption = window.findChild<QLabel*>(QStringLiteral("Label5"))->text();
    QVERIFY(caption.startsWith(label5Sentence + QLatin1Char(' ')));
    // The contact line is whatever follows the sentence and its single separating space; it must
    // be non-empty and must not start with a second space.
    const QString contact = caption.mid(label5Sentence.size() + 1);
    QVERIFY(!contact.isEmpty() && !contact.startsWith(QLatin1Char(' ')));
    QVERIFY(contact.contains(QStringLiteral("issue tracker")));
}

void WindowLayoutTest::textBoxesTakeAnyText() {
    const quarn::CalculatorWindow window;
    const auto boxes = window.findChildren<QLineEdit*>();
    // The search is recursive; seven die rows with two boxes each and four amount boxes give 18.
    QCOMPARE(boxes.size(), 18);
    for (const QLineEdit* box : boxes) {
        // Qt's default maxLength is 32767, so each box must have raised it to the largest int for
        // any length of text to fit.
        QVERIFY2(box->maxLength() == std::numeric_limits<int>::max(),
                 qPrintable(box->objectName()));
        QVERIFY(box->validator() == nullptr);
        QVERIFY(box->inputMask().isEmpty());
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->echoMode(), QLineEdit::Normal);
        // Only the left-alignment bit is required, so vertical alignment flags may be combined
        // with it.
        QVERIFY(box->alignment() & Qt::AlignLeft);
    }
}

void WindowLayoutTest::resultsBoxWrapsWordsWithoutScrollBars() {
    const quarn::CalculatorWindow window;
    const auto* results = window.findChild<QPlainTextEdit*>(QStringLiteral("txtResults"));
    QVERIFY(results != nullptr);
    QCOMPARE(results->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(results->wordWrapMode(), QTextOption::WordWrap);
    QCOMPARE(results->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(results->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!results->isReadOnly());
    // With tabChangesFocus set, Tab moves focus out of the results box instead of inserting a tab
    // character.
    QVERIFY(results->tabChangesFocus());
}

void WindowLayoutTest::buttonsDefineNoKeys() {
    const quarn::CalculatorWindow window;
    const auto* run = window.findChild<QPushButton*>(QStringLiteral("cmdRun"));
    // Run must be neither the default nor an auto-default button.
    QVERIFY(!run->autoDefault());
    QVERIFY(!run->isDefault());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // A caption with '&' would get a mnemonic, so captions without one and empty shortcuts
        // mean no button claims a key.
        QVERIFY2(!button->text().contains(QLatin1Char('&')), qPrintable(button->objectName()));
        QVERIFY(button->shortcut().isEmpty());
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        QVERIFY(!box->isTristate());
        // Left-to-right direction puts the caption to the right of the check indicator.
        QCOMPARE(box->layoutDirection(), Qt::LeftToRight); // the caption right of the box
    }
}

void WindowLayoutTest::captionsFitTheirBoxes_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
}

// In each language every caption fits its box, measured in the window's own font.
void WindowLayoutTest::captionsFitTheirBoxes() {
    QFETCH(QString, language);
    quarn::useWindowLanguage(language);
    // The scope guard switches back to English even when a failed check returns early, so later
    // tests start in English.
    const auto english = qScopeGuard([] { quarn::useWindowLanguage(QStringLiteral("en")); });
    const quarn::CalculatorWindow window;
    for (const QWidget* widget : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = widget->objectName();
        // QFontInfo reports the family actually matched, so if the font package is missing a
        // substitute is picked and this check fails with a message naming the widget.
        QVERIFY2(QFontInfo(widget->font()).family() == QStringLiteral("Liberation Sans"),
                 qPrintable(name + QStringLiteral(": the font package is missing")));
        const QFontMetrics metrics(widget->font());
        const QString text = captionOf(*widget);
        const QStyle* style = widget->style();
        QSize needed;
        if (qobject_cast<const QLabel*>(widget) != nullptr) {
            // Labels wrap at their own width inside a very tall rectangle, so the text mainly
            // overflows through height; a single word wider than the label still shows up in the
            // width.
            needed = metrics
                         .boundingRect(QRect(0, 0, widget->width(), 10000),
                                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
                         .size();
        } else if (qobject_cast<const QCheckBox*>(widget) != nullptr) {
            // Check boxes need the indicator, the spacing after it and the text on one line; the
            // height is one line of text.
            needed = {style->pixelMetric(QStyle::PM_IndicatorWidth) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                          metrics.horizontalAdvance(text),
                      metrics.height()};
        } else if (qobject_cast<const QRadioButton*>(widget) != nullptr) {
            needed = {style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
                          metrics.horizontalAdvance(text),
                      metrics.height()};
        } else if (qobject_cast<const QPushButton*>(widget) != nullptr) {
            // Doubling QSize(margin, frame) adds the button margin on both the left and right and
            // the frame width on both the top and bottom.
            needed = QSize(metrics.horizontalAdvance(text), metrics.height()) +
                     2 * QSize(style->pixelMetric(QStyle::PM_ButtonMargin),
                               style->pixelMetric(QStyle::PM_DefaultFrameWidth));
        } else {
            // Line edits and the results box take their contents on one line, with the frame on
            // each side plus 4 pixels across and the frame on each side vertically.
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
            needed = QSize(metrics.horizontalAdvance(text), metrics.height()) +
                     QSize(2 * frame + 4, 2 * frame);
        }
        // Both the width and the height must fit, and the message gives the widget's name with its
        // needed and actual sizes.
        QVERIFY2(needed.width() <= widget->width() && needed.height() <= widget->height(),
                 qPrintable(QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                                .arg(name)
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(widget->width())
                                .arg(widget->height())));
    }
}

void WindowLayoutTest::resizingMovesNothing_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider and taller") << QSize(900, 700);
    QTest::newRow("narrower and shorter") << QSize(200, 150);
    // An invalid QSize marks the row that maximises the window instead of resizing it.
    QTest::newRow("maximised") << QSize();
}

void WindowLayoutTest::resizingMovesNothing() {
    QFETCH(QSize, size);
    quarn::CalculatorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Geometries are recorded by object name while the window is at its opening size, before any
    // resize.
    QHash<QString, QRect> before;
    for (const QWidget* widget : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        before.insert(widget->objectName(), widget->geometry());
    }
    if (size.isValid()) {
        window.resize(size);
    } else {
        window.showMaximized();
    }
    // QTRY_VERIFY polls because the window system may apply the resize or maximise only later.
    QTRY_VERIFY(size.isValid() ? window.size() == size : window.isMaximized());
    for (const QWidget* widget : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Each child must keep the rectangle recorded before, whether the window grew, shrank
        // below its contents or was maximised.
        QCOMPARE(widget->geometry(), before.value(widget->objectName()));
    }
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
