/*
 * Turns a level into editable text and back: settings one a line, then goals, then a grid of
 * two-character piece tokens and, where needed, a second grid of layers. Both directions visit the
 * level and its goals through the records' own Fields methods, with one visitor that prints and
 * another that fills the field a line names, so keys match without a separate list. Read goes
 * through the lines once, gathering rows, and checks the grid's shape and builds the cells only
 * after the last line. Failures come back as a null level and a message that starts with the line
 * number.
 */
#include "game/tools/LevelText.h"

#include <charconv>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>
#include <vector>

#include "core/data/EnumDescription.h"
#include "core/data/JsonReader.h"
#include "game/common/board/BoardText.h"
#include "game/common/data/RecordTypes.h"

namespace Quillfen::Game::Tools::LevelText {

using namespace Common;

namespace {

// A letter's position is the colour's value in CandyType and, for striped pieces, in
// SpecialCandyType: G is 1, R is 4. PieceToken indexes by value and CellOf searches by letter, so
// reordering the letters changes the meaning of texts already written.
constexpr std::string_view kColourLetters = "BGOPRY";

template <class T>
struct IsEnumList : std::false_type {};
// Lets the settings visitors tell lists of enum values from other vectors at compile time; a
// vector of anything else stays false and is passed over.
template <class E>
struct IsEnumList<std::vector<E>> : std::bool_constant<std::is_enum_v<E>> {};
template <class T>
struct IsFlagMap : std::false_type {};
template <class E>
struct IsFlagMap<std::map<E, bool>> : std::bool_constant<std::is_enum_v<E>> {};

// ---------------------------------------------------------------- values as words

template <class T>
std::string Word(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, int>) {
        return std::to_string(value);
    } else if constexpr (std::is_enum_v<T>) {
        // A value without a name is written as its number, since an empty word would vanish when
        // the line is split again.
        const std::string_view name = Core::EnumName(value);
        return name.empty() ? std::to_string(static_cast<long long>(value)) : std::string(name);
    } else {
        return value;
    }
}

// Sets out and returns true, or leaves out as it was and puts the reason in why. A success does
// not clear why, so callers that look at the text instead of the result must start with an empty
// one.
template <class T>
bool ParseWord(std::string_view word, T& out, std::string& why) {
    if constexpr (std::is_same_v<T, bool>) {
        if (word == "true" || word == "false") {
            out = word == "true";
            return true;
        }
        why = "expected true or false, found \"" + std::string(word) + "\"";
        return false;
    } else if constexpr (std::is_same_v<T, int>) {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars stops at the first character that does not fit, so the end must be checked
        // too: "12x" parses 12 and is refused here. A number beyond the range of int is refused
        // through the error code.
        if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
            why = "expected a whole number (32-bit), found \"" + std::string(word) + "\"";
            return false;
        }
        out = value;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        if (auto value = Core::EnumFromName<T>(word)) {
            out = *value;
            return true;
        }
        const auto description = Core::DescriptionOf<T>();
        why = "\"" + std::string(word) + "\" is not a " + std::string(description.typeName) + " (" +
              description.NameList() + ")";
        return false;
    } else {
        out = std::string(word);
        return true;
    }
}

// The words are views into text, which must outlive them. Read also relies on this to work out
// where in the line a word stands.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Blanks at the end of the text leave start at the end, and this test keeps an empty word
        // from being added.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// ---------------------------------------------------------------- settings

// The keys a level text writes one a line: every field of the level but its board and goals.
bool IsSettingKey(std::string_view key) {
    // Read takes width and height from the board's rows, and tiles and goals have lines of their
    // own. Writer, reader and key list share this test, so a "width 9" line is refused as an
    // unknown setting.
    return key != "tiles" && key != "goals" && key != "width" && key != "height";
}

