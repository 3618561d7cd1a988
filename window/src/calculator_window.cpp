#include "quarn/calculator_window.h"

#include "quarn/window_language.h"

#include "background_work.h"

#include "control_table.h"
#include "quarn/die_icon.h"
#include "quarn/roll_question.h"
#include "quarn/window_content_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <utility>
#include <variant>

namespace quarn {
namespace {

// A stand-in for the window's 8.25-point face, which is not free: a face metric-compatible with
// the common Windows sans face, at 10 pixels (7.5 points at 96 dots per inch). At 11 pixels, the
// design's size, the description with its contact line wraps to three lines where its box holds
// two; at 10 every caption fits its box (a test measures them all).
constexpr int controlFontPixels = 10;
const char* const controlFontFamily = "Liberation Sans";

// How finely the progress dialog shows a long run.

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont controlFont(bool bold) {
    QFont font;
    font.setFamilies({QString::fromLatin1(controlFontFamily)});
    font.setPixelSize(controlFontPixels);
    font.setBold(bold);
    return font;
}

// A text of the control table in the language in use: a caption (each language's is measured
// to fit its box too), a name or a tooltip.
QString translatedControlText(std::string_view text) {
    const QByteArray key(text.data(), static_cast<qsizetype>(text.size()));
    return QCoreApplication::translate("quarn::CalculatorWindow", key.constData());
}

QWidget* createControl(const ControlSpec& entry, QWidget& window, QButtonGroup& optionGroup) {
    // A caption in the language in use; a text box's default ("1", "6", "0") as it is.
    const QString text = entry.kind == ControlKind::TextBox ? toQString(entry.text)
                                                            : translatedControlText(entry.text);
    QWidget* widget = nullptr;
    switch (entry.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, &window);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, &window);
        box->setTristate(false);
        box->setChecked(entry.checked);
        widget = box;
        break;
    }
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(text, &window);
        box->setMaxLength(std::numeric_limits<int>::max());
        widget = box;
        break;
    }
    case ControlKind::OptionButton: {
        auto* option = new QRadioButton(text, &window);
        optionGroup.addButton(option);
        option->setChecked(entry.checked);
        widget = option;
        break;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, &window);
        // Neither the default nor the cancel button: Enter in a box must start no run.
        button->setAutoDefault(false);
        button->setDefault(false);
        widget = button;
        break;
    }
    case ControlKind::ResultsBox: {
        auto* box = new QPlainTextEdit(text, &window);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WordWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        widget = box;
        break;
    }
    }
    widget->setObjectName(toQString(entry.name));
    widget->setGeometry(entry.left / twipsPerPixel, entry.top / twipsPerPixel,
                        entry.width / twipsPerPixel, entry.height / twipsPerPixel);
    widget->setFont(controlFont(entry.bold));
    return widget;
}

void nameControls(QWidget& window) {
    for (const ControlSpec& entry : controlTable()) {
        auto* widget =
            window.findChild<QWidget*>(toQString(entry.name), Qt::FindDirectChildrenOnly);
        if (widget == nullptr) {
            continue;
        }
        widget->setAccessibleName(translatedControlText(entry.accessibleName));
        if (!entry.toolTip.empty()) {
            widget->setToolTip(translatedControlText(entry.toolTip));
        }
    }
}

template <typename Widget> Widget& control(const QWidget& window, std::string_view name) {
    auto* widget = window.findChild<Widget*>(toQString(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(widget != nullptr);
    return *widget;
}

void showFailureBox(QWidget& window, RunFailure failure) {
    QMessageBox box(QMessageBox::Critical, CalculatorWindow::tr("Quarn Odds"),
                    readerMessage(failureKindMessage(failure.kind)), QMessageBox::Ok, &window);
    box.setInformativeText(CalculatorWindow::tr("The run stopped. Nothing was changed."));
    box.exec();
}

std::int16_t checkStateOf(Qt::CheckState state) {
    switch (state) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

RunOutcome runCommand(const WindowContent& content, RunProgress& progress) {
    return RunCommand(content, progress);
}

} // namespace

// A long run off the window's thread, behind its progress dialog.
struct CalculatorWindow::LongRun {
    explicit LongRun(QWidget& owner)
        : background(owner, {CalculatorWindow::tr("Working through every roll..."),
                             CalculatorWindow::tr("Cancel"), CalculatorWindow::tr("Quarn Odds")}) {}

    BackgroundWork<RunOutcome> background;
};

CalculatorWindow::CalculatorWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), reportFailure_(showFailureBox), run_(runCommand),
      longRun_(std::make_unique<LongRun>(*this)) {
    setObjectName(QStringLiteral("frmQuarn"));
    setWindowTitle(tr("Quarn Odds"));
    setWindowIcon(dieIcon());
    resize(clientWidthTwips / twipsPerPixel, clientHeightTwips / twipsPerPixel);

    auto* optionGroup = new QButtonGroup(this);
    for (const ControlSpec& entry : controlTable()) {
        createControl(entry, *this, *optionGroup);
    }
    nameControls(*this);

    QWidget* previous = nullptr;
    for (std::string_view name : focusOrder()) {
        auto* next = &control<QWidget>(*this, name);
        if (previous != nullptr) {
            setTabOrder(previous, next);
        }
        previous = next;
    }

    auto& run = control<QPushButton>(*this, "cmdRun");
    connect(&run, &QPushButton::clicked, this, &CalculatorWindow::runPressed);
    run.setFocus();

    for (const WindowContentField& field : windowContentFields) {
        switch (field.kind) {
        case FieldKind::CheckState:
            connect(&control<QCheckBox>(*this, field.controlName), &QCheckBox::stateChanged, this,
                    &CalculatorWindow::contentChanged);
            break;
        case FieldKind::Text:
            connect(&control<QLineEdit>(*this, field.controlName), &QLineEdit::textChanged, this,
                    &CalculatorWindow::contentChanged);
            break;
        case FieldKind::Option:
            connect(&control<QRadioButton>(*this, field.controlName), &QRadioButton::toggled, this,
                    &CalculatorWindow::contentChanged);
            break;
        }
    }
}

void CalculatorWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Quarn Odds"));
        nameControls(*this);
    }
}

