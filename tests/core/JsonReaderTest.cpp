/*
 * Exercises JsonReader by reading short JSON texts into small record types made for the purpose
 * and checking both the values and the reported problems. Each record hands its fields, by key, to
 * a visitor through a Fields template, and that is the route by which values reach the members.
 * Most tests go through ReadBox, which reads into a fresh Box and returns it with the list of
 * problems; one test calls Parse and then ReadRoot to read twice into the same Box. The rejection
 * table fixes the exact path and wording of single problems, and the last test checks that several
 * are gathered in one read.
 */
#include "core/data/JsonReader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Toys {

using Quillfen::Core::EnumDescription;

// JSON may give a Color by name or by number. The order of kColors matters to the tests, because
// the expected messages list the valid names as Red, Green, Blue. DescribeEnum leaves its
// parameter unnamed since only its type counts, for choosing the overload.
enum class Color { Red = 0, Green = 1, Blue = 2 };
inline constexpr EnumDescription::Value kColors[] = {{"Red", 0}, {"Green", 1}, {"Blue", 2}};
constexpr EnumDescription DescribeEnum(Color) { return {"Color", kColors}; }

// The concrete base of the class family held in Box::parts. Because it can be constructed, an
// entry without "$type" becomes a plain Part. The virtual destructor lets a unique_ptr<Part>
// delete a Wheel correctly and makes the class polymorphic, which typeid and dynamic_cast in the
// tests depend on.
struct Part {
    static constexpr std::string_view kTypeName = "Toys.Part";
    std::string label = "plain";
    int size = 1;
    virtual ~Part() = default;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("size", size);
    }
};

// Fields is a template and so cannot be virtual: it has to be called on the concrete class for
// radius to be visited.
struct Wheel : Part {
    static constexpr std::string_view kTypeName = "Toys.Wheel";
    float radius = 1.0f;
    template <class V>
    void Fields(V& v) {
        // Passes on the inherited label and size. Without this call, "size" in a Wheel entry would
        // name no field and would be skipped as an unknown key.
        Part::Fields(v);
        v("radius", radius);
    }
};

// The pure virtual Sides makes this class abstract, so an entry of Box::shapes must name a
// concrete kind; one without "$type" is rejected.
struct Shape {
    static constexpr std::string_view kTypeName = "Toys.Shape";
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
    template <class V>
    void Fields(V&) {}
};

struct Square : Shape {
    static constexpr std::string_view kTypeName = "Toys.Square";
    int side = 1;
    int Sides() const override { return 4; }
    template <class V>
    void Fields(V& v) {
        v("side", side);
    }
};

// A record held by value: an entry cannot be null, unlike those of parts and shapes. It stays an
// aggregate, so tests can write {1, Color::Red}, and the defaulted comparison lets whole vectors
// be compared.
struct Slot {
    int count = 0;
    Color color = Color::Red;
    bool operator==(const Slot&) const = default;
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("color", color);
    }
};

// The root record of the tests, with one member for each kind of field. Several members start with
// non-empty defaults so that a key left out of the JSON can be told apart from one that was read.
struct Box {
    static constexpr std::string_view kTypeName = "Toys.Box";
    int number = 0;
    float weight = 0.0f;
    bool open = false;
    std::string name;
    Color color = Color::Red;
    std::optional<std::string> note = "default note";
    std::vector<Color> colors;
    // Two differing entries make it visible whether a list is updated by position or replaced.
    std::vector<Slot> slots{{1, Color::Red}, {2, Color::Green}};
    // Blue is left out on purpose of the defaults: reading it adds an entry, while reading Red or
    // Green replaces a 5.
    std::map<Color, int> stock{{Color::Red, 5}, {Color::Green, 5}};
    std::vector<std::unique_ptr<Part>> parts;
    std::vector<std::unique_ptr<Shape>> shapes;

    template <class V>
    void Fields(V& v) {
        v("number", number);
        v("weight", weight);
        v("open", open);
        v("name", name);
        v("color", color);
        v("note", note);
        v("colors", colors);
        v("slots", slots);
        v("stock", stock);
        v("parts", parts);
        v("shapes", shapes);
    }
};

