#pragma once
#include "engine/scene/Context.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// An object that lives once in its context and across scene changes (the sound
// switchboard, the music, the application manager). Derive T from
// ContextSingleton<T> beside its component base and call ClaimInstance() first
// in Awake: the first object of its kind becomes the instance; a later copy
// (a scene that makes one again) switches off and is gone at the end of the frame.
template <class T>
class ContextSingleton {
public:
    // The instance of the current context, or null.
    static T* instance() {
        Context* ctx = Context::CurrentOrNull();
        return ctx ? ctx->GetInstance<T>() : nullptr;
    }

protected:
    // True when this object is (now) the instance; false for a copy, which is destroyed.
    bool ClaimInstance() {
        T& self = static_cast<T&>(*this);
        Context& ctx = self.context();
        if (T* existing = ctx.template GetInstance<T>(); existing && existing != &self) {
            Engine::Destroy(self.gameObject());
            self.gameObject()->SetActive(false);  // silent until the end of the frame removes it
            return false;
        }
        ctx.SetInstance(&self);
        self.gameObject()->DontDestroyOnLoad();
        return true;
    }
};

}  // namespace Quillfen::Engine
