/*
 * Reads compiled gettext catalogues and looks up translations, with plural forms chosen by the
 * catalogue's own rule. FromFile loads the bytes, and FromBytes checks them and fills a map from
 * message to forms; the entry with an empty key supplies the plural rule. FindPlural has
 * PluralIndex evaluate that rule anew on each call. The pointers returned by lookups point into
 * the catalogue, so they must not outlive it.
 */
#include "engine/i18n/MessageCatalogue.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Quillfen::Engine {

namespace {

constexpr uint32_t kMagic = 0x950412de;
// The magic number as it reads when the file has the opposite byte order from the host; each later
// word then goes through Swap.
constexpr uint32_t kMagicSwapped = 0xde120495;

uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24); }

// A recursive-descent reader of the plural expression; any error makes the result empty.
class PluralParser {
public:
    PluralParser(std::string_view text, unsigned long n) : s_(text), n_(n) {}

    std::optional<unsigned long> Run() {
        const unsigned long v = Ternary();
        Skip();
        // Text left over after a complete expression is an error too, so "n 1" gives no result.
        if (failed_ || pos_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    void Skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Moves pos_ past the token only on a match, so callers can try one token after another at the
    // same place.
    bool Eat(std::string_view token) {
        Skip();
        if (s_.substr(pos_, token.size()) != token) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=", nor "=" alone.
        if (token.size() == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!"))
            return false;
        pos_ += token.size();
        return true;
    }
    // Entry to the grammar: each level calls the next tighter one for its operands. Both branches
    // are evaluated, so a division by zero fails even in the one not chosen. Recursion on the
    // right lets conditions chain: "n==1 ? 0 : n==2 ? 1 : 2" gives 1 for n = 2.
    unsigned long Ternary() {
        const unsigned long c = Or();
        if (!Eat("?")) return c;
        const unsigned long a = Ternary();
        if (!Eat(":")) failed_ = true;
        const unsigned long b = Ternary();
        return c ? a : b;
    }
    unsigned long Or() {
        unsigned long v = And();
        while (Eat("||")) {
            // Read into a variable first: with the call inside the ||, a true v would skip it and
            // leave the operand's text unread.
            const unsigned long r = And();
            v = (v || r) ? 1 : 0;
        }
        return v;
    }
    unsigned long And() {
        unsigned long v = Equality();
        while (Eat("&&")) {
            const unsigned long r = Equality();
            v = (v && r) ? 1 : 0;
        }
        return v;
    }
    unsigned long Equality() {
        unsigned long v = Relation();
        for (;;) {
            if (Eat("=="))
                v = v == Relation() ? 1 : 0;
            else if (Eat("!="))
                v = v != Relation() ? 1 : 0;
            else
                return v;
        }
    }
    unsigned long Relation() {
        unsigned long v = Additive();
        for (;;) {
            if (Eat("<="))
                v = v <= Additive() ? 1 : 0;
            else if (Eat(">="))
                v = v >= Additive() ? 1 : 0;
            else if (Eat("<"))
                v = v < Additive() ? 1 : 0;
            else if (Eat(">"))
                v = v > Additive() ? 1 : 0;
            else
                return v;
        }
    }
    // Arithmetic is unsigned and wraps: for n = 1, n - 2 is a huge number, so "n-2 < 5" is false.
    unsigned long Additive() {
        unsigned long v = Multiplicative();
        for (;;) {
            if (Eat("+"))
                v += Multiplicative();
            else if (Eat("-"))
                v -= Multiplicative();
            else
                return v;
        }
    }
    unsigned long Multiplicative() {
        unsigned long v = Unary();
        for (;;) {
            if (Eat("*")) {
                v *= Unary();
            } else if (Eat("/") || Eat("%")) {
                // Eat has just passed the operator, so the character before pos_ tells which one
                // it was.
                const bool modulo = s_[pos_ - 1] == '%';
                const unsigned long r = Unary();
                // Division by zero is undefined in C++, so it fails the expression instead.
                if (r == 0) {
                    failed_ = true;
                    return 0;
                }
                v = modulo ? v % r : v / r;
            } else {
                return v;
            }
        }
    }
    unsigned long Unary() {
        // Recursion lets "!" repeat and bind tighter than any two-sided operator: "!n == 0" reads
        // as "(!n) == 0".
        if (Eat("!")) return Unary() ? 0 : 1;
        Skip();
        if (Eat("(")) {
            const unsigned long v = Ternary();
            if (!Eat(")")) failed_ = true;
            return v;
        }
        if (pos_ < s_.size() && s_[pos_] == 'n') {
            ++pos_;
            return n_;
        }
        if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            unsigned long v = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])))
                v = v * 10 + static_cast<unsigned long>(s_[pos_++] - '0');
            return v;
        }
        // Reached at the end of the text or at a character that cannot begin an operand.
        failed_ = true;
        return 0;
    }

    std::string_view s_;
    unsigned long n_;
    size_t pos_ = 0;
    // Once set it stays set: parsing goes on with placeholder values, and Run throws the result
    // away.
    bool failed_ = false;
};

// The value of a header field ("Plural-Forms: nplurals=2; plural=n != 1;").
std::string HeaderField(const std::string& header, std::string_view name) {
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find('\n', at);
        if (end == std::string::npos) end = header.size();
        const std::string_view line(header.data() + at, end - at);
        // Requiring the colon keeps a longer field name with the same beginning from matching. The
        // value keeps its leading space.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return std::string(line.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

}  // namespace

