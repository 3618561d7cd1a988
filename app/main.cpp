// The program: opens the main window (the calculator and the battle view) and ends when it is
// closed.

#include <quarn/die_icon.h>
#include <quarn/main_window.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a long message when it cannot reach a display; say it in one sentence instead.
bool canReachDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    if (!canReachDisplay()) {
        std::fputs("quarn-odds: no display to open the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set).\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarn Odds"));
    QApplication::setDesktopFileName(QStringLiteral("quarn-odds"));
    QApplication::setWindowIcon(quarn::dieIcon());

    quarn::MainWindow window;
    window.show();
    return QApplication::exec();
}