// Visitor for Level's Fields. The type of each field picks its form on the line, and a field of a
// type without a branch here writes nothing.
struct SettingsWriter {
    std::ostringstream& out;
    template <class T>
    void operator()(std::string_view key, T& field) {
        if (!IsSettingKey(key)) return;
        if constexpr (std::is_same_v<T, std::string>) {
            // An empty string gets no line, and on reading the field then keeps the value a new
            // Level has.
            if (!field.empty()) out << key << ' ' << field << '\n';
        } else if constexpr (IsEnumList<T>::value) {
            // The key is written even for an empty list: the reader clears the field when it meets
            // the bare key, so an emptied list does not come back as the default one.
            out << key;
            for (const auto& value : field) out << ' ' << Word(value);
            out << '\n';
        } else if constexpr (IsFlagMap<T>::value) {
            out << key;
            for (const auto& [name, on] : field) out << ' ' << Word(name) << '=' << Word(on);
            out << '\n';
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_enum_v<T>) {
            out << key << ' ' << Word(field) << '\n';
        }
    }
};

// Reads the rest of one settings line into the field named key.
struct SettingReader {
    std::string_view key;
    std::string_view rest;
    // Stays false when no field has the key or its type cannot be read from a line; Read reports
    // either as an unknown setting.
    bool found = false;
    std::string error;

    template <class T>
    void operator()(std::string_view name, T& field) {
        if (name != key || !IsSettingKey(name)) return;
        if constexpr (std::is_same_v<T, std::string> || IsEnumList<T>::value || IsFlagMap<T>::value ||
                      std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_enum_v<T>) {
            found = true;
            Read(field);
        }
    }

    template <class T>
    void Read(T& field) {
        const auto words = Words(rest);
        if constexpr (std::is_same_v<T, std::string>) {
            // Text takes the rest of the line as it stands, inner runs of blanks included, instead
            // of the split words.
            field = std::string(rest);
        } else if constexpr (IsEnumList<T>::value) {
            // The line replaces the defaults of a new level instead of adding to them. A bad word
            // leaves the list half filled, which does no harm because Read drops the whole level
            // on an error.
            field.clear();
            for (std::string_view word : words) {
                typename T::value_type value{};
                if (!ParseWord(word, value, error)) return;
                field.push_back(value);
            }
        } else if constexpr (IsFlagMap<T>::value) {
            field.clear();
            for (std::string_view word : words) {
                const size_t eq = word.find('=');
                if (eq == std::string_view::npos) {
                    error = "expected NAME=true or NAME=false, found \"" + std::string(word) + "\"";
                    return;
                }
                typename T::key_type name{};
                bool on = false;
                if (!ParseWord(word.substr(0, eq), name, error) || !ParseWord(word.substr(eq + 1), on, error)) return;
                // Assigning to the map would let the second value win silently, so a repeated name
                // is an error.
                if (field.count(name)) {
                    error = "\"" + std::string(word.substr(0, eq)) + "\" is given twice";
                    return;
                }
                field[name] = on;
            }
        } else {
            // Refuses both a bare key and extra words: "key" has none and "key 1 2" has two.
            if (words.size() != 1) {
                error = "expected one value after \"" + std::string(key) + "\"";
                return;
            }
            // The result can be ignored because a failure leaves its reason in error, which Read
            // checks after the visit.
            ParseWord(words[0], field, error);
        }
    }
};

// Visitor that ignores the values and joins the keys, for the message about an unknown setting.
struct KeyList {
    std::string text;
    template <class T>
    void operator()(std::string_view key, T&) {
        if (!IsSettingKey(key)) return;
        if (!text.empty()) text += ", ";
        text += key;
    }
};

// ---------------------------------------------------------------- goals

std::string_view ShortName(std::string_view typeName) { return typeName.substr(typeName.rfind('.') + 1); }

// Writes a goal's simple fields as key=value on the goal's own line. omit, when set, names the
// fields that may be left out.
struct GoalFieldWriter {
    std::ostringstream& out;
    bool (*omit)(std::string_view) = nullptr;
    template <class T>
    void operator()(std::string_view key, T& field) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_enum_v<T>) {
            // Both conditions must hold: a field that omit names is still written when it differs
            // from zero, false or the enum's zero value, and other fields are written even at
            // zero.
            if (omit && omit(key) && field == T{}) return;
            out << ' ' << key << '=' << Word(field);
        }
    }
};

struct GoalFieldReader {
    std::string_view key, value;
    bool found = false;
    std::string error;
    template <class T>
    void operator()(std::string_view name, T& field) {
        if (name != key) return;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_enum_v<T>) {
            found = true;
            ParseWord(value, field, error);
        }
    }
};

