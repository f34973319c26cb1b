/*
 * Puts the two display settings into a context. Load and both setters end in Apply, which sets the
 * flags, picks the sprite variant and asks for a redraw; the getters read the context, not the
 * store, so values applied for one run count too.
 */
#include "core/widgets/Accessibility.h"

#include "core/data/PreferenceKeys.h"
#include "engine/scene/Context.h"

namespace Quillfen::Core {

using Engine::Context;

void Accessibility::Apply(Context& ctx, bool reducedMotion, bool highContrast) {
    ctx.accessibility.reducedMotion = reducedMotion;
    ctx.accessibility.highContrast = highContrast;
    ctx.assets.SetSpriteVariant(highContrast ? "hc" : "");
    ctx.changed = true;  // redraw now, with the other sprites
}

void Accessibility::Load(Context& ctx) {
    if (!ctx.prefs) return;
    Apply(ctx, ctx.prefs->GetInt(PreferenceKeys::ReducedMotion) == 1,
          ctx.prefs->GetInt(PreferenceKeys::HighContrast) == 1);
}

bool Accessibility::ReducedMotion() { return Context::Current().accessibility.reducedMotion; }
bool Accessibility::HighContrast() { return Context::Current().accessibility.highContrast; }

void Accessibility::SetReducedMotion(bool on) {
    Context& ctx = Context::Current();
    if (ctx.prefs) ctx.prefs->SetInt(PreferenceKeys::ReducedMotion, on ? 1 : 0);
    // The other setting is passed on from the context rather than the preferences, so a value
    // applied for this run only survives the change.
    Apply(ctx, on, ctx.accessibility.highContrast);
}

void Accessibility::SetHighContrast(bool on) {
    Context& ctx = Context::Current();
    if (ctx.prefs) ctx.prefs->SetInt(PreferenceKeys::HighContrast, on ? 1 : 0);
    Apply(ctx, ctx.accessibility.reducedMotion, on);
}

}  // namespace Quillfen::Core
