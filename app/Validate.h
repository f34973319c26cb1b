#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace Quillfen::App {

// `quillfen validate [--strict] FILE...`: reads each level or configuration file as the game
// does and prints one line per problem ("FILE: /json/path: reason"), or "FILE: ok". A file
// named game_configuration.json, or whose top object has a "maxLives" or "dailyBonus" key, is
// a configuration; any other file is a level. A file that reads cleanly is also checked for
// what the game relies on (Level::CheckConsistency, GameConfiguration::CheckConsistency; a
// file named after a number, such as 12.json, must hold level 12), and a level's cells must
// each name their kind in "$type" (the game reads a cell without one as an empty cell).
// With strict, a designer's warnings follow ("FILE: /path: warning: reason"): repeated keys,
// keys that name no field, a level without goals. Returns 0 when every file is sound (and,
// with strict, draws no warning), else 1.
int RunValidate(const std::vector<std::string>& files, std::ostream& out, bool strict = false);

}  // namespace Quillfen::App
