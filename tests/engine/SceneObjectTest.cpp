/*
 * Checks the rules a Context keeps for the objects in it: when component hooks run, when destroyed
 * objects vanish, and what survives a change of scene or of context. Tests build objects in a
 * local Context, advance it with Step, and compare lookups, handles, counters or a log of hook
 * calls with what is expected. Hook order is observed through a component that writes into a
 * vector owned by the test. That vector has to be declared before whatever may still destroy the
 * component, because destruction writes to it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

// Appends "id:hook" to a log it does not own, so a test can compare one flat sequence across
// several objects. A null log means the hook is silently dropped, which is the state between
// AddComponent and the assignment that follows it.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Note(const char* hook) {
        if (log) log->push_back(id + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

Recorder* AddRecorder(GameObject* g, std::vector<std::string>& log, std::string id) {
    auto* r = g->AddComponent<Recorder>();
    r->log = &log;
    r->id = std::move(id);
    return r;
}

}  // namespace

TEST(SceneObject, HooksRunInEngineOrder) {
    std::vector<std::string> log;  // outlives the context, whose teardown still logs
    Context ctx;
    GameObject* g = ctx.CreateObject("a");
    // Fields are set after AddComponent, so Awake/OnEnable of the first one go unrecorded;
    // use an inactive object to see the whole sequence.
    g->SetActive(false);
    AddRecorder(g, log, "a");
    EXPECT_TRUE(log.empty()) << "an inactive object does not wake its components";
    // The component was added while the object was inactive, so this is its first activation and
    // log and id are already set when Awake runs.
    g->SetActive(true);
    ctx.Step(1 / 60.0f);
    ctx.Step(1 / 60.0f);
    g->SetActive(false);
    ctx.Destroy(g);
    ctx.Step(1 / 60.0f);
    // The first Step gives Start, Update and LateUpdate, the second just Update and LateUpdate.
    // OnDisable comes from SetActive(false), so destroying the already inactive object adds
    // OnDestroy without a second OnDisable.
    const std::vector<std::string> expected{"a:Awake",  "a:OnEnable",   "a:Start",     "a:Update",   "a:LateUpdate",
                                            "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"};
    EXPECT_EQ(log, expected);
}

TEST(SceneObject, SetActiveRunsHooksOnTheWholeSubtreeAndKeepsInactiveChildren) {
    std::vector<std::string> log;  // outlives the context, whose teardown still logs
    Context ctx;
    GameObject* parent = ctx.CreateObject("p");
    GameObject* child = ctx.CreateObject("c", parent->transform());
    GameObject* sleeping = ctx.CreateObject("s", parent->transform());
    sleeping->SetActive(false);
    AddRecorder(child, log, "c");
    AddRecorder(sleeping, log, "s");
    ctx.Step(0.016f);
    // Drops the child's hooks from setup and the first frame, so that the next comparison sees
    // just the effect of switching the parent.
    log.clear();

    parent->SetActive(false);
    // The parent's switch changes the effective state of the child but leaves the child's own flag
    // alone; that flag is what lets it come back with the parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // No "s" entry appears, because the sleeping child's own flag is still off. No second
    // "c:Awake" appears either: waking happens once, enabling can repeat.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
    sleeping->SetActive(true);
    EXPECT_EQ(log.back(), "s:OnEnable");
    EXPECT_EQ(log[log.size() - 2], "s:Awake");
}

TEST(SceneObject, DestroyIsDeferredAndHandlesReadNull) {
    Context ctx;
    GameObject* parent = ctx.CreateObject("p");
    GameObject* child = ctx.CreateObject("c", parent->transform());
    auto* comp = child->AddComponent<Recorder>();
    // Handles are taken to the child and its component as well, though just the parent is
    // destroyed, to show that the whole subtree goes with it.
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(comp);
    ctx.Destroy(parent);
    EXPECT_TRUE(hp) << "still there until the end of the frame";
    EXPECT_EQ(ctx.Find("p"), nullptr) << "but no longer found";
    ctx.Step(0.016f);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(ctx.objects().empty());
}

TEST(SceneObject, TransformsComposeWithParents) {
    Context ctx;
    GameObject* parent = ctx.CreateObject("p");
    parent->transform()->localPosition = {10, 0};
    parent->transform()->localRotation = 90;
    parent->transform()->localScale = {2, 2};
    GameObject* child = ctx.CreateObject("c", parent->transform());
    child->transform()->localPosition = {1, 0};
    // Scale applies first, then rotation, then translation: (1,0) doubles to (2,0), turns by 90
    // degrees to (0,2), and moves by (10,0) to (10,2).
    const Vec2 w = child->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // Takes a world position, so the parent's transform has to be undone: (0,0) less (10,0) is
    // (-10,0), turned back by 90 degrees (0,10), halved (0,5) as the local position.
    child->transform()->SetPosition({0, 0});
    EXPECT_NEAR(child->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform()->position().y, 0, 1e-4);
    // Re-parenting keeps the world position.
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(child->transform()->localPosition.x, 0, 1e-4);
    // With no parent left, local values equal world values, so the parent's scale of 2 is folded
    // into the child's own.
    EXPECT_NEAR(child->transform()->localScale.x, 2, 1e-4);
}

TEST(SceneObject, ScenesReplaceObjectsButKeepSurvivors) {
    Context ctx;
    int built = 0;
    ctx.scenes.Register("Home", [&](Context& c) {
        c.CreateObject("homeThing");
        ++built;
    });
    ctx.scenes.Register("Game", [&](Context& c) {
        c.CreateObject("gameThing");
        ++built;
    });
    GameObject* manager = ctx.CreateObject("manager");
    manager->DontDestroyOnLoad();
    ctx.scenes.LoadScene("Home");
    // The result is checked after a full frame, so this test does not pin down whether the builder
    // runs inside LoadScene or during Step.
    ctx.Step(0.016f);
    EXPECT_NE(ctx.Find("homeThing"), nullptr);
    ctx.scenes.LoadScene("Game");
    ctx.Step(0.016f);
    EXPECT_EQ(ctx.Find("homeThing"), nullptr);
    EXPECT_NE(ctx.Find("gameThing"), nullptr);
    EXPECT_NE(ctx.Find("manager"), nullptr);
    EXPECT_EQ(ctx.scenes.activeScene(), "Game");
    EXPECT_EQ(built, 2);
}

TEST(SceneObject, TemplatesBuildByAssetPath) {
    Context ctx;
    // The builder names no context: CreateGameObject puts the object in the current one, which is
    // why the tag search on ctx finds it.
    ctx.templates.Register("Game/Thing", [](Transform* parent) {
        GameObject* g = CreateGameObject("Thing", parent);
        g->tag = "Piece";
        return g;
    });
    GameObject* root = ctx.CreateObject("root");
    GameObject* a = ctx.templates.Instantiate("Game/Thing", root->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), root->transform());
    EXPECT_EQ(ctx.FindGameObjectsWithTag("Piece").size(), 1u);
    // An unknown path yields null rather than an exception, so callers have to check the result.
    EXPECT_EQ(ctx.templates.Instantiate("Game/Missing"), nullptr);
}

TEST(SceneObject, UpdateRunsOncePerFrameWhateverTheSwitchingAndNeverAfterDestroy) {
    struct Counter : Component {
        int* updates = nullptr;
        // The pointer is not guarded, so it must be set before the first Step; AddComponent itself
        // does not run Update.
        void Update() override { ++*updates; }
    };
    Context ctx;
    int updates = 0;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 50; ++i) {
        GameObject* g = ctx.CreateObject("g");
        g->AddComponent<Counter>()->updates = &updates;
        objects.push_back(g);
    }
    ctx.Step(1 / 60.0f);  // Start
    updates = 0;
    // Each off and on could enlist the component for updates again. With three rounds, one
    // leftover entry per round would give up to 200 calls instead of 50.
    for (int round = 0; round < 3; ++round)
        for (GameObject* g : objects) {
            g->SetActive(false);
            g->SetActive(true);
        }
    ctx.Step(1 / 60.0f);
    EXPECT_EQ(updates, 50);
    for (GameObject* g : objects) ctx.Destroy(g);
    ctx.Step(1 / 60.0f);  // marked objects are not updated; they go at the end of this frame
    ctx.Step(1 / 60.0f);  // the sanitizer build catches a visit to a freed component here
    EXPECT_EQ(updates, 50);
}

TEST(SceneObject, ContextsDestroyedOutOfOrderLeaveNoDanglingCurrent) {
    auto a = std::make_unique<Context>();
    auto b = std::make_unique<Context>();
    EXPECT_EQ(Context::CurrentOrNull(), b.get());
    // Destroying a context that is not current must leave the current one in place.
    a.reset();
    EXPECT_EQ(Context::CurrentOrNull(), b.get());
    b.reset();
    EXPECT_EQ(Context::CurrentOrNull(), nullptr) << "the context made before b is gone";
    auto c = std::make_unique<Context>();
    {
        ContextScope scope(*c);
        // Created while c is the scoped current context, d takes over at once. It is destroyed
        // before the scope, being declared later, and c is current again afterwards.
        auto d = std::make_unique<Context>();
        EXPECT_EQ(Context::CurrentOrNull(), d.get());
    }
    EXPECT_EQ(Context::CurrentOrNull(), c.get());
}

// Lookups are remembered per object and type; adding or destroying a component
// changes the answer at once, and each object keeps its own.
TEST(SceneObject, ComponentLookupsFollowAddsAndDestroys) {
    struct Marker : Component {};
    struct Other : Component {};
    Context ctx;
    GameObject* a = ctx.CreateObject("a");
    GameObject* b = ctx.CreateObject("b");
    // Asking before the component exists plants a remembered miss, which AddComponent then has to
    // overturn.
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    auto* mark = a->AddComponent<Marker>();
    EXPECT_EQ(a->GetComponent<Marker>(), mark);
    EXPECT_EQ(a->GetComponent<Component>(), a->transform()) << "a base type finds the first component";
    EXPECT_EQ(b->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
    auto* other = a->AddComponent<Other>();
    EXPECT_EQ(a->GetComponent<Other>(), other);
    ctx.Destroy(mark);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr) << "gone as soon as it is destroyed";
    ctx.FlushDestroys();
    // Asked again because the flush is what really removes the component; the answer must hold
    // both while it is pending and after it has gone.
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponent<Other>(), other);

    // Two of a kind: the first answers; once it goes, the second does.
    auto* first = b->AddComponent<Marker>();
    auto* second = b->AddComponent<Marker>();
    // This lookup makes the first one the remembered answer, so the check after Destroy would
    // expose a stale entry.
    EXPECT_EQ(b->GetComponent<Marker>(), first);
    ctx.Destroy(first);
    EXPECT_EQ(b->GetComponent<Marker>(), second);
    ctx.FlushDestroys();
    EXPECT_EQ(b->GetComponent<Marker>(), second);
    EXPECT_EQ(b->GetComponent<Other>(), nullptr);
}

// Objects handed from one context to the next: out whole (no hook, nothing of theirs
// left behind), in as if made there and then, and destroyed with their hooks if the
// stash still holds them at the end.
TEST(SceneObject, ReleasedObjectsMoveWholeToTheNextContext) {
    std::vector<std::string> log;
    ReleasedObject moved;
    {
        Context first;
        GameObject* piece = first.CreateObject("piece");
        GameObject* child = first.CreateObject("child", piece->transform());
        // Gives the object a collider, so that leaving must also clear the context's list of
        // shaped objects and arriving must make it visible to physics queries.
        piece->AddComponent<BoxCollider2D>()->size = {1, 1};
        AddRecorder(piece, log, "p");
        AddRecorder(child, log, "c");
        first.Step(0.016f);
        piece->SetActive(false);
        // Release refuses an object that is still active. The refused object stays in the first
        // context, so the later check counts two specific pointers instead of expecting an empty
        // list.
        EXPECT_THROW(first.Release({first.CreateObject("awake")}), std::logic_error);
        log.clear();
        auto released = first.Release({piece});
        ASSERT_EQ(released.size(), 1u);
        // One entry comes back per released root, and it carries the whole subtree: the piece and
        // its child.
        ASSERT_EQ(released[0].objects.size(), 2u);
        EXPECT_EQ(released[0].objects[0].get(), piece);  // the root first
        EXPECT_TRUE(log.empty());                        // no hook on the way out
        EXPECT_EQ(first.Find("piece"), nullptr);
        EXPECT_EQ(std::count_if(first.objects().begin(), first.objects().end(),
                                [&](const auto& o) { return o.get() == piece || o.get() == child; }),
                  0);
        EXPECT_TRUE(first.shapedObjects().empty());
        moved = std::move(released[0]);
    }  // the first context goes, and takes nothing of what left it
    EXPECT_TRUE(log.empty());

    Context second;
    GameObject* before = second.CreateObject("before");
    AddRecorder(before, log, "b");
    GameObject* holder = second.CreateObject("holder");
    GameObject* piece = second.Adopt(std::move(moved), holder->transform());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(&piece->context(), &second);
    EXPECT_EQ(piece->transform()->parent(), holder->transform());
    // Adoption assigns a fresh creation order, which places the piece after objects already in the
    // second context when hooks run.
    EXPECT_GT(piece->transform()->creationOrder(), holder->transform()->creationOrder());
    piece->SetActive(true);
    log.clear();
    second.Step(0.016f);
    // Its hooks run in the new context, after the objects made before it; it started
    // in the first one and does not start again.
    EXPECT_EQ(log, (std::vector<std::string>{"b:Start", "b:Update", "p:Update", "c:Update", "b:LateUpdate",
                                             "p:LateUpdate", "c:LateUpdate"}));
    // Neither holder nor piece was moved, so the 1 by 1 box covers the origin and the query finds
    // it through the new context.
    EXPECT_EQ(Physics2D::OverlapPoint(second, {0, 0}), piece->GetComponent<BoxCollider2D>());

    piece->SetActive(false);
    log.clear();
    {
        ObjectStash stash;
        for (ReleasedObject& r : second.Release({piece})) stash.Put("piece", std::move(r));
        EXPECT_EQ(stash.size(), 1u);
        // Taking an unknown key gives an empty result and leaves the stored piece where it is.
        EXPECT_TRUE(stash.Take("other").empty());
    }  // never taken: destroyed with the stash, with its hooks
    // The child is destroyed before its parent. OnDisable is absent because the piece was switched
    // off before the log was cleared.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDestroy", "p:OnDestroy"}));
}