template <class T>
void WriteGoalFields(T& goal, std::ostringstream& out) {
    GoalFieldWriter writer{out, nullptr};
    // Only some goal types need declare OmitWhenDefault; for the others omit stays null and each
    // simple field is written. The lambda captures nothing, which lets it become a plain function
    // pointer.
    if constexpr (requires(std::string_view k) { T::OmitWhenDefault(k); })
        writer.omit = [](std::string_view k) { return T::OmitWhenDefault(k); };
    goal.Fields(writer);
}

void WriteGoal(Goal& goal, std::ostringstream& out) {
    // The callback runs with each record type as T and returns true at the one that fits, which
    // turns the goal's runtime type into a compile-time one whose Fields can be called.
    Core::AnyRecordType(DataRecordTypes{}, [&]<class T>(std::type_identity<T>) {
        if constexpr (std::is_base_of_v<Goal, T> && !std::is_abstract_v<T>) {
            // An exact type match, not a dynamic_cast, so that a goal derived from another goal
            // type is not written under its base's name.
            if (typeid(goal) != typeid(T)) return false;
            out << "goal " << ShortName(T::kTypeName);
            WriteGoalFields(static_cast<T&>(goal), out);
            out << '\n';
            return true;
        } else {
            return false;
        }
    });
}

std::string GoalNames() {
    std::string text;
    Core::AnyRecordType(DataRecordTypes{}, [&]<class T>(std::type_identity<T>) {
        if constexpr (std::is_base_of_v<Goal, T> && !std::is_abstract_v<T>) {
            if (!text.empty()) text += ", ";
            text += ShortName(T::kTypeName);
        }
        // Returning false for each type keeps the walk going to the end of the list.
        return false;
    });
    return text;
}

// words holds "goal", the kind, then field=value pairs. error must be empty on entry, because the
// check at the end takes any text in it for a failure of this goal.
std::unique_ptr<Goal> ReadGoal(const std::vector<std::string_view>& words, std::string& error) {
    if (words.size() < 2) {
        error = "expected \"goal KIND field=value ...\" (kinds: " + GoalNames() + ")";
        return nullptr;
    }
    std::unique_ptr<Goal> goal;
    // A template, so that it works on the concrete goal type and can use its Fields and its name
    // in messages. It reports only through error.
    auto fill = [&]<class T>(T& record) {
        std::set<std::string_view> seen;
        for (size_t i = 2; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            if (eq == std::string_view::npos) {
                error = "expected field=value, found \"" + std::string(words[i]) + "\"";
                return;
            }
            GoalFieldReader reader{words[i].substr(0, eq), words[i].substr(eq + 1), false, {}};
            if (!seen.insert(reader.key).second) {
                error = "\"" + std::string(reader.key) + "\" is given twice";
                return;
            }
            // Each pair makes its own pass over the fields, and the reader fills the one whose
            // name matches. Fields that the line does not name keep the values the goal was made
            // with.
            record.Fields(reader);
            if (!reader.found) {
                // A second pass gathers the field names, so the message can list what this kind of
                // goal accepts.
                Core::Detail::FieldNames names;
                record.Fields(names);
                std::string list;
                for (std::string_view n : names.names) list += (list.empty() ? "" : ", ") + std::string(n);
                error = std::string(ShortName(T::kTypeName)) + " has no field \"" + std::string(reader.key) + "\" (" +
                        (list.empty() ? std::string("it has none") : list) + ")";
                return;
            }
            if (!reader.error.empty()) {
                error = reader.error;
                return;
            }
        }
    };
    const bool known = Core::AnyRecordType(DataRecordTypes{}, [&]<class T>(std::type_identity<T>) {
        if constexpr (std::is_base_of_v<Goal, T> && !std::is_abstract_v<T>) {
            if (words[1] != ShortName(T::kTypeName)) return false;
            auto record = std::make_unique<T>();
            fill(*record);
            goal = std::move(record);
            return true;
        } else {
            return false;
        }
    });
    if (!known) {
        error = "unknown goal \"" + std::string(words[1]) + "\" (kinds: " + GoalNames() + ")";
        return nullptr;
    }
    // A known kind whose fields failed to parse has still set goal, so the half-filled record is
    // dropped here.
    if (!error.empty()) return nullptr;
    return goal;
}

