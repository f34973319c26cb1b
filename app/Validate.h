#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace Quillfen::App {

// `quillfen validate FILE...`: reads each level or configuration file as the game does and
// prints one line per problem ("FILE: /json/path: reason"), or "FILE: ok". A file named
// game_configuration.json, or whose top object has a "maxLives" or "dailyBonus" key, is a
// configuration; any other file is a level, and a level that reads cleanly is also checked
// for what the game relies on (see Level::CheckConsistency; a file named after a number,
// such as 12.json, must hold level 12). Returns 0 when every file is sound, else 1.
int RunValidate(const std::vector<std::string>& files, std::ostream& out);

}  // namespace Quillfen::App