CalculatorWindow::~CalculatorWindow() {
    cancelAndWaitForLongRun();
}

void CalculatorWindow::setFailureReporter(FailureReporter reporter) {
    reportFailure_ = reporter ? std::move(reporter) : FailureReporter(showFailureBox);
}

void CalculatorWindow::setRunFunction(RunFunction run) {
    run_ = run ? std::move(run) : RunFunction(runCommand);
}

void CalculatorWindow::setLongRunThreshold(double work) noexcept {
    longRunThreshold_ = work > 0.0 ? work : 0.0;
}

bool CalculatorWindow::isRunning() const noexcept {
    return longRun_->background.isRunning();
}

QString CalculatorWindow::reportText() const {
    return control<QPlainTextEdit>(*this, "txtResults").toPlainText();
}

void CalculatorWindow::runPressed() {
    if (isRunning()) {
        return; // one run at a time
    }
    const WindowContent content = gatherWindowContent(*this);
    if (expectedRunWork(content) > longRunThreshold_) {
        startLongRun(content);
        return;
    }
    RunProgress progress; // nothing cancels a run done inside the press
    showOutcome(run_(content, progress));
}

void CalculatorWindow::startLongRun(const WindowContent& content) {
    using namespace std::chrono_literals;
    BackgroundWork<RunOutcome>::Handlers handlers;
    // A Cancel, even one that came after the last rolls, shows nothing: the user wants no result.
    handlers.finished = [this](RunOutcome outcome) { showOutcome(outcome); };
    longRun_->background.start(
        [function = run_, content](RunProgress& progress) { return function(content, progress); },
        std::move(handlers), 0ms);
}

void CalculatorWindow::cancelAndWaitForLongRun() noexcept {
    longRun_->background.cancelAndWait();
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    cancelAndWaitForLongRun();
    QWidget::closeEvent(event);
}

void CalculatorWindow::showOutcome(const RunOutcome& outcome) {
    if (const auto* field = std::get_if<ResultField>(&outcome)) {
        // The box keeps each CR LF of the field as one line break; reading it back with CR LF
        // for every line break gives the field again, character for character.
        control<QPlainTextEdit>(*this, "txtResults").setPlainText(toQString(field->text()));
    } else if (const auto* failure = std::get_if<RunFailure>(&outcome)) {
        reportFailure_(*this, *failure);
    }
}

bool CalculatorWindow::focusNextPrevChild(bool next) {
    // Tab walks the fixed order and cycles; the option group is one stop, entered at its
    // selected option, so the order is written out here rather than left to Qt's chain.
    const auto order = focusOrder();
    const auto stopCount = static_cast<std::ptrdiff_t>(order.size()) - 1; // the group is one
    const auto stopOf = [&](const QWidget* widget) -> std::ptrdiff_t {
        if (widget == nullptr) {
            return -1;
        }
        const std::string name = widget->objectName().toStdString();
        const auto found = std::find(order.begin(), order.end(), std::string_view(name));
        if (found == order.end()) {
            return -1;
        }
        return std::min(found - order.begin(), stopCount - 1);
    };

    std::ptrdiff_t stop = stopOf(focusWidget());
    if (stop < 0) {
        stop = next ? stopCount - 1 : 0;
    }
    stop = (stop + (next ? 1 : stopCount - 1)) % stopCount;

    QWidget* target = &control<QWidget>(*this, order[static_cast<std::size_t>(stop)]);
    if (stop == stopCount - 1) {
        auto& two = control<QRadioButton>(*this, "optTwo");
        if (two.isChecked()) {
            target = &two;
        }
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

WindowContent gatherWindowContent(const CalculatorWindow& window) {
    WindowContent content;
    for (const WindowContentField& field : windowContentFields) {
        switch (field.kind) {
        case FieldKind::CheckState:
            content.*field.checkState =
                checkStateOf(control<QCheckBox>(window, field.controlName).checkState());
            break;
        case FieldKind::Text:
            content.*field.text =
                control<QLineEdit>(window, field.controlName).text().toStdString();
            break;
        case FieldKind::Option:
            content.*field.option = control<QRadioButton>(window, field.controlName).isChecked();
            break;
        }
    }
    return content;
}

void setWindowContent(CalculatorWindow& window, const WindowContent& content) {
    for (const WindowContentField& field : windowContentFields) {
        switch (field.kind) {
        case FieldKind::CheckState:
            control<QCheckBox>(window, field.controlName)
                .setChecked(content.*field.checkState == 1);
            break;
        case FieldKind::Text: {
            auto& box = control<QLineEdit>(window, field.controlName);
            const QString text = toQString(content.*field.text);
            if (box.text() != text) {
                box.setText(text);
            }
            break;
        }
        case FieldKind::Option:
            // The troop options are one group: checking one clears the other.
            if (content.*field.option) {
                control<QRadioButton>(window, field.controlName).setChecked(true);
            } else {
                control<QRadioButton>(window, "optOne").setChecked(true);
            }
            break;
        }
    }
}

} // namespace quarn
