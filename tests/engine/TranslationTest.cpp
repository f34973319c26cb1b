// The player's language: which catalogue the environment asks for, the .mo reader with
// its plural forms, and the texts Tr and TrN give.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/i18n/MessageCatalogue.h"
#include "engine/i18n/Translate.h"

using namespace Quillfen;
using namespace Quillfen::Engine;

namespace {

// A file that cannot be opened gives an empty string, so callers check for that before using the
// bytes.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kLocale = QUILLFEN_TEST_LOCALE;

}  // namespace

TEST(Language, TheEnvironmentAsksInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> wanted;
    };
    // Each locale gives its full name and then the bare language, without encoding or modifier:
    // de_DE.UTF-8 becomes de_DE, de. LC_ALL wins over LC_MESSAGES, and that over LANG. Note that
    // C.UTF-8 leaves LANGUAGE in force, while plain C or POSIX empties the list.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "pt_BR.UTF-8@latin"}}, {"pt_BR", "pt"}},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, {"es_ES", "es"}},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "de_AT"}}, {"de_AT", "de"}},
        // LANGUAGE comes first, as a list, and the locale after it.
        {{{"LANGUAGE", "fr:es"}, {"LANG", "de_DE.UTF-8"}}, {"fr", "es", "de_DE", "de"}},
        {{{"LANGUAGE", "pt_BR"}}, {"pt_BR", "pt"}},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, {"de"}},
        // English is built in: it ends the list; a C locale means English outright.
        {{{"LANGUAGE", "en_GB:de"}, {"LANG", "fr_FR.UTF-8"}}, {}},
        {{{"LANG", "en_US.UTF-8"}}, {}},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, {}},
        {{{"LANGUAGE", "de"}, {"LANG", "POSIX"}}, {}},
        {{{"LANGUAGE", "::"}, {"LANG", ""}}, {}},
    };
    for (const Case& c : cases) {
        // The lookup is passed in, so the real environment is neither read nor changed. A null
        // pointer stands for an unset variable; the other pointers lead into c.env, which outlives
        // the call.
        const auto got = Language::FromEnvironment([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        std::string env;
        for (const auto& [k, v] : c.env) env += k + "=" + v + " ";
        EXPECT_EQ(got, c.wanted) << env;
    }
}

TEST(MessageCatalogue, PluralExpressionsAreEvaluatedAsC) {
    struct Case {
        const char* expression;
        unsigned long n;
        std::optional<unsigned long> index;
    };
    // 22 ends in 2 and 22 % 100 is at least 20, so it takes form 1. 12 also ends in 2, but 12
    // falls between 10 and 19, so it takes form 2. 111 ends in 1, but 111 % 100 is 11, so it takes
    // form 2 as well.
    const char* slavic = "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    // The last five cases have no value: a division by zero, three incomplete expressions and a
    // variable other than n must all give nullopt rather than some index.
    const std::vector<Case> cases = {
        {"(n != 1)", 1, 0},
        {"(n != 1)", 0, 1},
        {"n > 1", 0, 0},
        {"n > 1", 2, 1},
        {"0", 7, 0},
        {slavic, 1, 0},
        {slavic, 22, 1},
        {slavic, 12, 2},
        {slavic, 111, 2},
        {"!(n <= 1)", 3, 1},
        {"n >= 2 || n == 0", 0, 1},
        {"n / 0", 1, std::nullopt},
        {"n +", 1, std::nullopt},
        {"(n", 1, std::nullopt},
        {"n ? 1", 1, std::nullopt},
        {"m", 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(EvaluatePlural(c.expression, c.n), c.index) << c.expression << " n=" << c.n;
}

TEST(MessageCatalogue, ReadsWhatMsgfmtWritesAndRefusesDamagedFiles) {
    const std::string bytes = ReadBytes(kLocale + "/de/LC_MESSAGES/quillfen.mo");
    ASSERT_FALSE(bytes.empty());
    const auto de = MessageCatalogue::FromBytes(bytes);
    ASSERT_TRUE(de);
    EXPECT_GT(de->size(), 100u);
    // Find gives a null pointer for an unknown text, so this is asserted before the pointer is
    // followed below.
    ASSERT_TRUE(de->Find("Play"));
    EXPECT_EQ(*de->Find("Play"), "Spielen");
    EXPECT_EQ(de->Find("No such text"), nullptr);
    EXPECT_EQ(*de->FindPlural("Coin", 1), "Münze");
    EXPECT_EQ(*de->FindPlural("Coin", 0), "Münzen");
    // French counts 0 as one; German does not.
    const auto fr = MessageCatalogue::FromFile(kLocale + "/fr/LC_MESSAGES/quillfen.mo");
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->PluralIndex(0), 0u);
    EXPECT_EQ(de->PluralIndex(0), 1u);

    EXPECT_FALSE(MessageCatalogue::FromBytes(bytes.substr(0, bytes.size() / 2)));
    // 20 bytes are fewer than the 28 of a .mo header, so the reader has to check the length before
    // it reads the header's fields.
    EXPECT_FALSE(MessageCatalogue::FromBytes(bytes.substr(0, 20)));
    std::string wrongMagic = bytes;
    wrongMagic[0] = 'x';
    EXPECT_FALSE(MessageCatalogue::FromBytes(wrongMagic));
    std::string farOffset = bytes;
    // The offset fills bytes 16 to 19. Setting both its first and its last byte makes it huge in
    // either byte order.
    farOffset[16] = '\x7f';  // the translations' table far beyond the end
    farOffset[19] = '\x7f';
    EXPECT_FALSE(MessageCatalogue::FromBytes(farOffset));
    EXPECT_FALSE(MessageCatalogue::FromFile(kLocale + "/none/LC_MESSAGES/quillfen.mo"));
}

// Use sets the language for the whole process, and Tr, TrN and TrC read it, so each check depends
// on the last call to Use above it. The test ends with English in force, which keeps its choice
// from reaching later tests.
TEST(Language, TheFirstShippedCatalogueWantedIsUsedAndEnglishIsTheCode) {
    EXPECT_EQ(Language::Use(kLocale, {"de_CH", "de"}), "de");
    EXPECT_STREQ(Tr("Play"), "Spielen");
    EXPECT_STREQ(TrN("Coin", "Coins", 1), "Münze");
    EXPECT_STREQ(TrN("Coin", "Coins", -3), "Münzen");
    EXPECT_STREQ(Tr("Not in the catalogue"), "Not in the catalogue");
    // The context takes part in the lookup: the comma has a German text under this context and
    // none without it, so the plain Tr below returns its argument.
    EXPECT_STREQ(TrC("thousands separator", ","), ".");
    EXPECT_STREQ(Tr(","), ",") << "a context is part of the message";
    EXPECT_EQ(Language::Use(kLocale, {"pt_BR", "pt"}), "pt_BR");
    EXPECT_STREQ(Tr("Play"), "Jogar");
    // A language the game does not ship passes on to the next; English stops the search.
    EXPECT_EQ(Language::Use(kLocale, {"ja", "fr"}), "fr");
    // English needs no catalogue and is reported as an empty name, so French is not reached
    // although it is shipped.
    EXPECT_EQ(Language::Use(kLocale, {"en", "fr"}), "");
    EXPECT_STREQ(Tr("Play"), "Play");
    EXPECT_STREQ(TrN("Coin", "Coins", 1), "Coin");
    EXPECT_STREQ(TrN("Coin", "Coins", 0), "Coins");
    EXPECT_STREQ(TrC("thousands separator", ","), ",");
    // A name with a slash in it would change the folder looked in, so it selects nothing.
    EXPECT_EQ(Language::Use(kLocale, {"../de", "x/y"}), "");
    EXPECT_EQ(Language::Use("", {"de"}), "");
    EXPECT_EQ(Language::Current(), "");
}
