/*
 * Plays named clips on an object by writing each sampled pose over its rest pose. Play chooses the
 * clip, the animation system calls Advance each frame, Advance samples and blends, and Apply
 * writes the transform and tells the visuals. The rest pose is not fixed: Apply compares the
 * transform with what it last wrote and takes any difference as a new rest value. Release undoes
 * the writes and returns to the idle state.
 */
#include "engine/motion/Animator.h"

#include <cmath>

#include "engine/motion/AnimatedVisual.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/scene/Context.h"
#include "engine/ui/CanvasGroup.h"

namespace Quillfen::Engine {

Animator::Animator() : library_(AnimationLibrary::Standard()) { frameHooks_ = false; }  // the animation system runs it

const AnimationClip* Animator::FindClip(const std::string& state) const {
    // The animator's own clips come first, so one named like a library clip replaces it for this
    // object only.
    if (auto it = own_.find(state); it != own_.end()) return &it->second;
    return library_ ? library_->Find(state) : nullptr;
}

void Animator::AddClip(AnimationClip clip) {
    const std::string name = clip.name;
    const bool replacingCurrent = clip_ && state_ == name;
    own_[name] = std::move(clip);
    // The current clip may have come from the library; without this the old one would play on.
    if (replacingCurrent) clip_ = &own_[name];
}

void Animator::SetTrigger(const std::string& trigger) {
    auto it = triggers_.find(trigger);
    // A trigger without a mapping is taken as the name of a state.
    Play(it == triggers_.end() ? trigger : it->second);
}

bool Animator::Play(const std::string& state) {
    if (state == kIdle) {
        Release();
        return true;
    }
    const AnimationClip* clip = FindClip(state);
    // An unknown state leaves the current clip running.
    if (!clip) return false;
    state_ = state;
    clip_ = clip;
    playing_ = true;
    time_ = 0.0f;
    base_ = 0.0f;
    since_ = context().time.time;
    speedInUse_ = speed;
    // The blend starts from the pose on show, even in the middle of another clip. "Reset" has no
    // curves and lives on this: it only blends from here to rest.
    from_ = pose_;
    context().changed = true;
    return true;
}

float Animator::SecondsToClipEnd() const {
    // Seconds of clip time, not yet divided by speed. Three rounds of 1 s with 2.5 s played leave
    // 0.5; -1 means there is no end to wait for.
    if (!clip_ || !playing_ || (clip_->loop && clip_->loops <= 0)) return -1.0f;
    const float end = clip_->loop ? clip_->duration * static_cast<float>(clip_->loops) : clip_->duration;
    return std::max(0.0f, end - time_);
}

void Animator::Advance() {
    if (!clip_ || !playing_) return;
    const double now = context().time.time;
    if (speed != speedInUse_) {  // a new speed from here on
        // Restarting the count here keeps the time continuous. Going from speed 1 to 2 after one
        // second would otherwise jump from 1 to 2.
        base_ = time_;
        since_ = now;
        speedInUse_ = speed;
    }
    time_ = base_ + static_cast<float>((now - since_) * static_cast<double>(speed));
    const AnimationClip& clip = *clip_;
    float t = time_;
    bool finished = false;
    bool rest = clip.holdLastFrame;
    // A loop without a duration goes to the branch below and ends there, since fmod needs a
    // divisor other than zero.
    if (clip.loop && clip.duration > 0) {
        if (clip.loops > 0 && time_ >= clip.duration * static_cast<float>(clip.loops)) {
            // The end of the last round, not its start: fmod of 3.0 by 1.0 would give 0.
            t = clip.duration;
            finished = true;
            rest = true;
        } else {
            t = std::fmod(time_, clip.duration);
        }
    } else if (time_ >= clip.duration) {
        t = clip.duration;
        finished = true;
    }
    AnimationPose pose = clip.Sample(t);
    if (clip.blendIn > 0 && time_ < clip.blendIn)
        pose = AnimationPose::Lerp(from_, pose, ApplyEase(clip.blendEase, time_ / clip.blendIn));
    if (!finished) {
        Apply(pose);
        return;
    }
    // Copied before Release sets the state to idle, so the callback still gets the name of the
    // clip that ended.
    const std::string ended = state_;
    if (rest) {
        Apply(pose);
        playing_ = false;
    } else {
        Release();
    }
    // Last on purpose: the state is settled by now, so a clip the callback starts is not undone
    // here.
    if (onClipEnd) onClipEnd(ended);
}

void Animator::Apply(const AnimationPose& sampled) {
    AnimationPose pose = sampled;
    if (clip_ && clip_->fadeOnlyWhenReducedMotion && context().accessibility.reducedMotion) {
        pose.scale = {1.0f, 1.0f};
        pose.rotation = 0.0f;
        pose.offset = {};
    }
    Transform* t = transform();
    // The first write after a rest takes the transform as it stands for the rest pose.
    if (!tracking_) {
        baseScale_ = t->localScale;
        baseRotation_ = t->localRotation;
        basePosition_ = t->localPosition;
        tracking_ = true;
    } else {
        // Whatever changed since our last write was written by someone else: the new rest pose.
        if (!(t->localScale == writtenScale_)) baseScale_ = t->localScale;
        if (t->localRotation != writtenRotation_) baseRotation_ = t->localRotation;
        if (!(t->localPosition == writtenPosition_)) basePosition_ = t->localPosition;
    }
    // A rest scale of 2 and a pose of 0.9 write 1.8. If other code then sets 3, the next call sees
    // that it is not 1.8, takes 3 as the rest scale and writes 2.7.
    writtenScale_ = {baseScale_.x * pose.scale.x, baseScale_.y * pose.scale.y};
    writtenRotation_ = baseRotation_ + pose.rotation;
    writtenPosition_ = basePosition_ + pose.offset;
    t->localScale = writtenScale_;
    t->localRotation = writtenRotation_;
    t->localPosition = writtenPosition_;
    // Compared with the previous pose, so pose_ may only be replaced after this.
    if (!(pose.alpha == pose_.alpha && pose.glow == pose_.glow)) {
        ForEachVisual([&](AnimatedVisual& v) {
            v.SetAnimatedAlpha(pose.alpha);
            v.SetAnimatedGlow(pose.glow);
        });
    }
    pose_ = pose;
}

Vec2 Animator::AnimatedScale() const {
    // Once other code has set the scale, the transform no longer holds the animated factor, so 1
    // is returned until the next write.
    if (!tracking_ || !(transform()->localScale == writtenScale_)) return {1.0f, 1.0f};
    return pose_.scale;
}

// The looks the pose's alpha and glow go to: a canvas group on the object fades
// everything under it; without one, every visual of the object follows.
void Animator::ForEachVisual(const std::function<void(AnimatedVisual&)>& apply) {
    if (auto* group = GetComponent<CanvasGroup>()) {
        apply(*group);
        return;
    }
    for (const auto& c : gameObject()->components())
        if (AnimatedVisual* v = c->animatedVisual()) apply(*v);
}

// Back to rest: the rest pose (unless someone moved the object since), idle state.
void Animator::Release() {
    if (tracking_) {
        Transform* t = transform();
        if (t->localScale == writtenScale_) t->localScale = baseScale_;
        if (t->localRotation == writtenRotation_) t->localRotation = baseRotation_;
        if (t->localPosition == writtenPosition_) t->localPosition = basePosition_;
        // Makes the next Apply read the rest pose afresh.
        tracking_ = false;
    }
    if (pose_.alpha != 1.0f || pose_.glow != 0.0f) {
        ForEachVisual([](AnimatedVisual& v) {
            v.SetAnimatedAlpha(1.0f);
            v.SetAnimatedGlow(0.0f);
        });
    }
    pose_ = AnimationPose{};
    from_ = AnimationPose{};
    state_ = kIdle;
    clip_ = nullptr;
    playing_ = false;
    time_ = 0.0f;
}

void Animator::OnEnable() { AnimationSystem::Of(context()).Add(this); }

void Animator::OnDisable() {
    // GetSystem instead of Of, so that disabling does not create a system. Release then takes the
    // pose off the object, without calling onClipEnd.
    if (auto* s = context().GetSystem<AnimationSystem>()) s->Remove(this);
    Release();
}

}  // namespace Quillfen::Engine
