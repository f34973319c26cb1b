/*
 * Turns the program's English texts into the language in use, through one catalogue pointer that
 * Use sets and the Tr functions read. UsePreferred makes the list of wanted names from the stored
 * choice or the environment, and Use walks it until a catalogue can be read. English has no
 * catalogue: it is the null pointer, and each text then comes back as it was passed. SetLocaleDir
 * must run before UsePreferred, since with an empty folder Use settles on English.
 */
#include "engine/i18n/Translate.h"

#include "engine/services/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <system_error>

#include "engine/i18n/MessageCatalogue.h"

namespace Quillfen {

namespace {

// Catalogues once read stay alive, so a text returned by Tr stays valid after a change of
// language.
std::map<std::string, std::unique_ptr<Engine::MessageCatalogue>>& Loaded() {
    static std::map<std::string, std::unique_ptr<Engine::MessageCatalogue>> loaded;
    return loaded;
}
// Points at a catalogue owned by Loaded(), whose entries are never erased. Use sets it together
// with g_currentName, so the two agree.
const Engine::MessageCatalogue* g_current = nullptr;
std::filesystem::path& LocaleDirectory() {
    static std::filesystem::path dir;
    return dir;
}
std::string g_currentName;

constexpr const char* kDomain = "quillfen";

// "de_DE.UTF-8@euro" -> {"de_DE", "de"}; "pt_BR" -> {"pt_BR", "pt"}.
void AddLocale(const std::string& name, std::vector<std::string>& out) {
    // Without a codeset or modifier the search gives npos and substr keeps the whole name. A name
    // such as ".UTF-8" leaves nothing and adds nothing.
    std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty()) return;
    out.push_back(base);
    if (const size_t underscore = base.find('_'); underscore != std::string::npos)
        out.push_back(base.substr(0, underscore));
}

bool IsEnglish(const std::string& code) { return code == "en" || code.rfind("en_", 0) == 0; }

}  // namespace

const char* Tr(const char* text) {
    // In a gettext catalogue the empty msgid holds the header, so looking up an empty text could
    // put that header on the screen.
    if (!g_current || !text || !*text) return text;
    const std::string* t = g_current->Find(text);
    return t ? t->c_str() : text;
}

const char* TrC(const char* context, const char* text) {
    if (!g_current || !text || !*text) return text;
    // gettext joins context and text with the byte 4 in its keys. When the joined key is not
    // found, the text alone is returned, without its context.
    const std::string* t = g_current->Find(std::string(context) + '\x04' + text);
    return t ? t->c_str() : text;
}

const char* TrN(const char* singular, const char* plural, long long n) {
    const auto count = static_cast<unsigned long>(n < 0 ? -n : n);
    if (g_current) {
        if (const std::string* t = g_current->FindPlural(singular, count)) return t->c_str();
    }
    // Also reached when a catalogue is in use but lacks the message. English takes the plural for
    // 0.
    return count == 1 ? singular : plural;
}

namespace Engine::Language {

const std::vector<Choice>& Choices() {
    static const std::vector<Choice> choices = {
        {"", N_("System")}, {"en", "English"}, {"de", "Deutsch"},
        {"fr", "Français"}, {"es", "Español"}, {"pt_BR", "Português (Brasil)"},
    };
    return choices;
}

// For LANGUAGE "de_AT:fr" and LANG "pt_BR.UTF-8" the result is de_AT, de, fr, pt_BR, pt.
std::vector<std::string> FromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto value = [&](const char* name) -> std::string {
        const char* v = getenv(name);
        // Unset and empty read alike, so an empty LC_ALL lets LC_MESSAGES decide.
        return v ? std::string(v) : std::string();
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    std::vector<std::string> wanted;
    // As gettext: a plain C locale means the program's own texts, whatever LANGUAGE says;
    // C.UTF-8 only sets the character set and leaves LANGUAGE to choose.
    if (locale == "C" || locale == "POSIX") return wanted;
    // Cleared so that "C" is not added below as if it were a language.
    if (locale.rfind("C.", 0) == 0) locale.clear();
    std::vector<std::string> names;
    const std::string list = value("LANGUAGE");
    // An empty list makes one round that adds nothing. The end > at test drops empty entries, as
    // in "de::fr".
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(':', at);
        if (end == std::string::npos) end = list.size();
        if (end > at) names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    if (!locale.empty()) names.push_back(locale);
    for (const std::string& name : names) {
        std::vector<std::string> forms;
        AddLocale(name, forms);
        for (const std::string& f : forms) {
            // What follows English is less wanted than English, so "fr:en:de" gives only fr.
            if (IsEnglish(f)) return wanted;
            wanted.push_back(f);
        }
    }
    return wanted;
}

std::filesystem::path FindLocaleDir(const std::filesystem::path& assetsRoot, const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Taken as it is, without checking that the folder exists; the guesses below are tried only
    // when the variable is unset or empty.
    if (const char* env = std::getenv("QUILLFEN_LOCALEDIR"); env && *env) return fs::path(env);
    std::vector<fs::path> candidates;
    const fs::path dir = Engine::Assets::ExecutableDir(argv0);
    if (!dir.empty()) {
        candidates.push_back(dir / "locale");
        candidates.push_back(dir.parent_path() / "share" / "locale");
    }
    if (!assetsRoot.empty()) {
        const fs::path root = fs::absolute(assetsRoot, ec);
        // Two levels up from /usr/share/games/quillfen gives /usr/share/locale; the next candidate
        // is a locale folder beside the assets.
        candidates.push_back(root.parent_path().parent_path() / "locale");
        candidates.push_back(root.parent_path() / "locale");
    }
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    return {};
}

std::string Use(const std::filesystem::path& localeDir, const std::vector<std::string>& wanted) {
    for (const std::string& code : wanted) {
        if (code.empty() || IsEnglish(code)) break;
        // The code becomes a folder name in the path below, so one holding a separator or ".." is
        // passed over.
        if (code.find('/') != std::string::npos || code.find("..") != std::string::npos) continue;
        if (localeDir.empty()) break;
        const std::filesystem::path file = localeDir / code / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        auto& loaded = Loaded();
        // Keyed by the full path, so the same language under another folder is a separate entry. A
        // failed read is not remembered and is tried again next time.
        auto it = loaded.find(file.string());
        if (it == loaded.end()) {
            auto catalogue = Engine::MessageCatalogue::FromFile(file);
            if (!catalogue) continue;  // not shipped: the next one wanted
            it = loaded.emplace(file.string(), std::make_unique<Engine::MessageCatalogue>(std::move(*catalogue))).first;
        }
        g_current = it->second.get();
        g_currentName = code;
        return code;
    }
    g_current = nullptr;
    g_currentName.clear();
    return {};
}

void SetLocaleDir(const std::filesystem::path& localeDir) { LocaleDirectory() = localeDir; }

const std::filesystem::path& LocaleDir() { return LocaleDirectory(); }

std::string UsePreferred(const std::string& stored) {
    // A stored choice is the only one wanted: if its catalogue cannot be read the result is
    // English, not the system's language.
    if (!stored.empty()) return Use(LocaleDir(), {stored});
    return Use(LocaleDir(), FromEnvironment([](const char* name) { return std::getenv(name); }));
}

const std::string& Current() { return g_currentName; }

}  // namespace Engine::Language

}  // namespace Quillfen
