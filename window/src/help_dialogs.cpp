#include "quarn/help_dialogs.h"

#include <QMessageBox>
#include <QWidget>

namespace quarn {

void showHelp(QWidget& parent) {
    QMessageBox::information(&parent, QObject::tr("Quarn Odds Help"),
                             QObject::tr("Press Run to work out the odds of one roll."));
}

void showAbout(QWidget& parent) {
    QMessageBox::about(&parent, QObject::tr("About Quarn Odds"), QObject::tr("Quarn Odds"));
}

} // namespace quarn
