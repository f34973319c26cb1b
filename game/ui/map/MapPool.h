#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Quillfen::Engine {
class GameObject;
}

namespace Quillfen::Game::UI {

// The objects of a long map, built for what lies near the view only. Item i stands
// between spans[i].low and spans[i].high (content units up from the map's bottom, both
// rising with i). Show() gives an object to each item that reaches into a range and
// takes back the objects of those that left it: they are switched off and kept for
// the next item that comes near, so a map of any length holds about as many objects
// as its window shows, and a scroll costs what comes into view.
class MapPool {
public:
    struct Span {
        float low = 0, high = 0;
    };
    std::vector<Span> spans;
    // A new object, in the layer that holds the pool's objects (and nothing else).
    std::function<Engine::GameObject*()> make;
    // Gives an object item i's look and place (before it is switched on).
    std::function<void(Engine::GameObject*, int)> bind;
    // Called with an item's object as it is taken back (before it is switched off).
    std::function<void(Engine::GameObject*, int)> unbind;

    // The items reaching into [from, to] have their objects, the others none; the
    // objects stand in the items' order among their siblings (the later drawn over).
    void Show(float from, float to);
    // The items whose spans reach into [from, to]: [first, last), empty when none.
    std::pair<int, int> Within(float from, float to) const;
    // Item i's object while it has one, else null.
    Engine::GameObject* Find(int i) const;
    // The items that have objects, in order, with their objects.
    const std::vector<std::pair<int, Engine::GameObject*>>& shown() const { return shown_; }
    // Objects made so far (shown or kept).
    int made() const { return static_cast<int>(shown_.size() + free_.size()); }

private:
    std::vector<std::pair<int, Engine::GameObject*>> shown_;  // by item
    std::vector<Engine::GameObject*> free_;                   // switched off, for the next items
};

}  // namespace Quillfen::Game::UI
