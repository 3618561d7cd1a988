/*
 * Reads a window's state for tests: its inputs by object name, the results text with CR LF line
 * breaks, and the first visible progress dialog.
 */
#include "quarn/test/window_probe.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>

namespace quarn::test {

QMap<QString, QString> inputsOf(const QWidget& window) {
    QMap<QString, QString> inputs;
    // findChildren searches all descendants, so line edits inside other controls, such as a spin
    // box's editor, count too; equal object names overwrite each other, with buttons inserted
    // last.
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        inputs.insert(box->objectName(), box->text());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            // QString::number of a bool gives "1" or "0".
            inputs.insert(button->objectName(), QString::number(button->isChecked()));
        }
    }
    return inputs;
}

QString resultsOf(const QWidget& window) {
    QString text = findControl<QPlainTextEdit>(window, QStringLiteral("txtResults")).toPlainText();
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QProgressDialog* visibleProgressDialog(const QWidget& window) {
    for (auto* dialog : window.findChildren<QProgressDialog*>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace quarn::test
