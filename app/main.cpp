// The program: opens the main window (the calculator and the battle view) and ends when it is
// closed.

#include <quarn/die_icon.h>
#include <quarn/main_window.h>
#include <quarn/version.h>
#include <quarn/window_language.h>

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* usageText =
    "Usage: quarn-odds [--quit-after-start] [Qt options]\n"
    "       quarn-odds --version | --help\n"
    "Opens the Quarn Odds calculator of exact battle odds.\n"
    "\n"
    "  --version            print the version, the copyright and the licence, then exit\n"
    "  --help               print this text, then exit\n"
    "  --quit-after-start   open the window and quit as soon as it is shown (for checks;\n"
    "                       the last setup is then neither restored nor remembered)\n"
    "\n"
    "The last setup is remembered on exit in $XDG_CONFIG_HOME/quarn-odds/last-setup.json\n"
    "(~/.config/quarn-odds/ by default) and restored at start. The window speaks the\n"
    "system's language (English or German) unless another is chosen in View > Language,\n"
    "which is remembered in quarn-odds.conf beside the setup.\n";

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

bool hasArgument(int argc, char* argv[], std::string_view wanted) {
    for (int i = 1; i < argc; ++i) {
        if (wanted == argv[i]) {
            return true;
        }
    }
    return false;
}

// --version and --help need no display, so they are answered before Qt starts.
void printVersion() {
    const std::string qt = std::string("Qt ") + qVersion();
    std::fputs(quarn::versionText("quarn-odds", qt).c_str(), stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (hasArgument(argc, argv, "--version")) {
        printVersion();
        return EXIT_SUCCESS;
    }
    if (hasArgument(argc, argv, "--help")) {
        std::fputs(usageText, stdout);
        return EXIT_SUCCESS;
    }
    if (!canReachDisplay()) {
        std::fputs("quarn-odds: no display to open the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set).\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarn Odds"));
    QApplication::setApplicationVersion(
        QString::fromUtf8(quarn::version.data(), static_cast<qsizetype>(quarn::version.size())));
    QApplication::setDesktopFileName(QStringLiteral("quarn-odds"));
    QApplication::setWindowIcon(quarn::dieIcon());

    // Qt has taken its own options out of the arguments by now; anything else is a mistake.
    bool quitAfterStart = false;
    const QStringList arguments = QApplication::arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--quit-after-start")) {
            quitAfterStart = true;
        } else {
            std::fprintf(stderr, "quarn-odds: unknown option '%s' (try --help).\n",
                         argument.toLocal8Bit().constData());
            return 2;
        }
    }

    // The language chosen last in View > Language, or else the system's.
    quarn::useWindowLanguage(quarn::startingWindowLanguage());
    quarn::MainWindow window;
    // A check run leaves the user's remembered setup alone.
    if (!quitAfterStart) {
        window.restoreRememberedSetup();
    }
    window.show();
    if (quitAfterStart) {
        // Queued behind the events of showing the window, so it is built and painted first.
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    }
    const int status = QApplication::exec();
    if (!quitAfterStart) {
        window.rememberSetup();
    }
    return status;
}