// The return type alone carries the list of types that "$type" may name. Taking a pointer lets the
// abstract Shape serve as T too. The order shows in messages, as in "expected one of Toys.Part,
// Toys.Wheel", and Toys.Gear is unknown because it is not listed.
template <class T>
Quillfen::Core::RecordTypeList<Part, Wheel, Shape, Square> KnownRecordTypes(const T*);

}  // namespace Toys

namespace Quillfen::Core {
namespace {

using Toys::Box;
using Toys::Color;
using Toys::Slot;

// The text comes from memory; "box.json" is only the name handed over for the data.
ReadResult<Box> ReadBox(std::string_view text) { return JsonReader::ReadText<Box>(text, "box.json"); }

// Gives one line per problem, used as the failure message so that a failed read shows its reasons.
std::string Describe(const std::vector<DataProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.Describe("box.json") + "\n";
    return text;
}

// Covers accepted input in one text. The key "Name" holds a number, so matching it to the string
// field name without regard to case would produce a problem and fail the test.
TEST(JsonReader, ReadsEveryFieldKindPastCommentsAndUnknownKeys) {
    const auto result = ReadBox(R"(
        // a line comment
        {
          "number": 3.0,            /* a whole float is an integer */
          "weight": 2,
          "open": true,
          "name": "crate",
          "Name": 5,                // keys are case-sensitive: this one names no field
          "unknown": {"deep": [1, 2, {"x": null}]},
          "color": 2,
          "note": null,
          "colors": ["Blue", 0],
          "stock": {"$id": "7", "Blue": 1},
          "parts": [
            {"label": "no type tag"},
            {"$type": "Toys.Wheel", "radius": 2.5, "size": 4},
            null
          ],
          "shapes": [{"$type": "Toys.Square", "side": 3}]
        })");
    ASSERT_TRUE(result.Ok()) << Describe(result.problems);
    const Box& box = result.value;
    EXPECT_EQ(box.number, 3);
    EXPECT_FLOAT_EQ(box.weight, 2.0f);
    EXPECT_TRUE(box.open);
    EXPECT_EQ(box.name, "crate");
    EXPECT_EQ(box.color, Color::Blue);
    // The default is "default note", so an empty optional shows that null cleared it rather than
    // being skipped.
    EXPECT_FALSE(box.note.has_value());
    EXPECT_EQ(box.colors, (std::vector<Color>{Color::Blue, Color::Red}));
    // "$id" is not a Color and would be reported if it were taken as an entry. Red and Green keep
    // their default 5 because the text names only Blue.
    EXPECT_EQ(box.stock, (std::map<Color, int>{{Color::Red, 5}, {Color::Green, 5}, {Color::Blue, 1}}));

    ASSERT_EQ(box.parts.size(), 3u);
    // Dereferencing gives the dynamic type, so this shows that the untagged entry is exactly a
    // Part and not a class derived from it.
    EXPECT_EQ(typeid(*box.parts[0]), typeid(Toys::Part));
    EXPECT_EQ(box.parts[0]->label, "no type tag");
    const auto* wheel = dynamic_cast<const Toys::Wheel*>(box.parts[1].get());
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->radius, 2.5f);
    EXPECT_EQ(wheel->size, 4);
    // The entry gives no label, so the default from the Part base remains.
    EXPECT_EQ(wheel->label, "plain");
    // A null entry keeps its place in the list as an empty pointer.
    EXPECT_EQ(box.parts[2], nullptr);

    ASSERT_EQ(box.shapes.size(), 1u);
    EXPECT_EQ(box.shapes[0]->Sides(), 4);
    // The cast to a reference throws when the class is wrong, which fails the test instead of
    // reading through a null pointer.
    EXPECT_EQ(dynamic_cast<const Toys::Square&>(*box.shapes[0]).side, 3);
}

// An empty object is valid input: it reports no problem and leaves every default checked here as
// it was.
TEST(JsonReader, AbsentKeysKeepDefaults) {
    const auto result = ReadBox("{}");
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.value.note, "default note");
    EXPECT_EQ(result.value.slots, (std::vector<Slot>{{1, Color::Red}, {2, Color::Green}}));
    EXPECT_EQ(result.value.stock.size(), 2u);
}

