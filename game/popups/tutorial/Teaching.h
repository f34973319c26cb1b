#pragma once
#include <string>
#include <vector>

namespace Quillfen::Engine {
class Context;
}
namespace Quillfen::Game::Common {
struct Level;
}

// What the game teaches a new player, and when: the guided lesson of the first
// level, and a card on the first level that brings each feature. Both show once
// (stored as preferences) and only where the game is played: tools, the bot and
// scenarios run without them unless they ask (Enable).
namespace Quillfen::Game::Popups::Teaching {

// "tutorial_done": 1 once the lesson has been played to its end or skipped, 0
// when the help asks for it again.
inline constexpr const char* kLessonDone = "tutorial_done";
// The level that plays as the lesson.
inline constexpr int kLessonLevel = 1;

// What a level can bring that a new player has not met yet.
enum class Feature {
    Specials,
    Honey,
    Ice,
    Syrup,
    Padlocks,
    Marshmallows,
    Unbreakable,
    Collectables,
    TimeLimit,
    BoltCutter,
    Bomb,
    Switch,
    ColorBomb,
};

struct Card {
    Feature feature;
    const char* key;     // the preference set to 1 once the card was shown
    const char* sprite;  // its picture
    const char* title;
    const char* sentence;  // one sentence, for translation as a whole
};
// Every feature's card, in the order a level shows them.
const std::vector<Card>& Cards();
const Card& CardOf(Feature feature);

// On in the game itself (windowed or headless); off until asked in every other context.
bool Enabled(const Engine::Context& ctx);
void Enable(Engine::Context& ctx, bool on);

// The features a level's board, goals, limit and boosters use.
std::vector<Feature> FeaturesOf(const Common::Level& level);

// The cards a shipped level opens with: the features it is the first to bring
// (the levels before it are read from the assets now, so the cards follow the
// levels as they are), not yet shown. The lesson level teaches by itself: what
// it brings is carded on the next level that uses it. Empty when teaching is off.
std::vector<Feature> CardsFor(const Engine::Context& ctx, const Common::Level& level);
// Stores a card as shown.
void MarkShown(Engine::Context& ctx, Feature feature);

// The lesson plays on this level now: teaching on, the lesson level, and either
// asked for again or never done by a player who has not won that level yet.
bool LessonWanted(const Engine::Context& ctx, const Common::Level& level);
void MarkLessonDone(Engine::Context& ctx);
// The lesson plays again the next time the lesson level opens.
void ForgetLesson(Engine::Context& ctx);

}  // namespace Quillfen::Game::Popups::Teaching
