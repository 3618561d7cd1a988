/*
 * Manages the window's language. The offered languages are English plus each catalogue found in
 * the resource folder. The starting language is the saved choice if it is still offered, otherwise
 * the first match among the system's preferred languages. useWindowLanguage swaps the installed
 * translators, sets the default locale, and copies the code into a mutex-guarded holder. That
 * holder lets readerNumber and readerMessage word figures and messages on worker threads while the
 * window's thread changes the language.
 */
#include "quarn/window_language.h"

#include "quarn/sentence_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <memory>
#include <mutex>
#include <string>

namespace quarn {
namespace {

const QString catalogueFolder = QStringLiteral(":/i18n");
const QString cataloguePrefix = QStringLiteral("quarn-odds_");
const QString english = QStringLiteral("en");
const QString languageKey = QStringLiteral("language");

std::unique_ptr<QTranslator>& installedTranslator() {
    // The installed translator is kept alive here, because QCoreApplication::installTranslator
    // does not take ownership of it.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Qt's own texts (the standard buttons, the file dialogs, the names of keys such as "Strg"),
// when the system has Qt's catalogue of the language (Debian: qt6-translations-l10n).
std::unique_ptr<QTranslator>& installedQtTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString& languageInUse() {
    // The code stays English until useWindowLanguage installs a catalogue.
    static QString code = english;
    return code;
}

// The language in use as the libraries' words take it: the views word their answers on worker
// threads too, while the language may change on the window's thread.
class WordsLanguage {
  public:
    std::string code() const {
        const std::lock_guard lock(mutex_);
        return code_;
    }
    void set(std::string code) {
        const std::lock_guard lock(mutex_);
        code_ = std::move(code);
    }

  private:
    mutable std::mutex mutex_;
    std::string code_ = "en";
};

WordsLanguage& wordsLanguage() {
    static WordsLanguage language;
    return language;
}

// Beside the remembered setup: "quarn-odds/quarn-odds.conf" in the user's configuration folder.
QSettings userSettings() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QSettings(QDir(folder).filePath(QStringLiteral("quarn-odds/quarn-odds.conf")),
                     QSettings::IniFormat);
}

} // namespace

QStringList windowLanguages() {
    // English comes first because it needs no catalogue; the others follow in file-name order.
    // Example: "quarn-odds_de.qm" has the base name "quarn-odds_de", and dropping the 11-character
    // prefix gives "de".
    QStringList codes{english};
    const QStringList catalogues =
        QDir(catalogueFolder)
            .entryList({cataloguePrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : catalogues) {
        codes << QFileInfo(file).completeBaseName().mid(cataloguePrefix.size());
    }
    return codes;
}

QString windowLanguageName(const QString& code) {
    if (code == english) {
        return QStringLiteral("English");
    }
    // Falls back to the bare code when the system has no name for it. Otherwise the first letter
    // is raised, since some native names start in lower case.
    QString name = QLocale(code).nativeLanguageName();
    if (name.isEmpty()) {
        return code;
    }
    name[0] = name[0].toUpper();
    return name;
}

QString chooseWindowLanguage(const QStringList& preferred) {
    const QStringList spoken = windowLanguages();
    for (QString language : preferred) {
        // "de_AT" becomes "de-AT" and then "de". The first preferred language whose base code has
        // a catalogue wins.
        language.replace(QLatin1Char('_'), QLatin1Char('-'));
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (spoken.contains(code)) {
            return code;
        }
    }
    return english;
}

QString startingWindowLanguage() {
    const QString chosen = userSettings().value(languageKey).toString();
    // A saved code counts only if its catalogue is still listed; otherwise the system's
    // preferences decide.
    if (!chosen.isEmpty() && windowLanguages().contains(chosen)) {
        return chosen;
    }
    return chooseWindowLanguage(QLocale::system().uiLanguages());
}

void rememberWindowLanguage(const QString& code) {
    QSettings settings = userSettings();
    settings.setValue(languageKey, code);
    // Written at once, so the choice survives even if the program ends abruptly.
    settings.sync();
}

void useWindowLanguage(const QString& code) {
    std::unique_ptr<QTranslator>& translator = installedTranslator();
    std::unique_ptr<QTranslator>& qtTranslator = installedQtTranslator();
    // Both old translators are removed before anything is loaded, so no text from the previous
    // language is left behind.
    for (std::unique_ptr<QTranslator>* installed : {&translator, &qtTranslator}) {
        if (*installed) {
            QCoreApplication::removeTranslator(installed->get());
            installed->reset();
        }
    }
    // Reset first, so a code that is unknown or fails to load leaves the window, the locale and
    // the words all in English.
    languageInUse() = english;
    if (code != english && windowLanguages().contains(code)) {
        auto loaded = std::make_unique<QTranslator>();
        if (loaded->load(cataloguePrefix + code, catalogueFolder)) {
            QCoreApplication::installTranslator(loaded.get());
            translator = std::move(loaded);
            languageInUse() = code;
            auto qt = std::make_unique<QTranslator>();
            // Qt's own catalogue is tried only after ours loaded. If it is missing, the language
            // is still in use and Qt's texts stay untranslated.
            if (qt->load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(qt.get());
                qtTranslator = std::move(qt);
            }
        }
    }
    // Installing or removing a catalogue sends every window a QEvent::LanguageChange.
    QLocale::setDefault(QLocale(languageInUse()));
    wordsLanguage().set(languageInUse().toStdString());
}

QString currentWindowLanguage() {
    return languageInUse();
}

QString readerNumber(const QString& figure) {
    // The code is read under the holder's lock, so this call is usable from worker threads.
    return QString::fromStdString(figureInLanguage(figure.toStdString(), wordsLanguage().code()));
}

QString readerMessage(const Message& message) {
    return QString::fromStdString(render(message, wordsLanguage().code()));
}

std::string readerLanguageCode() {
    return std::string(wordsLanguage().code());
}

} // namespace quarn