// ---------------------------------------------------------------- cells

std::string PieceToken(const LevelTile* cell) {
    // A null cell and a plain LevelTile give the same token; reading it back makes a plain
    // LevelTile.
    if (!cell) return "..";
    if (dynamic_cast<const HoleTile*>(cell)) return "##";
    if (auto* link = dynamic_cast<const CandyTile*>(cell)) {
        if (link->type == CandyType::RandomCandy) return "??";
        const int colour = static_cast<int>(link->type);
        // A colour outside the six letters is written as a random piece, which also keeps the
        // index within the table.
        if (colour < 0 || colour > 5) return "??";
        // The second character carries the rotation: colour 1 gives "G-" when rotated and "G|"
        // when not.
        return std::string(1, kColourLetters[static_cast<size_t>(colour)]) + (link->rotate ? "-" : "|");
    }
    if (auto* special = dynamic_cast<const SpecialCandyTile*>(cell)) {
        // The piece each value places, as the board builds it.
        const int t = static_cast<int>(special->type);
        // Values 0 and 6 share a token, since 6 % 6 is 0: both give "Bh", which CellOf reads back
        // as RocketHorizontal. Value 4 gives "Rh".
        if (t >= 0 && t <= 6) return std::string(1, kColourLetters[static_cast<size_t>(t % 6)]) + "h";
        if (t == 7) return "Gv";
        if (t == 8) return "Ow";
        return "**";
    }
    if (auto* block = dynamic_cast<const SpecialBlockTile*>(cell)) {
        switch (block->type) {
            case SpecialBlockType::Marshmallow:
                return "MM";
            case SpecialBlockType::Chocolate:
                return "PL";
            case SpecialBlockType::Unbreakable:
                return "UB";
        }
    }
    if (auto* collectable = dynamic_cast<const CollectableTile*>(cell))
        return collectable->type == CollectableType::Cherry ? "CH" : "WM";
    return "..";
}

// The cell record of a token, or null with why set.
std::unique_ptr<LevelTile> CellOf(const std::string& token, ElementType layer, std::string& why) {
    // Every record returned goes through this helper, so none can miss its layer, and the concrete
    // type becomes the base pointer the level stores.
    auto with = [layer](auto record) {
        record->elementType = layer;
        return std::unique_ptr<LevelTile>(std::move(record));
    };
    if (token == "..") return with(std::make_unique<LevelTile>());
    if (token == "##") {
        // A hole comes only without a layer; refusing the pair here gives the author of the text a
        // line to mend.
        if (layer != ElementType::None) {
            why = "a hole cannot have a layer";
            return nullptr;
        }
        return with(std::make_unique<HoleTile>());
    }
    if (token == "??") return with(std::make_unique<CandyTile>(CandyType::RandomCandy));
    if (token == "**") return with(std::make_unique<SpecialCandyTile>(SpecialCandyType::ColorBomb));
    if (token == "PL") return with(std::make_unique<SpecialBlockTile>(SpecialBlockType::Chocolate));
    if (token == "MM") return with(std::make_unique<SpecialBlockTile>(SpecialBlockType::Marshmallow));
    if (token == "UB") return with(std::make_unique<SpecialBlockTile>(SpecialBlockType::Unbreakable));
    if (token == "CH") return with(std::make_unique<CollectableTile>(CollectableType::Cherry));
    if (token == "WM") return with(std::make_unique<CollectableTile>(CollectableType::Watermelon));
    // The length test comes first, so token[1] below exists, and "G" or "G|x" ends up as an
    // unknown cell.
    const size_t colour = token.size() == 2 ? kColourLetters.find(token[0]) : std::string_view::npos;
    if (colour == std::string_view::npos) {
        why = "unknown cell \"" + token.substr(0, 20) + "\"";
        return nullptr;
    }
    switch (token[1]) {
        case '|':
        case '-':
            // The letter's index is the enum value itself, the inverse of PieceToken: "G-" gives
            // colour 1, rotated.
            return with(std::make_unique<CandyTile>(static_cast<CandyType>(colour), token[1] == '-'));
        case 'h':  // blue's is the one named for it; every XCandyWrapped places a striped X too
            return with(std::make_unique<SpecialCandyTile>(colour == 0 ? SpecialCandyType::RocketHorizontal
                                                                       : static_cast<SpecialCandyType>(colour)));
        case 'v':
            // Green is the one colour with a vertical striped value, so other letters get a
            // message of their own instead of "unknown cell".
            if (token[0] == 'G') return with(std::make_unique<SpecialCandyTile>(SpecialCandyType::RocketVertical));
            why = "a level places only a green striped link clearing its column (Gv), not \"" + token + "\"";
            return nullptr;
        case 'w':
            if (token[0] == 'O') return with(std::make_unique<SpecialCandyTile>(SpecialCandyType::WrappedCandy));
            why = "a level places only an orange wrapped link (Ow), not \"" + token + "\"";
            return nullptr;
        case '+':
            why = "a level cannot place a double link (\"" + token + "\")";
            return nullptr;
        default:
            why = "unknown cell \"" + token + "\"";
            return nullptr;
    }
}