TEST(JsonReader, FillsExistingValuesInPlace) {
    // Lists update their entries by position and append; dictionaries replace per key.
    auto result = ReadBox(R"({
        "slots": [{"count": 7}, {}, {"color": "Blue"}],
        "stock": {"Blue": 1, "Red": 2}
    })");
    ASSERT_TRUE(result.Ok()) << Describe(result.problems);
    // Entry 0 takes count 7 and keeps Red, the empty object leaves {2, Green} alone, and entry 2
    // lies past the defaults, so it starts as a new Slot {0, Red} and takes Blue.
    EXPECT_EQ(result.value.slots, (std::vector<Slot>{{7, Color::Red}, {2, Color::Green}, {0, Color::Blue}}));
    EXPECT_EQ(result.value.stock, (std::map<Color, int>{{Color::Red, 2}, {Color::Green, 5}, {Color::Blue, 1}}));

    // ReadBox starts from a new Box, so the 7 read above is gone. A list shorter than the existing
    // one does not cut it: the second default entry stays.
    result = ReadBox(R"({"slots": [{"color": "Green"}]})");
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.value.slots, (std::vector<Slot>{{1, Color::Green}, {2, Color::Green}}));

    // A second read into the same record: an entry of the same class is filled in place,
    // an entry of another class is replaced.
    Box box;
    // ReadRoot fills a Box that the caller owns, which is what allows a second read over the
    // first. The result of Parse is dereferenced unchecked, so both texts have to be well formed.
    JsonReader first("box.json");
    first.ReadRoot(*first.Parse(R"({"parts": [{"$type": "Toys.Wheel", "label": "front"}, {"label": "axle"}]})"), box);
    JsonReader second("box.json");
    second.ReadRoot(*second.Parse(R"({"parts": [{"$type": "Toys.Wheel", "radius": 3}, {"$type": "Toys.Wheel"}]})"),
                    box);
    ASSERT_TRUE(first.Problems().empty() && second.Problems().empty());
    ASSERT_EQ(box.parts.size(), 2u);
    const auto& front = dynamic_cast<const Toys::Wheel&>(*box.parts[0]);
    // The second text gives only a radius for this entry, so a label of "front" proves that the
    // Wheel from the first read was kept.
    EXPECT_EQ(front.label, "front");
    EXPECT_FLOAT_EQ(front.radius, 3.0f);
    const auto& replaced = dynamic_cast<const Toys::Wheel&>(*box.parts[1]);
    // The first read made a plain Part labelled "axle" here. The second asks for a Wheel, so a new
    // one takes its place and nothing of the old label carries over.
    EXPECT_EQ(replaced.label, "plain");
}

// A dictionary may be an object or an array of Key/Value objects. In both, keys starting with "$"
// are skipped: "$type" in the first text and "$x" in the second.
TEST(JsonReader, BothDictionaryFormsGiveTheSameEntries) {
    // Neither text mentions Red, so its 5 comes from the defaults of Box; the numeric key 2 stands
    // for Blue.
    const std::map<Color, int> expected{{Color::Red, 5}, {Color::Green, 9}, {Color::Blue, 0}};
    for (const char* text : {
             R"({"stock": {"Green": 9, "Blue": 0, "$type": "ignored"}})",
             R"({"stock": [{"Key": "Green", "Value": 9}, {"Key": 2, "Value": 0}, {"Key": "$x", "Value": 1}]})",
         }) {
        const auto result = ReadBox(text);
        ASSERT_TRUE(result.Ok()) << text << "\n" << Describe(result.problems);
        EXPECT_EQ(result.value.stock, expected) << text;
    }
}

