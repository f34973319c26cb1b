#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillfen::Engine {

// The translations of one language, read from a compiled gettext catalogue (.mo). The file
// is read by this small reader rather than through libc's gettext: libc translates only
// when setlocale succeeded for the language, which fails for a locale the system has not
// generated, and setlocale would also change how numbers are printed and read everywhere.
// A missing or damaged file gives an empty catalogue: every text stays as it is.
class MessageCatalogue {
public:
    MessageCatalogue() = default;
    // Reads a .mo file's bytes; nullopt if they are not a well-formed catalogue.
    static std::optional<MessageCatalogue> FromBytes(std::string_view bytes);
    static std::optional<MessageCatalogue> FromFile(const std::filesystem::path& path);

    // The translation of msgid, or null when there is none.
    const std::string* Find(std::string_view msgid) const;
    // The plural form for n of the message whose singular is msgid; null when untranslated.
    const std::string* FindPlural(std::string_view msgid, unsigned long n) const;
    // Which plural form n takes under the catalogue's Plural-Forms (n != 1 without one).
    size_t PluralIndex(unsigned long n) const;

    size_t size() const { return messages_.size(); }

private:
    // Each message's forms: one for a plain message, nplurals for a plural one.
    std::unordered_map<std::string, std::vector<std::string>> messages_;
    std::string plural_ = "n != 1";
    size_t nplurals_ = 2;
};

// Evaluates a Plural-Forms expression (C syntax: n, numbers, ! * / % + - < > <= >= == !=
// && || ?: and parentheses) for n; nullopt for an expression it cannot read.
std::optional<unsigned long> EvaluatePlural(std::string_view expression, unsigned long n);

}  // namespace Quillfen::Engine