std::string StripComment(std::string_view line) {
    std::string kept = Common::BoardText::StripComment(std::string(line));
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\r')) kept.pop_back();
    // Trailing blanks and the carriage return are gone by now, so texts with Windows line ends
    // read the same and a string setting ends at its last visible character.
    return kept;
}

}  // namespace

// The level is not const because the visitors compare the exact field type: with const fields T
// would be const too, and the tests for string, bool and int would fail.
std::string Write(Level& level) {
    std::ostringstream out;
    out << "# Level " << level.id
        << " of Quillfen Links as text; `quillfen level from-text FILE` writes its level file.\n";
    SettingsWriter settings{out};
    level.Fields(settings);
    for (auto& goal : level.goals)
        if (goal) WriteGoal(*goal, out);
    out << "\nboard\n";
    const int w = level.width, h = level.height;
    bool anyLayer = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cells are stored row by row: on a board 9 wide, x 2 and y 1 is index 11. A tile list
            // shorter than the board is written out with empty cells.
            const size_t i = static_cast<size_t>(x + y * w);
            const LevelTile* cell = i < level.tiles.size() ? level.tiles[i].get() : nullptr;
            out << (x ? " " : "") << PieceToken(cell);
            if (cell && cell->elementType != ElementType::None) anyLayer = true;
        }
        out << '\n';
    }
    // Without layers the second grid is left out, and Read takes its absence as no layer on any
    // cell.
    if (anyLayer) {
        // This empty line is what tells Read that the board's rows have ended and the layers
        // begin.
        out << '\n';
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(x + y * w);
                const LevelTile* cell = i < level.tiles.size() ? level.tiles[i].get() : nullptr;
                out << (x ? " " : "") << Common::BoardText::LayerToken(cell ? cell->elementType : ElementType::None);
            }
            out << '\n';
        }
    }
    return out.str();
}

