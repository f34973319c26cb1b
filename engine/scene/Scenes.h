#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quillfen::Engine {

class Context;
class GameObject;
class Transform;

// Builders of scene object trees registered under asset paths ("Popups/WinPopup",
// "Game/Chocolate"). Copying a template is calling its builder.
class TemplateRegistry {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    void Register(const std::string& path, Builder builder) { builders_[path] = std::move(builder); }
    bool Exists(const std::string& path) const { return builders_.count(path) != 0; }
    // The registered paths that start with prefix ("Popups/"), in order.
    std::vector<std::string> Paths(const std::string& prefix) const {
        std::vector<std::string> paths;
        for (auto it = builders_.lower_bound(prefix); it != builders_.end() && it->first.rfind(prefix, 0) == 0; ++it)
            paths.push_back(it->first);
        return paths;
    }
    // Nothing when no template is registered under the path.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr) const;

private:
    std::map<std::string, Builder> builders_;
};

// Scenes registered by name, loaded one at a time. A load takes effect at the
// end of the frame: every object not marked to survive is destroyed, then the
// scene's builder runs.
class SceneManager {
public:
    using Builder = std::function<void(Context&)>;
    void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool Exists(const std::string& name) const { return builders_.count(name) != 0; }
    void LoadScene(const std::string& name) {
        pending_ = name;
        hasPending_ = true;
    }
    const std::string& activeScene() const { return active_; }
    bool hasPending() const { return hasPending_; }

private:
    friend class Context;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string pending_;
    bool hasPending_ = false;
};

}  // namespace Quillfen::Engine
