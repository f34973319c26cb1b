#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

class AnimatedVisual;

// Plays short procedural clips on its object, by state name or by trigger.
// A trigger goes to the state of the same name unless MapTrigger says
// otherwise. Clips run on the context's clock after LateUpdate.
//
// The animator never owns the transform: it multiplies the scale and adds to
// the rotation and position of a rest pose, and takes any value that someone
// else (a tween, game code) wrote since the last frame as the new rest pose.
// So a move or turn tween and a squash can run together. Alpha and glow go to
// the AnimatedVisual components (sprite renderers) on the same object.
class Animator : public Component {
public:
    static constexpr const char* kIdle = "Idle";

    Animator();

    void SetTrigger(const std::string& trigger);
    // Starts a state's clip from the pose the object has now; "Idle" returns to rest at once.
    // An unknown state changes nothing and returns false.
    bool Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    bool IsPlaying() const { return clip_ != nullptr && playing_; }
    // Playing an idle animation (see AnimationClip::idle).
    bool IsPlayingIdle() const { return IsPlaying() && clip_->idle; }
    bool HasState(const std::string& state) const { return FindClip(state) != nullptr; }

    void MapTrigger(const std::string& trigger, const std::string& state) { triggers_[trigger] = state; }
    void AddClip(AnimationClip clip);  // only for this animator, before the library's
    void SetLibrary(std::shared_ptr<const AnimationLibrary> library) { library_ = std::move(library); }

    float speed = 1.0f;
    // Called when a clip that does not loop reaches its end, with the state's name.
    std::function<void(const std::string&)> onClipEnd;

    // The offsets applied now (rest = identity).
    const AnimationPose& pose() const { return pose_; }
    // The part of the object's scale that the clip adds now: {1, 1} at rest, and once
    // someone else has set the scale. What it draws is rasterised at its size without it
    // (a popup growing in is rasterised once, at the size it ends at).
    Vec2 AnimatedScale() const;

    // Seconds of clip time until a clip that does not loop ends; negative when none plays.
    float SecondsToClipEnd() const;

    // Brings the clip to the context's time; the animation system calls it
    // after LateUpdate. Clip time is measured from the context's clock (not summed
    // from frame times), so frames run together end a clip in the same frame.
    void Advance();

    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimationClip* FindClip(const std::string& state) const;
    void Apply(const AnimationPose& pose);
    void Release();
    void ForEachVisual(const std::function<void(AnimatedVisual&)>& apply);

    std::shared_ptr<const AnimationLibrary> library_;
    std::map<std::string, AnimationClip> own_;
    std::map<std::string, std::string> triggers_;
    std::string state_ = kIdle;
    const AnimationClip* clip_ = nullptr;
    bool playing_ = false;
    float time_ = 0.0f;   // clip time of the last Advance
    double since_ = 0.0;  // context time at which clip time was base_
    float base_ = 0.0f;
    float speedInUse_ = 1.0f;
    AnimationPose from_;
    AnimationPose pose_;

    // The rest pose and what we last wrote, to tell our writes from others'.
    bool tracking_ = false;
    Vec2 baseScale_{1, 1}, writtenScale_{1, 1};
    float baseRotation_ = 0, writtenRotation_ = 0;
    Vec2 basePosition_{}, writtenPosition_{};
};

}  // namespace Quillfen::Engine
