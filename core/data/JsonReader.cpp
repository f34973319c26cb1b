/*
 * Parses JSON text with nlohmann and turns its values into C++ scalars and enumeration numbers,
 * noting what is wrong instead of throwing it at the caller. path_ holds the JSON pointer of the
 * value being read: PathScope extends it on the way down, and Problem stamps it on each entry of
 * problems_. Repeated keys need a separate scan of the raw text, because the parsed tree keeps one
 * value per key. Unknown keys go to a list of their own, unknownKeys_.
 */
#include "core/data/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>

namespace Quillfen::Core {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kShownTextLength = 80;
// Data files nest a few arrays and objects deep; a text nested far deeper is not one, and
// parsing it whole would cost memory and time out of all measure.
constexpr int kMaxDepth = 64;

// Thrown out of the parser callback to stop at once. It is not a Json::exception, so Parse can
// catch it apart and give its own message.
struct TooDeep {};
constexpr std::size_t kParseMessageLength = 300;

// Escapes the two characters that have a meaning in a JSON pointer: the key "a/b~c" is appended as
// "/a~1b~0c".
void AppendPointerToken(std::string& path, std::string_view token) {
    path += '/';
    for (char c : token) {
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path += c;
        }
    }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a byte of a UTF-8
        // name can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Cuts at a character boundary so that a UTF-8 sequence is never split.
std::string Cut(std::string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    // Leaves room for the dots, so the result is never longer than length, which must be at least
    // 3 or the subtraction wraps. 100 ASCII characters cut to 80 keep 77 and the dots.
    std::size_t end = length - 3;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// Edits (insert, delete, replace) between two short names.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the usual distance table is enough: after round i, row[j] is the distance between
    // the first i characters of a and the first j of b. Letter case costs nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs the previous row's value
            // as its diagonal.
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Walks a text as it parses and notes every key an object repeats.
class DuplicateKeyScan final : public nlohmann::json_sax<Json> {
public:
    std::vector<DataProblem> found;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        // path_ may still end in the previous member's value, so it is cut back to the object
        // itself first.
        path_.resize(frame.length);
        key_ = name;
        // Reports each repeat after the first, so a key written three times gives two problems.
        if (!frame.keys.insert(name).second) {
            std::string at = path_;
            AppendPointerToken(at, name);
            found.push_back({std::move(at), "the key is repeated; only the last one counts"});
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open object or array. length is the size of path_ at the container itself, index the
    // number of the next array element, and keys the names an object has shown so far.
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::size_t index = 0;
        std::size_t length = 0;
    };
    // path_ becomes the path of the value that begins here.
    void Begin() {
        // The outermost value has no container; its path stays empty, which is the pointer to the
        // whole text.
        if (frames_.empty()) return;
        Frame& frame = frames_.back();
        path_.resize(frame.length);
        if (frame.object) {
            AppendPointerToken(path_, key_);
        } else {
            path_ += '/';
            // In {"tiles": [5, {"a": 1, "a": 2}]} the 5 takes index 0 and the object index 1, so
            // the repeated key is reported at "/tiles/1/a".
            path_ += std::to_string(frame.index++);
        }
    }
    bool Value() {
        Begin();
        return true;
    }
    bool Open(bool object) {
        Begin();
        // Begin must run first, so that path_ already names this container when its length is
        // stored.
        frames_.push_back({object, {}, 0, path_.size()});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    std::vector<Frame> frames_;
    std::string path_;
    std::string key_;
};

}  // namespace

std::vector<DataProblem> JsonReader::DuplicateKeys(std::string_view text) {
    DuplicateKeyScan scan;
    // Comments are skipped just as Parse skips them, or a commented file would fail here and hide
    // its repeated keys. A text that does not parse gives an empty list; Parse is what reports the
    // syntax error.
    if (!Json::sax_parse(text.begin(), text.end(), &scan, nlohmann::json::input_format_t::json, true, true)) return {};
    return std::move(scan.found);
}

void JsonReader::NoteUnknownKeys(const Json& object, const std::vector<std::string_view>& fields) {
    for (const auto& [key, value] : object.items()) {
        // Keys that begin with '$' are never reported as unknown.
        if (key.starts_with('$') || std::find(fields.begin(), fields.end(), key) != fields.end()) continue;
        std::string hint;
        std::size_t best = 3;  // suggest only a near miss
        // A distance of 1 or 2 earns a hint, and the first field wins a tie: "widht" is 2 away
        // from "width". Keys over 64 bytes skip the search, whose cost grows with their length.
        for (std::string_view field : key.size() > 64 ? std::vector<std::string_view>{} : fields) {
            const std::size_t distance = EditDistance(key, field);
            if (distance < best) {
                best = distance;
                hint = fmt::format(" (did you mean \"{}\"?)", field);
            }
        }
        std::string at = path_;
        AppendPointerToken(at, key);
        unknownKeys_->push_back({std::move(at), fmt::format("unknown key \"{}\" is ignored{}", Shorten(key), hint)});
    }
}

// Stores the path's length before the token is added, so the member initializer has to run ahead
// of the append.
JsonReader::PathScope::PathScope(JsonReader& reader, std::string_view token)
    : reader_(reader), length_(reader.path_.size()) {
    AppendPointerToken(reader_.path_, token);
}

JsonReader::PathScope::PathScope(JsonReader& reader, std::size_t index)
    : reader_(reader), length_(reader.path_.size()) {
    reader_.path_ += '/';
    reader_.path_ += std::to_string(index);
}

std::optional<Json> JsonReader::Parse(std::string_view text) {
    // The outermost container starts at depth 0, so 64 nested levels pass and the 65th throws
    // before it is built.
    const Json::parser_callback_t depthLimit = [](int depth, Json::parse_event_t event, Json&) {
        if (depth >= kMaxDepth &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), depthLimit, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        Problem(fmt::format("arrays and objects are nested more than {} deep; a data file needs a few", kMaxDepth));
        return std::nullopt;
    } catch (const Json::exception& error) {
        // nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
        std::string_view message = error.what();
        if (message.starts_with("[json.exception.")) {
            if (auto close = message.find("] "); close != std::string_view::npos) message.remove_prefix(close + 2);
        }
        // The parser's message quotes the text it read last, which can be a very long string.
        Problem(Cut(message, kParseMessageLength));
        return std::nullopt;
    }
}

// The pointer leads into object and lives no longer than it does. A member whose value is JSON
// null is still found; only a missing key, or a json that is not an object, gives nullptr.
const Json* JsonReader::FindMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string JsonReader::Shorten(std::string_view text) { return Cut(text, kShownTextLength); }

std::string JsonReader::KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return fmt::format("the string \"{}\"", Shorten(json.get_ref<const std::string&>()));
        case Json::value_t::boolean:
            return json.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return fmt::format("the number {}", json.dump());
        default:
            return "a value of no JSON kind";
    }
}

