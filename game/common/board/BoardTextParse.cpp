// Reading the board text: tokens and rows only, no board (the fuzzer links this file alone).
#include <cctype>
#include <sstream>
#include <string_view>

#include "game/common/board/BoardText.h"

namespace Quillfen::Game::Common::BoardText {

// Exactly two characters are required first, so t[0] and t[1] can be read below. Then come the
// fixed tokens, and last a colour letter followed by a shape letter: "Rv" passes, "vR" and "R*" do
// not. Case matters.
bool IsPieceToken(const std::string& t) {
    if (t.size() != 2) return false;
    if (t == ".." || t == "##" || t == "**" || t == "PL" || t == "MM" || t == "UB" || t == "CH" || t == "WM")
        return true;
    return std::string_view("BGOPRY").find(t[0]) != std::string_view::npos &&
           std::string_view("|-+hvw").find(t[1]) != std::string_view::npos;
}

// Only a '#' at the start of the line or after white space counts, so "B#" is left alone. In "B|
// ## #x" the pair at 3 ends at a space and is a hole, and the '#' at 6 starts the comment, which
// leaves "B| ## ". A run such as "###" is a comment too, since its first two characters are not
// followed by white space.
std::string StripComment(const std::string& line) {
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]));
        if (!startsWord) continue;
        const bool hole = line.compare(at, 2, "##") == 0 &&
                          (at + 2 == line.size() || std::isspace(static_cast<unsigned char>(line[at + 2])));
        if (!hole) return line.substr(0, at);
        ++at;
    }
    return line;
}

bool IsLayerToken(const std::string& t) { return t == ".." || t == "HO" || t == "IC" || t == "S1" || t == "S2"; }

// Comments are not stripped here: a caller whose lines may hold them runs StripComment first, or
// the '#' words come back as unknown tokens. The first bad line ends the reading.
std::optional<Grid> Parse(const std::vector<std::string>& lines, std::string& error, int firstLine) {
    Grid grid;
    bool inLayers = false;
    int layerRows = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = firstLine + static_cast<int>(i);
        const std::string& line = lines[i];
        std::istringstream in(line);
        std::vector<std::string> tokens;
        for (std::string tok; in >> tok;) tokens.push_back(tok);
        if (tokens.empty()) {
            // The first empty line after a board row switches to the layers, for good. Empty lines
            // before the first row or among the layer rows are passed over.
            if (grid.height > 0 && !inLayers) inLayers = true;
            continue;
        }
        // A bad token first: a row with one is no row of the right width either.
        for (const auto& tok : tokens) {
            if (inLayers ? !IsLayerToken(tok) : !IsPieceToken(tok)) {
                error = "line " + std::to_string(lineNo) + ": unknown " + (inLayers ? "layer" : "piece") + " \"" +
                        tok.substr(0, 40) + (tok.size() > 40 ? "..." : "") + "\"";
                return std::nullopt;
            }
        }
        // The first board row sets the width, and later rows, layer rows included, must match it.
        if (grid.width == 0) grid.width = static_cast<int>(tokens.size());
        if (static_cast<int>(tokens.size()) != grid.width) {
            error = "line " + std::to_string(lineNo) + ": expected " + std::to_string(grid.width) + " cells, found " +
                    std::to_string(tokens.size());
            return std::nullopt;
        }
        for (auto& tok : tokens) (inLayers ? grid.layers : grid.pieces).push_back(std::move(tok));
        if (inLayers) {
            ++layerRows;
        } else {
            ++grid.height;
        }
    }
    if (grid.height == 0) {
        error = "line " + std::to_string(firstLine) + ": no board rows";
        return std::nullopt;
    }
    if (inLayers && layerRows != 0 && layerRows != grid.height) {
        error = "line " + std::to_string(firstLine + static_cast<int>(lines.size()) - 1) + ": " +
                std::to_string(layerRows) + " layer rows for " + std::to_string(grid.height) + " board rows";
        return std::nullopt;
    }
    return grid;
}

}  // namespace Quillfen::Game::Common::BoardText