// One faulty text with the problem it must give. The path joins keys and list indexes with "/" and
// is empty for the root; within a key "/" is written ~1 and "~" is written ~0, so "a/b~" becomes
// a~1b~0. The pointers own nothing, so what they point to must last until the tests have run, as
// literals and kDeepText do.
struct RejectCase {
    const char* text;
    const char* path;
    const char* reason;  // the whole reason, or its start when it ends with "..."
};

class JsonReaderRejects : public ::testing::TestWithParam<RejectCase> {};

// Megabytes of "[" would cost gigabytes parsed whole.
const std::string kDeepText(100000, '[');

// Each text must give exactly one problem, so a fault may not set off follow-up reports. The fatal
// assertion also ends the test before problems[0] is used on an empty list.
TEST_P(JsonReaderRejects, WithPathAndReason) {
    const RejectCase& c = GetParam();
    const auto result = ReadBox(c.text);
    ASSERT_EQ(result.problems.size(), 1u) << c.text << "\n" << Describe(result.problems);
    EXPECT_EQ(result.problems[0].path, c.path) << c.text;
    std::string reason = c.reason;
    // Only dots at the very end ask for a prefix match. The reason that quotes {"Key": ...,
    // "Value": ...} ends in "the number 1" and is compared whole.
    if (reason.ends_with("...")) {
        reason.resize(reason.size() - 3);
        EXPECT_TRUE(result.problems[0].reason.starts_with(reason)) << result.problems[0].reason;
    } else {
        EXPECT_EQ(result.problems[0].reason, reason);
    }
}

