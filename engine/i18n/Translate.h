#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The player's language. Every text a player sees is written in English in the code and
// passes through Tr (or TrN where a count decides the form) on its way to the screen; the
// message catalogues in po/ hold the other languages. xgettext finds the texts by these
// names: Tr, TrN (arguments 1 and 2), TrC (a context and a text) and N_ (a text in a table,
// translated where it is shown).
namespace Quillfen {

// Marks a text for the catalogue without translating it (a table's entry); pass it
// through Tr where it is shown.
constexpr const char* N_(const char* text) { return text; }

// The text in the current language (itself when the language is English or lacks it).
const char* Tr(const char* text);
// The form for n: singular or plural in English, the language's own forms otherwise.
// A text whose English alone is ambiguous (a single character, a short word), told apart
// by a context the translator sees: TrC("thousands separator", ",").
const char* TrC(const char* context, const char* text);
// A negative count takes the form of its size.
const char* TrN(const char* singular, const char* plural, long long n);

}  // namespace Quillfen

namespace Quillfen::Engine::Language {

// The languages a player can choose in the settings, by catalogue name.
struct Choice {
    const char* code;  // "de", "pt_BR"; "" for the system's language
    const char* name;  // its name in itself ("Deutsch"); the system's choice is translated
};
const std::vector<Choice>& Choices();

// The catalogues the environment asks for, most wanted first, as gettext reads it:
// LANGUAGE (a colon-separated list), then the first of LC_ALL, LC_MESSAGES and LANG that
// is set. Each locale name gives itself without its codeset and modifier ("de_DE"), then
// its language alone ("de"). An English entry ends the list (English is built in). A C or
// POSIX locale means English whatever LANGUAGE says; C.UTF-8, or no locale at all, leaves
// LANGUAGE to choose. The locale need not be generated on the system.
std::vector<std::string> FromEnvironment(const std::function<const char*(const char*)>& getenv);

// Where the compiled catalogues (LL/LC_MESSAGES/quillfen.mo) are: the build's locale
// folder next to the executable, an installation's <prefix>/share/locale beside the
// executable's games/ or the assets' share/games/quillfen. Empty when none is found.
std::filesystem::path FindLocaleDir(const std::filesystem::path& assetsRoot, const char* argv0);

// The folder the catalogues are read from (FindLocaleDir's, once at the start).
void SetLocaleDir(const std::filesystem::path& localeDir);
const std::filesystem::path& LocaleDir();

// Uses the first of the wanted catalogues that is found under localeDir (and "" or an
// unknown language for English). Returns the catalogue's name in use, "" for English.
std::string Use(const std::filesystem::path& localeDir, const std::vector<std::string>& wanted);

// The preferred language from LocaleDir(): the stored choice ("" follows the system's
// locale, read from the environment).
std::string UsePreferred(const std::string& stored);

// The catalogue in use ("" for English).
const std::string& Current();

}  // namespace Quillfen::Engine::Language
