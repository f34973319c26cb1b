/*
 * Turns a level cell into a new one according to a chosen brush, and puts a cell into words. The
 * palette is a fixed list built once, on first use; BrushForKey searches it by shortcut, and Apply
 * then does the painting. A brush's value is a plain integer that Apply casts to a different enum
 * for each kind, so kind and value have to be chosen together. Apply leaves the cell it is given
 * unchanged and returns a new tile that the caller owns. Piece brushes carry the old cell's layer
 * over, while layer brushes keep the piece and change the layer.
 */
#include "game/editor/Brush.h"

#include "game/common/data/LevelRecords.h"

namespace Quillfen::Game::Editor {

using namespace Common;

namespace {

// Indexed by the number of a colour in CandyType, and in DescribeCell by SpecialCandyType as well,
// so the order of the names must follow those enums.
constexpr const char* kColours[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

std::vector<Brush> MakePalette() {
    std::vector<Brush> p;
    // The list below comes to 29 brushes, so 32 leaves it room to fill without reallocating.
    p.reserve(32);
    // The counter serves as colour value, name index and key: c = 4 makes "Red link" with value 4
    // and key "5".
    for (int c = 0; c < 6; ++c)
        p.push_back({Brush::Kind::Link, c, false, "Links", std::string(kColours[c]) + " link", std::to_string(c + 1),
                     "a link of a fixed colour, lying vertically (counts in its column)"});
    // Same colour values as the loop above; the rotate flag and the Shift in the key tell the two
    // sets apart, so c = 4 has the key "Shift+5" here.
    for (int c = 0; c < 6; ++c)
        p.push_back({Brush::Kind::Link, c, true, "Links", std::string(kColours[c]) + " link, horizontal",
                     "Shift+" + std::to_string(c + 1),
                     "a link of a fixed colour, lying horizontally (counts in its row)"});
    // Apply goes by the kind here and does not read the value.
    p.push_back({Brush::Kind::RandomLink, static_cast<int>(CandyType::RandomCandy), false, "Links", "Random link", "R",
                 "a link of a random colour from the level's colours; the usual cell"});
    using S = SpecialCandyType;
    p.push_back({Brush::Kind::Special, static_cast<int>(S::RocketHorizontal), false, "Specials", "Striped link, row",
                 "S", "a striped link placed at the start: clears its row"});
    p.push_back({Brush::Kind::Special, static_cast<int>(S::RocketVertical), false, "Specials", "Striped link, column",
                 "Shift+S", "a striped link placed at the start: clears its column"});
    p.push_back({Brush::Kind::Special, static_cast<int>(S::WrappedCandy), false, "Specials", "Wrapped link", "W",
                 "a wrapped link placed at the start: clears the 3x3 block around it"});
    p.push_back({Brush::Kind::Special, static_cast<int>(S::ColorBomb), false, "Specials", "Colour bomb", "B",
                 "a colour bomb placed at the start: clears every link of one colour"});
    using B = SpecialBlockType;
    p.push_back({Brush::Kind::Blocker, static_cast<int>(B::Chocolate), false, "Blockers", "Padlock", "P",
                 "a blocker that spreads when left alone; broken by a match beside it"});
    p.push_back({Brush::Kind::Blocker, static_cast<int>(B::Marshmallow), false, "Blockers", "Marshmallow", "M",
                 "a blocker broken by a match beside it"});
    p.push_back({Brush::Kind::Blocker, static_cast<int>(B::Unbreakable), false, "Blockers", "Unbreakable block", "U",
                 "a block nothing breaks; links fall past it only from the side"});
    // Hole and Empty have no variants, so their value of 0 is not read.
    p.push_back({Brush::Kind::Hole, 0, false, "Blockers", "Hole", "O", "no cell at all: nothing stands or falls here"});
    p.push_back({Brush::Kind::Empty, 0, false, "Blockers", "Empty cell", "E",
                 "a cell that starts with no piece; falling links fill it"});
    p.push_back({Brush::Kind::Collectable, static_cast<int>(CollectableType::Cherry), false, "Collectables", "Cherry",
                 "C", "a collectable: bring it down to the bottom row"});
    p.push_back({Brush::Kind::Collectable, static_cast<int>(CollectableType::Watermelon), false, "Collectables",
                 "Watermelon", "Shift+C", "a collectable: bring it down to the bottom row"});
    using E = ElementType;
    p.push_back({Brush::Kind::Layer, static_cast<int>(E::Honey), false, "Layers", "Honey", "H",
                 "a layer under the piece, worn away by one match on the cell"});
    p.push_back({Brush::Kind::Layer, static_cast<int>(E::Ice), false, "Layers", "Ice", "I",
                 "a layer over the piece: it cannot be turned until a match "
                 "breaks the ice"});
    p.push_back({Brush::Kind::Layer, static_cast<int>(E::Syrup1), false, "Layers", "Syrup, 1 coat", "Y",
                 "a layer under the piece, worn away by one match"});
    p.push_back({Brush::Kind::Layer, static_cast<int>(E::Syrup2), false, "Layers", "Syrup, 2 coats", "Shift+Y",
                 "a layer under the piece that takes two matches"});
    // Removing a layer is itself a layer brush, with the value None, so it takes the same copying
    // path in Apply and the piece stays.
    p.push_back({Brush::Kind::Layer, static_cast<int>(E::None), false, "Layers", "No layer", "N",
                 "takes the layer off a cell and keeps its piece"});
    return p;
}

// A missing cell counts as having no layer, which lets Apply paint on null.
ElementType LayerOf(const LevelTile* cell) { return cell ? cell->elementType : ElementType::None; }

}  // namespace

// The cell may be null. The old layer is read first and handed to the new piece: the Cherry brush
// on an iced red link gives a cherry under the same ice, and the link is gone.
std::unique_ptr<LevelTile> Brush::Apply(const LevelTile* cell) const {
    const ElementType layer = LayerOf(cell);
    switch (kind) {
        case Kind::Link:
            return std::make_unique<CandyTile>(static_cast<CandyType>(value), rotate, layer);
        case Kind::RandomLink:
            return std::make_unique<CandyTile>(CandyType::RandomCandy, rotate, layer);
        case Kind::Special: {
            auto tile = std::make_unique<SpecialCandyTile>();
            tile->type = static_cast<SpecialCandyType>(value);
            tile->elementType = layer;
            return tile;
        }
        case Kind::Blocker:
            return std::make_unique<SpecialBlockTile>(static_cast<SpecialBlockType>(value), layer);
        case Kind::Collectable: {
            auto tile = std::make_unique<CollectableTile>();
            tile->type = static_cast<CollectableType>(value);
            tile->elementType = layer;
            return tile;
        }
        case Kind::Hole:
            // The one piece brush that drops the old layer, as there is no cell left to carry it.
            return std::make_unique<HoleTile>();
        case Kind::Empty:
            // A plain LevelTile, of none of the derived types, is what stands for an empty cell;
            // it keeps its layer.
            return std::make_unique<LevelTile>(layer);
        case Kind::Layer: {
            const auto element = static_cast<ElementType>(value);
            // A layer needs a cell: a hole or a missing cell becomes a random link on
            // it.
            if (!cell || dynamic_cast<const HoleTile*>(cell)) {
                // Taking a layer off where there is no cell must not create a piece: a hole stays
                // a hole and a missing cell stays null. With Honey instead, both become a random
                // link on honey.
                if (element == ElementType::None) return cell ? std::make_unique<HoleTile>() : nullptr;
                return std::make_unique<CandyTile>(CandyType::RandomCandy, false, element);
            }
            // The copy is made as the cell's actual type, because copying through LevelTile would
            // cut off the piece's own fields. A new tile type needs a branch of its own here, or
            // it ends in the last one and turns into an empty cell.
            std::unique_ptr<LevelTile> copy;
            if (auto* c = dynamic_cast<const CandyTile*>(cell)) {
                copy = std::make_unique<CandyTile>(*c);
            } else if (auto* s = dynamic_cast<const SpecialCandyTile*>(cell)) {
                copy = std::make_unique<SpecialCandyTile>(*s);
            } else if (auto* b = dynamic_cast<const SpecialBlockTile*>(cell)) {
                copy = std::make_unique<SpecialBlockTile>(*b);
            } else if (auto* k = dynamic_cast<const CollectableTile*>(cell)) {
                copy = std::make_unique<CollectableTile>(*k);
            } else {
                copy = std::make_unique<LevelTile>(*cell);
            }
            // Just the layer changes, so a horizontal red link under ice painted with two coats of
            // syrup is still a horizontal red link.
            copy->elementType = element;
            return copy;
        }
    }
    // Each case above returns, so this is reached only by a kind that none of them handles.
    return DefaultCell();
}

const std::vector<Brush>& Palette() {
    // Built on the first call and constant from then on, so references and pointers into it, such
    // as those from BrushForKey, stay valid while the program runs.
    static const std::vector<Brush> palette = MakePalette();
    return palette;
}

// The whole key text must match, case included: "S" and "Shift+S" are different brushes. If two
// brushes shared a key the earlier one would win; an unknown key gives null.
const Brush* BrushForKey(const std::string& key) {
    for (const Brush& b : Palette())
        if (b.key == key) return &b;
    return nullptr;
}

std::unique_ptr<LevelTile> DefaultCell() { return std::make_unique<CandyTile>(CandyType::RandomCandy); }

// Names the piece first and then adds the layer, so a colour bomb on two coats of syrup reads
// "Colour bomb, on syrup (2 coats)". The null test comes first because the layer is read from the
// cell at the end.
std::string DescribeCell(const LevelTile* cell) {
    std::string what;
    if (!cell) return "a cell with nothing";
    if (auto* c = dynamic_cast<const CandyTile*>(cell)) {
        // The random type has to be sorted out before the name table is used, since the table
        // holds the six fixed colours alone.
        what = c->type == CandyType::RandomCandy ? std::string("Random link")
                                                 : std::string(kColours[static_cast<int>(c->type)]) + " link";
        if (c->rotate) what += ", horizontal";
    } else if (auto* s = dynamic_cast<const SpecialCandyTile*>(cell)) {
        switch (s->type) {
            case SpecialCandyType::RocketHorizontal:
                what = "Striped link, row";
                break;
            case SpecialCandyType::RocketVertical:
                what = "Striped link, column";
                break;
            case SpecialCandyType::WrappedCandy:
                what = "Wrapped link";
                break;
            case SpecialCandyType::ColorBomb:
                what = "Colour bomb";
                break;
            default:
                // A special type not named above is taken as a colour number, so 2 reads "Orange
                // wrapped link". This holds only for values from 0 to 5, the size of the name
                // table.
                what = std::string(kColours[static_cast<int>(s->type)]) + " wrapped link";
                break;
        }
    } else if (auto* b = dynamic_cast<const SpecialBlockTile*>(cell)) {
        // Whatever is neither Chocolate nor Marshmallow is described as unbreakable.
        what = b->type == SpecialBlockType::Chocolate     ? "Padlock"
               : b->type == SpecialBlockType::Marshmallow ? "Marshmallow"
                                                          : "Unbreakable block";
    } else if (auto* k = dynamic_cast<const CollectableTile*>(cell)) {
        what = std::string(ToString(k->type));
    } else if (dynamic_cast<const HoleTile*>(cell)) {
        // Returns at once, so a layer set on a hole is not mentioned.
        return "Hole";
    } else {
        // Reached when none of the derived types matched, which is how Apply's Empty brush leaves
        // a cell.
        what = "Empty cell";
    }
    switch (cell->elementType) {
        case ElementType::Honey:
            what += ", on honey";
            break;
        case ElementType::Ice:
            what += ", under ice";
            break;
        case ElementType::Syrup1:
            what += ", on syrup (1 coat)";
            break;
        case ElementType::Syrup2:
            what += ", on syrup (2 coats)";
            break;
        // With no layer the text stays the piece's name alone.
        default:
            break;
    }
    return what;
}

}  // namespace Quillfen::Game::Editor