// Limits are tested one step outside: 2147483648 is one above the largest 32-bit integer, and 1e39
// exceeds the largest float, about 3.4e38. A color written 1.0 is refused although an integer
// field accepts 3.0. A wrong "$type" is reported at the tag, a missing one at the entry. Columns
// count from 1, so in {"open": true,} the brace after the comma is column 15.
INSTANTIATE_TEST_SUITE_P(
    JsonReader, JsonReaderRejects,
    ::testing::Values(
        RejectCase{R"({"number": "5"})", "/number", R"(expected an integer, found the string "5")"},
        RejectCase{R"({"number": 1.5})", "/number", "expected a whole number, found the number 1.5"},
        RejectCase{R"({"number": 2147483648})", "/number", "2147483648 does not fit a 32-bit integer"},
        RejectCase{R"({"number": -2147483649})", "/number", "-2147483649 does not fit a 32-bit integer"},
        RejectCase{R"({"weight": 1e39})", "/weight", "1e+39 does not fit a 32-bit float"},
        RejectCase{R"({"open": 1})", "/open", "expected true or false, found the number 1"},
        RejectCase{R"({"name": null})", "/name", "expected a string, found null"},
        RejectCase{R"({"color": "green"})", "/color",
                   R"(unknown Color "green" (valid names: Red, Green, Blue); names are case-sensitive: Green)"},
        RejectCase{R"({"color": 7})", "/color", "no Color has the number 7 (valid: Red = 0, Green = 1, Blue = 2)"},
        RejectCase{R"({"color": 1.0})", "/color", "expected a Color name or number, found the number 1.0"},
        RejectCase{R"({"colors": {"a": 1}})", "/colors", "expected an array, found an object"},
        RejectCase{R"({"colors": ["Red", "Pink"]})", "/colors/1", R"(unknown Color "Pink"...)"},
        RejectCase{R"({"slots": [null]})", "/slots/0", "expected a record (this value cannot be null), found null"},
        RejectCase{R"({"slots": [[1]]})", "/slots/0", "expected an object, found an array"},
        RejectCase{R"({"stock": "x"})", "/stock", "expected an object or an array of Key/Value objects..."},
        RejectCase{R"({"stock": {"Pink": 1}})", "/stock/Pink", R"(unknown Color "Pink"...)"},
        RejectCase{R"({"stock": {"a/b~": 1}})", "/stock/a~1b~0", R"(unknown Color "a/b~"...)"},
        RejectCase{R"({"stock": {"Red": "many"}})", "/stock/Red", "expected an integer..."},
        RejectCase{R"({"stock": [1]})", "/stock/0",
                   R"(expected a {"Key": ..., "Value": ...} object, found the number 1)"},
        RejectCase{R"({"stock": [{"Key": "Red"}]})", "/stock/0",
                   R"(a dictionary entry needs both "Key" and "Value" (missing "Value"))"},
        RejectCase{R"({"stock": [{"Key": "Pink", "Value": 1}]})", "/stock/0/Key", R"(unknown Color "Pink"...)"},
        RejectCase{R"({"parts": [5]})", "/parts/0", "expected an object or null, found the number 5"},
        RejectCase{R"({"parts": [{"$type": "Toys.Gear"}]})", "/parts/0/$type",
                   R"(unknown type "Toys.Gear" (expected one of Toys.Part, Toys.Wheel))"},
        RejectCase{R"({"parts": [{"$type": "toys.wheel"}]})", "/parts/0/$type", R"(unknown type "toys.wheel"...)"},
        RejectCase{R"({"parts": [{"$type": "Toys.Square"}]})", "/parts/0/$type",
                   "Toys.Square is not a kind of Toys.Part (expected one of Toys.Part, Toys.Wheel)"},
        RejectCase{R"({"parts": [{"$type": 3}]})", "/parts/0/$type", "expected a type name, found the number 3"},
        RejectCase{R"({"parts": [{"$type": "Toys.Wheel", "radius": "big"}]})", "/parts/0/radius",
                   R"(expected a number, found the string "big")"},
        RejectCase{R"({"parts": [{"$ref": "1"}]})", "/parts/0/$ref",
                   R"(references between records ("$ref") are not supported in data files)"},
        RejectCase{R"({"shapes": [{"side": 2}]})", "/shapes/0",
                   R"(no "$type": Toys.Shape is abstract, name one of its kinds (Toys.Square))"},
        RejectCase{R"({"shapes": [{"$type": "Toys.Shape"}]})", "/shapes/0/$type",
                   "Toys.Shape is abstract (expected one of Toys.Square)"},
        RejectCase{R"({"$type": "Toys.Wheel"})", "/$type",
                   R"("Toys.Wheel" cannot stand here: this value is always a Toys.Box)"},
        RejectCase{"[]", "", "expected an object, found an array"},
        RejectCase{"null", "", "the file holds null, not a Toys.Box record"},
        RejectCase{R"({"open": true,})", "", "parse error at line 1, column 15..."},
        RejectCase{"{\"open\": true}\n/* never closed", "", "parse error at line 2..."},
        RejectCase{"{} {}", "", "parse error at line 1, column 4..."},
        RejectCase{"", "", "parse error at line 1, column 1..."},
        RejectCase{kDeepText.c_str(), "", "arrays and objects are nested more than 64 deep; a data file needs a few"}));

// The five faults lie at different depths, and a fault in one list entry must not stop the reading
// of the next.
TEST(JsonReader, CollectsEveryProblemInOnePass) {
    const auto result = ReadBox(R"({
        "number": "1", "open": true, "color": "Pink",
        "parts": [{"$type": "Toys.Gear"}, {"size": "big"}],
        "shapes": [{}, {"$type": "Toys.Square", "side": 2}]
    })");
    std::vector<std::string> paths;
    for (const auto& p : result.problems) paths.push_back(p.path);
    // Comparing the whole vector also fixes the order in which problems are reported.
    EXPECT_EQ(paths, (std::vector<std::string>{"/number", "/color", "/parts/0/$type", "/parts/1/size", "/shapes/0"}));
    // Sound fields around the faults are still read.
    EXPECT_TRUE(result.value.open);
    // The rejected first entry still takes up its place, so the Square stays at index 1.
    ASSERT_EQ(result.value.shapes.size(), 2u);
    EXPECT_EQ(dynamic_cast<const Toys::Square&>(*result.value.shapes[1]).side, 2);
}

}  // namespace
}  // namespace Quillfen::Core