// As in the other overloads, a value that does not fit is noted as a problem and out keeps what it
// held.
void JsonReader::ReadScalar(const Json& json, bool& out) {
    if (!json.is_boolean()) {
        Expected("true or false", json);
        return;
    }
    out = json.get<bool>();
}

void JsonReader::ReadScalar(const Json& json, int& out) {
    static_assert(sizeof(int) == 4, "data files hold 32-bit integers");
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned has to be tested first, because is_number_integer() is true for unsigned values
    // too. 3000000000 lands here and is refused as above 2147483647; negative numbers take the
    // next branch.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kMax)) {
            Problem(fmt::format("{} does not fit a 32-bit integer", value));
            return;
        }
        out = static_cast<int>(value);
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (value < kMin || value > kMax) {
            Problem(fmt::format("{} does not fit a 32-bit integer", value));
            return;
        }
        out = static_cast<int>(value);
    } else if (json.is_number_float()) {
        const double value = json.get<double>();
        // 3.0 and 1e2 count as whole numbers and are accepted; 3.5 is not.
        if (value != std::trunc(value)) {
            Problem(fmt::format("expected a whole number, found {}", KindOf(json)));
            return;
        }
        // Must come before the cast, since converting a double outside the range of int is
        // undefined.
        if (value < kMin || value > kMax) {
            Problem(fmt::format("{} does not fit a 32-bit integer", json.dump()));
            return;
        }
        out = static_cast<int>(value);
    } else {
        Expected("an integer", json);
    }
}