std::unique_ptr<Level> Read(std::string_view text, std::string& error) {
    auto level = std::make_unique<Level>();
    std::set<std::string> seen;
    std::vector<std::vector<std::string>> pieceRows, layerRows;
    // The line each row came from, kept in step with the rows, so that the checks after the loop
    // can still name the right line.
    std::vector<int> pieceLines, layerLines;
    // The part only moves forward, so settings and goals must stand before "board": after it each
    // line that is not empty counts as a row.
    enum class Part { Settings, Pieces, Layers } part = Part::Settings;
    bool boardSeen = false;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& why) {
        // why may be error itself, as with a failed goal; the new text is built in full before it
        // is assigned, so that works.
        error = "line " + std::to_string(line) + ": " + why;
        return nullptr;
    };
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines count too, which keeps the numbers equal to those an editor
        // shows.
        ++lineNo;
        const std::string line = StripComment(raw);
        const auto words = Words(line);
        if (part == Part::Settings) {
            if (words.empty()) continue;
            if (words[0] == "board") {
                if (words.size() != 1) return fail(lineNo, "\"board\" stands alone on its line");
                part = Part::Pieces;
                boardSeen = true;
                continue;
            }
            if (words[0] == "goal") {
                auto goal = ReadGoal(words, error);
                if (!goal) return fail(lineNo, error);
                level->goals.push_back(std::move(goal));
                continue;
            }
            const std::string key(words[0]);
            // words[0] points into line, so the difference is the key's offset. In "  name Two
            // words" it is 2, plus 4 for the key, and after trimming rest is "Two words".
            const size_t restAt = static_cast<size_t>(words[0].data() - line.data()) + words[0].size();
            std::string_view rest = std::string_view(line).substr(restAt);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            SettingReader reader{words[0], rest, false, {}};
            level->Fields(reader);
            if (!reader.found) {
                KeyList keys;
                level->Fields(keys);
                return fail(lineNo, "unknown setting \"" + key.substr(0, 40) + "\" (settings: " + keys.text +
                                        ", goal; then board)");
            }
            if (!reader.error.empty()) return fail(lineNo, reader.error);
            // Checked after the visit, so only keys that exist get here. Goals do not pass through
            // this test and may repeat.
            if (!seen.insert(key).second) return fail(lineNo, "\"" + key + "\" is given twice");
            continue;
        }
        if (words.empty()) {
            // Empty lines between "board" and its first row are skipped; the first one after a row
            // starts the layers, and later ones change nothing. A gap in the middle of the board
            // therefore turns the rows below it into layer rows.
            if (part == Part::Pieces && !pieceRows.empty()) part = Part::Layers;
            continue;
        }
        std::vector<std::string> row(words.begin(), words.end());
        if (part == Part::Pieces) {
            pieceRows.push_back(std::move(row));
            pieceLines.push_back(lineNo);
        } else {
            layerRows.push_back(std::move(row));
            layerLines.push_back(lineNo);
        }
    }
    if (!boardSeen || pieceRows.empty()) return fail(lineNo, "no board: a line \"board\" and its rows come last");
    // The first row sets the width for all others, pieces and layers alike; the check above
    // ensures there is one.
    const size_t width = pieceRows.front().size();
    for (size_t r = 0; r < pieceRows.size(); ++r)
        if (pieceRows[r].size() != width)
            return fail(pieceLines[r],
                        "expected " + std::to_string(width) + " cells, found " + std::to_string(pieceRows[r].size()));
    if (!layerRows.empty() && layerRows.size() != pieceRows.size())
        return fail(layerLines.back(), std::to_string(layerRows.size()) + " layer rows for " +
                                           std::to_string(pieceRows.size()) + " board rows");
    for (size_t r = 0; r < layerRows.size(); ++r) {
        if (layerRows[r].size() != width)
            return fail(layerLines[r],
                        "expected " + std::to_string(width) + " layers, found " + std::to_string(layerRows[r].size()));
    }
    // These tokens must agree with those BoardText::LayerToken writes, or a written level would
    // not read back.
    static const std::map<std::string, ElementType> kLayers{{"..", ElementType::None},
                                                            {"HO", ElementType::Honey},
                                                            {"IC", ElementType::Ice},
                                                            {"S1", ElementType::Syrup1},
                                                            {"S2", ElementType::Syrup2}};
    level->width = static_cast<int>(width);
    level->height = static_cast<int>(pieceRows.size());
    // Rows and columns are taken in the order Write uses, so each push lands at index c + r *
    // width. The shape checks above keep both grids' indices in range.
    for (size_t r = 0; r < pieceRows.size(); ++r) {
        for (size_t c = 0; c < width; ++c) {
            ElementType layer = ElementType::None;
            if (!layerRows.empty()) {
                auto it = kLayers.find(layerRows[r][c]);
                if (it == kLayers.end())
                    return fail(layerLines[r],
                                "unknown layer \"" + layerRows[r][c].substr(0, 20) + "\" (.. HO IC S1 S2)");
                layer = it->second;
            }
            std::string why;
            auto cell = CellOf(pieceRows[r][c], layer, why);
            if (!cell) return fail(pieceLines[r], why);
            level->tiles.push_back(std::move(cell));
        }
    }
    return level;
}

}  // namespace Quillfen::Game::Tools::LevelText
