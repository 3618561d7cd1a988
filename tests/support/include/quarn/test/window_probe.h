#pragma once

// Reading a window the way the window tests compare it: its controls by name, every input the
// user can change, and the results box as the engine wrote it.

#include <QMap>
#include <QString>
#include <QWidget>

class QProgressDialog;

namespace quarn::test {

/// The child of `window` named `name` (its object name) of type Widget. Ends the test program
/// with a message naming the control when there is none, since no test can go on without it.
template <typename Widget> Widget& findControl(const QWidget& window, const QString& name) {
    auto* widget = window.findChild<Widget*>(name);
    if (widget == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return *widget;
}

/// Every input a user can change in `window`, by object name: each line edit's text, and
/// "1" or "0" for each checkable button (check boxes and options). Never fails.
QMap<QString, QString> inputsOf(const QWidget& window);

/// The text of the box "txtResults" of `window` with CR LF for each line break, as the engine
/// writes its reports. Ends the test program when there is no such box.
QString resultsOf(const QWidget& window);

/// The progress dialog of `window` that is showing, or nullptr when none is.
QProgressDialog* visibleProgressDialog(const QWidget& window);

} // namespace quarn::test