void JsonReader::ReadScalar(const Json& json, float& out) {
    if (!json.is_number()) {
        Expected("a number", json);
        return;
    }
    const double value = json.get<double>();
    // 1e39 is a valid double but above the largest float, about 3.4e38, so it is refused before
    // the cast.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Problem(fmt::format("{} does not fit a 32-bit float", json.dump()));
        return;
    }
    out = static_cast<float>(value);
}

void JsonReader::ReadScalar(const Json& json, std::string& out) {
    if (!json.is_string()) {
        Expected("a string", json);
        return;
    }
    out = json.get_ref<const std::string&>();
}

std::optional<std::int32_t> JsonReader::ReadEnumNumber(const Json& json, const EnumDescription& values) {
    if (json.is_string()) {
        const auto& name = json.get_ref<const std::string&>();
        if (const auto* value = values.FindName(name)) return value->number;
        UnknownName(values, name);
        return std::nullopt;
    }
    if (json.is_number_integer()) {
        // Read as a signed number, 18446744073709551615 would turn into -1 and could match an
        // entry listed with that number.
        const bool huge =
            json.is_number_unsigned() &&
            json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        const auto* value = huge ? nullptr : values.FindNumber(json.get<std::int64_t>());
        if (value) return value->number;
        Problem(fmt::format("no {} has the number {} (valid: {})", values.typeName, json.dump(), values.NumberList()));
        return std::nullopt;
    }
    // Numbers with a fraction or exponent end up here, even 1.0, unlike in the int overload.
    Expected(fmt::format("a {} name or number", values.typeName), json);
    return std::nullopt;
}

void JsonReader::UnknownName(const EnumDescription& values, std::string_view name) {
    std::string hint;
    for (const auto& value : values.values) {
        if (SameIgnoringCase(value.name, name)) {
            hint = fmt::format("; names are case-sensitive: {}", value.name);
            break;
        }
    }
    Problem(
        fmt::format("unknown {} \"{}\" (valid names: {}){}", values.typeName, Shorten(name), values.NameList(), hint));
}

// On true, both pointers lead into element. On false the problem is already noted and the pointers
// must not be used, as they may be null or unset.
bool JsonReader::KeyValueMembers(const Json& element, const Json*& key, const Json*& value) {
    if (!element.is_object()) {
        Expected("a {\"Key\": ..., \"Value\": ...} object", element);
        return false;
    }
    // Comes before the member check, or an entry holding only "$ref" would be reported as lacking
    // its "Key".
    if (RefusedReference(element)) return false;
    key = FindMember(element, "Key");
    value = FindMember(element, "Value");
    if (!key || !value) {
        Problem(
            fmt::format("a dictionary entry needs both \"Key\" and \"Value\" (missing \"{}\")", key ? "Value" : "Key"));
        return false;
    }
    return true;
}

// True means the problem has been noted and the caller should give up on this object.
// NoteUnknownKeys passes over '$' keys, so it would not mention the reference.
bool JsonReader::RefusedReference(const Json& object) {
    if (!FindMember(object, "$ref")) return false;
    PathScope scope(*this, std::string_view("$ref"));
    Problem("references between records (\"$ref\") are not supported in data files");
    return true;
}

void JsonReader::Expected(std::string_view what, const Json& found) {
    Problem(fmt::format("expected {}, found {}", what, KindOf(found)));
}

// Copies path_ as it stands, so the call must be made while the scopes of the faulty value are
// still open.
void JsonReader::Problem(std::string reason) { problems_.push_back({path_, std::move(reason)}); }

void JsonReader::TagProblem(std::string reason) {
    PathScope scope(*this, std::string_view("$type"));
    Problem(std::move(reason));
}

}  // namespace Quillfen::Core
