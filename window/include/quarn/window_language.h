#pragma once

// The window's languages: English, written in the sources, and one compiled catalogue
// (":/i18n/quarn-odds_<code>.qm") for each other language. The language in use sets the
// translator of the application and the default QLocale; the libraries' messages and figures are
// shown in it through readerMessage and readerNumber. Files, the clipboard's copy formats and the
// one-roll report never follow it.

#include <quarn/message.h>

#include <QString>
#include <QStringList>

#include <string>

#include <string_view>

namespace quarn {

/// The language codes the window speaks: "en" first, then one per compiled catalogue ("de").
QStringList windowLanguages();

/// The name of a language in that language, for the View > Language menu: "English",
/// "Deutsch".
QString windowLanguageName(const QString& code);

/// The first of `preferred` (languages such as "de-DE" or "en_GB", most wanted first, as
/// QLocale::uiLanguages gives them) that the window speaks, as its code; "en" when none is.
QString chooseWindowLanguage(const QStringList& preferred);

/// The language the user chose last (View > Language, remembered in the user's settings), or,
/// when none was chosen or it is no longer there, the one the system asks for.
QString startingWindowLanguage();

/// Remembers `code` as the user's choice for the next start.
void rememberWindowLanguage(const QString& code);

/// Speaks `code` from now on: installs its catalogue (none for English) and makes its locale
/// the default. Every widget gets a QEvent::LanguageChange. An unknown code counts as "en".
void useWindowLanguage(const QString& code);

/// The language in use, "en" until useWindowLanguage says otherwise.
QString currentWindowLanguage();

/// A figure written by the libraries ("47.99 %", "< 0.01 %", "10,000", "2.35") as the language
/// in use writes it ("47,99 %", "10.000" in German).
QString readerNumber(const QString& figure);

/// A message of the libraries (an answer's caption, a step of a plan, a reader's refusal) in the
/// language in use, with its figures written its way. Never for what is copied or saved: that
/// stays English.
QString readerMessage(const Message& message);

/// The code of the language in use for the libraries' messages ("en", "de").
std::string readerLanguageCode();

} // namespace quarn
