#pragma once

// What a screen reader hears in a window, for the window tests.

#include <QStringList>

class QWidget;

namespace quarn::test {

/// Walks the focus chain of `root` (the order Tab follows) and returns one entry, its class and
/// object name, for each widget of `root` in it that Tab can reach (enabled, not hidden, no
/// focus proxy) but that has no accessible name, or only blanks, as a screen reader would ask
/// for it. A widget that is the focus proxy of its parent (a spin box's editor) goes by its
/// parent's name. Empty when every such widget has a name; never fails.
QStringList unnamedFocusableWidgets(QWidget& root);

} // namespace quarn::test
