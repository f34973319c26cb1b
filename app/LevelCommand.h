#pragma once
#include <iosfwd>
#include <string>

namespace Quillfen::App {

// `quillfen level to-text LEVEL`: the level (a number or a level file) as a level text.
int RunLevelToText(const std::string& level, const std::string& assetsDir, const char* argv0, std::ostream& out,
                   std::ostream& err);

// `quillfen level from-text FILE.txt [-o OUT]`: reads a level text, checks it as the game
// checks its levels and writes the level file (OUT, or FILE.json beside it; "-" is the
// standard output). Nothing is written when the text has a fault.
int RunLevelFromText(const std::string& textFile, const std::string& output, std::ostream& out, std::ostream& err);

}  // namespace Quillfen::App
