#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace Quillfen::App {

// `quillfen validate [--strict] FILE...`: reads each level or configuration file as the game
// does and prints one line per problem ("FILE: /json/path: reason"), or "FILE: ok". A file
// named game_configuration.json, or whose top object has a "maxLives" or "dailyBonus" key, is
// a configuration; any other file is a level. Only a regular file of at most
// Engine::kMaxTextFileBytes is read. A file that reads cleanly is also checked for what the
// game relies on (Level::CheckConsistency, GameConfiguration::CheckConsistency; a file named
// after a number, such as 12.json, must hold level 12), and a level for what can be won
// (AnalyseLevel). A designer's warnings follow ("FILE: /path: warning: reason"): repeated
// keys, keys that name no field, a level without goals and the doubtful findings of
// AnalyseLevel; with strict also cells without "$type" (plain cells, which hold no piece).
// Returns 0 when every file is sound, else 1; with strict a warning fails the file too.
int RunValidate(const std::vector<std::string>& files, std::ostream& out, bool strict = false);

}  // namespace Quillfen::App
