// The program: opens the main window (the calculator and the battle view) and ends when it is
// closed.

#include <quarn/die_icon.h>
#include <quarn/main_window.h>
#include <quarn/version.h>
#include <quarn/window_language.h>

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <array>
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

// The options Qt reads itself (QGuiApplication's, QApplication's and those of the X11 platform),
// each with one dash or two, and whether the next argument is its value.
struct QtOption {
    std::string_view name;
    bool takesValue;
};
constexpr std::array qtOptions{
    QtOption{"-platform", true},
    QtOption{"-platformpluginpath", true},
    QtOption{"-platformtheme", true},
    QtOption{"-plugin", true},
    QtOption{"-qwindowgeometry", true},
    QtOption{"-qwindowtitle", true},
    QtOption{"-qwindowicon", true},
    QtOption{"-geometry", true},
    QtOption{"-title", true},
    QtOption{"-icon", true},
    QtOption{"-session", true},
    QtOption{"-style", true},
    QtOption{"-stylesheet", true},
    QtOption{"-display", true},
    QtOption{"-name", true},
    QtOption{"-visual", true},
    QtOption{"-reverse", false},
    QtOption{"-testability", false},
    QtOption{"-widgetcount", false},
    QtOption{"-nograb", false},
    QtOption{"-dograb", false},
    QtOption{"-sync", false},
};

// What the arguments say before Qt starts: the first one that is neither the program's nor
// Qt's, and whether they name a platform or a display of their own.
struct Arguments {
    std::string unknown;
    bool namesDisplay = false;
};

Arguments readArguments(int argc, char* argv[]) {
    Arguments read;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--quit-after-start") {
            continue;
        }
        // Qt reads "--style" as "-style", and the style and style sheet as "-style=fusion" too.
        const std::string_view option = argument.starts_with("--") ? argument.substr(1) : argument;
        if (option.starts_with("-style=") || option.starts_with("-stylesheet=")) {
            continue;
        }
        const auto known = std::find_if(qtOptions.begin(), qtOptions.end(),
                                        [option](const QtOption& qt) { return qt.name == option; });
        if (known == qtOptions.end()) {
            read.unknown = argument;
            return read;
        }
        if (known->takesValue && i + 1 < argc) {
            read.namesDisplay =
                read.namesDisplay || known->name == "-platform" || known->name == "-display";
            ++i;
        }
    }
    return read;
}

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

void refuseOption(std::string_view option) {
    std::fprintf(stderr, "quarn-odds: unknown option '%.*s' (try --help).\n",
                 static_cast<int>(option.size()), option.data());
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
    // Options are refused before the display is looked for, so that a mistake is named as one
    // whether there is a display or not.
    const Arguments arguments = readArguments(argc, argv);
    if (!arguments.unknown.empty()) {
        refuseOption(arguments.unknown);
        return 2;
    }
    if (!arguments.namesDisplay && !canReachDisplay()) {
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

    // Qt has taken its own options out of the arguments by now; anything else is a mistake (an
    // X11 option on another platform, say).
    bool quitAfterStart = false;
    const QStringList left = QApplication::arguments().mid(1);
    for (const QString& argument : left) {
        if (argument == QStringLiteral("--quit-after-start")) {
            quitAfterStart = true;
        } else {
            refuseOption(argument.toLocal8Bit().toStdString());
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
