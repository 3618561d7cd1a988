#pragma once

// The Help and About texts of the program, shown from its Help menu.

class QWidget;

namespace quarn {

/// Shows a short text on how to read the report and the battle view, over `parent`.
void showHelp(QWidget& parent);

/// Shows the program's version, the Qt version it runs on, its licence and where to report
/// problems, over `parent`.
void showAbout(QWidget& parent);

} // namespace quarn