std::optional<unsigned long> EvaluatePlural(std::string_view expression, unsigned long n) {
    return PluralParser(expression, n).Run();
}

std::optional<MessageCatalogue> MessageCatalogue::FromBytes(std::string_view bytes) {
    if (bytes.size() < 28) return std::nullopt;
    auto word = [&](size_t offset, bool swap) -> std::optional<uint32_t> {
        // Subtracting from the size, after checking that offset is not past it, cannot overflow as
        // offset + 4 could.
        if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + offset, 4);
        return swap ? Swap(v) : v;
    };
    // The size test above guarantees this word, so the optional is read unchecked.
    const uint32_t magic = *word(0, false);
    if (magic != kMagic && magic != kMagicSwapped) return std::nullopt;
    const bool swap = magic == kMagicSwapped;
    const auto revision = word(4, swap), count = word(8, swap), originals = word(12, swap),
               translations = word(16, swap);
    // The upper half of the revision is its major number; 0 and 1 are accepted whatever the minor.
    if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations) return std::nullopt;
    auto string = [&](uint32_t table, uint32_t i) -> std::optional<std::string_view> {
        // Table entries take eight bytes, length then offset: entry 3 of a table at 28 starts at
        // 52.
        const size_t entry = static_cast<size_t>(table) + static_cast<size_t>(i) * 8;
        const auto length = word(entry, swap), offset = word(entry + 4, swap);
        // Using <= demands one more byte than the length, for the closing NUL that the length
        // leaves out. In 100 bytes at offset 90, length 9 passes and 10 does not.
        if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset <= *length) return std::nullopt;
        return bytes.substr(*offset, *length);
    };
    MessageCatalogue catalogue;
    for (uint32_t i = 0; i < *count; ++i) {
        const auto original = string(*originals, i), translation = string(*translations, i);
        // One bad entry rejects the whole catalogue, so no partly read one is returned.
        if (!original || !translation) return std::nullopt;
        if (original->empty()) {
            const std::string header(*translation);
            const std::string forms = HeaderField(header, "Plural-Forms");
            const size_t np = forms.find("nplurals="), pl = forms.find("plural=", np == std::string::npos ? 0 : np + 9);
            if (np != std::string::npos && pl != std::string::npos) {
                const unsigned long nplurals = std::strtoul(forms.c_str() + np + 9, nullptr, 10);
                std::string expression = forms.substr(pl + 7);
                if (const size_t semi = expression.find(';'); semi != std::string::npos) expression.resize(semi);
                // The trial with n = 1 weeds out rules that do not parse, and a refused rule
                // leaves the catalogue's initial one in place. Passing is no promise for other
                // counts: "1 / n" works here but fails for 0, which PluralIndex handles.
                if (nplurals >= 1 && nplurals <= 16 && EvaluatePlural(expression, 1)) {
                    catalogue.nplurals_ = nplurals;
                    catalogue.plural_ = expression;
                }
            }
            continue;
        }
        // A plural message's key is "singular\0plural"; its translation "form0\0form1...".
        // A message with a context ("context\4msgid") is kept under that whole key.
        std::string_view key = *original;
        // Only the singular is kept as the key, so lookups pass that alone.
        if (const size_t nul = key.find('\0'); nul != std::string_view::npos) key = key.substr(0, nul);
        std::vector<std::string> forms;
        std::string_view rest = *translation;
        // Runs at least once, so a translation without a NUL gives one form, and "a\0b" gives two.
        for (;;) {
            const size_t nul = rest.find('\0');
            forms.emplace_back(rest.substr(0, nul));
            if (nul == std::string_view::npos) break;
            rest = rest.substr(nul + 1);
        }
        // An empty translation means "not translated" (msgfmt leaves such entries out, but
        // a hand-made file may not).
        if (forms.empty() || forms[0].empty()) continue;
        // emplace keeps an existing entry, so the first of two equal keys wins. Key and forms are
        // copies, so the input bytes may be freed afterwards.
        catalogue.messages_.emplace(std::string(key), std::move(forms));
    }
    return catalogue;
}

std::optional<MessageCatalogue> MessageCatalogue::FromFile(const std::filesystem::path& path) {
    std::error_code ec;
    // With ec given, a missing path or a directory yields false and no exception.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    // Caps the file at 64 MiB before any of it is read into memory.
    if (ec || size > (64u << 20)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(bytes);
}

const std::string* MessageCatalogue::Find(std::string_view msgid) const {
    const auto it = messages_.find(std::string(msgid));
    return it == messages_.end() ? nullptr : &it->second.front();
}

// If the rule fails or gives an index beyond nplurals_, form 0 serves a count of 1 and form 1 the
// rest. With two forms and the rule "n != 1", a count of 5 gives 1.
size_t MessageCatalogue::PluralIndex(unsigned long n) const {
    const auto index = EvaluatePlural(plural_, n);
    if (!index || *index >= nplurals_) return n == 1 ? 0 : 1;
    return static_cast<size_t>(*index);
}

const std::string* MessageCatalogue::FindPlural(std::string_view msgid, unsigned long n) const {
    const auto it = messages_.find(std::string(msgid));
    if (it == messages_.end()) return nullptr;
    const size_t index = PluralIndex(n);
    // A message may hold fewer forms than the rule expects: index 2 with two forms gives the
    // second. back() is valid because FromBytes stores no empty list.
    return index < it->second.size() ? &it->second[index] : &it->second.back();
}

}  // namespace Quillfen::Engine
