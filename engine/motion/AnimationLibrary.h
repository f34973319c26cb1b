#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/motion/AnimationClip.h"

namespace Quillfen::Engine {

// Clips by state name. The standard library holds the states the game uses:
// "Pressed", "Unpressed", "Kill", "Falling", "SuggestedMatch", "Reset", "Pop",
// "Happy", "GoalAchieved", "Open" and "Close".
class AnimationLibrary {
public:
    void Add(AnimationClip clip) {
        std::string key = clip.name;
        clips_[std::move(key)] = std::move(clip);
    }
    const AnimationClip* Find(const std::string& state) const {
        auto it = clips_.find(state);
        return it == clips_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, AnimationClip>& clips() const { return clips_; }

    // Shared and never changed after it is built.
    static std::shared_ptr<const AnimationLibrary> Standard();

private:
    std::map<std::string, AnimationClip> clips_;
};

}  // namespace Quillfen::Engine
