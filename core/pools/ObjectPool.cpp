/*
 * Hands out copies of a template from a stack of switched-off ones and builds another only when
 * the stack is empty. Each copy carries a PooledObject that points back at its pool, by which
 * returns find their way and the pool knows its own copies. Between contexts the copies travel
 * through the stash: StashInstances releases them under the template's path, and a later
 * Initialize with the same path adopts them.
 */
#include "core/pools/ObjectPool.h"
#include "engine/scene/Context.h"

#include <algorithm>
#include <stdexcept>

namespace Quillfen::Core {

using namespace Engine;

void ObjectPool::Initialize() {
    int made = 0;
    if (Engine::ObjectStash* stash = context().stash; stash && !templatePath.empty()) {
        // Copies kept from before, in the order they were made: the first ones
        // stand where a fresh pool's would, the later ones come out after them.
        std::vector<GameObject*> kept;
        for (ReleasedObject& r : stash->Take(templatePath)) {
            GameObject* copy = context().Adopt(std::move(r), transform());
            // The tag still names the pool that stashed the copy, so it is pointed at this one
            // before anything can return it.
            if (auto* pooled = copy->GetComponent<PooledObject>()) pooled->pool = this;
            kept.push_back(copy);
        }
        // With 5 kept copies k0 to k4 and an initialSize of 3, first is 3 and the stack becomes k3
        // k4 k0 k1 k2. GetObject takes from the back, so k2, k1 and k0 come out as in a fresh
        // pool, then k4 and k3.
        const size_t first = std::min(kept.size(), static_cast<size_t>(std::max(0, initialSize)));
        instances_.assign(kept.begin() + static_cast<long>(first), kept.end());
        instances_.insert(instances_.end(), kept.begin(), kept.begin() + static_cast<long>(first));
        made = created_ = static_cast<int>(kept.size());
    }
    // Adopted copies count towards initialSize, so only the shortfall is built.
    for (; made < initialSize; ++made) {
        GameObject* copy = CreateInstance();
        copy->SetActive(false);
        instances_.push_back(copy);
    }
}

GameObject* ObjectPool::CreateInstance() {
    GameObject* copy = nullptr;
    if (templateBuilder) {
        copy = templateBuilder(transform());
    } else {
        copy = context().templates.Instantiate(templatePath, transform());
    }
    if (!copy)
        throw std::runtime_error("object pool \"" + gameObject()->name + "\" has no template \"" + templatePath + "\"");
    // StashInstances looks for copies among the pool's direct children, so a builder that put its
    // copy elsewhere is corrected here.
    if (copy->transform()->parent() != transform()) copy->transform()->SetParent(transform(), false);
    copy->AddComponent<PooledObject>()->pool = this;
    ++created_;
    return copy;
}

GameObject* ObjectPool::GetObject() {
    GameObject* obj = nullptr;
    if (!instances_.empty()) {
        obj = instances_.back();
        instances_.pop_back();
    } else {
        // A copy built on demand goes straight to the caller and joins the stack only when it is
        // returned.
        obj = CreateInstance();
    }
    obj->SetActive(true);
    return obj;
}

void ObjectPool::ReturnObject(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    // An object returned twice must not be on the stack twice, or two callers of GetObject would
    // share it.
    if (std::find(instances_.begin(), instances_.end(), obj) == instances_.end()) instances_.push_back(obj);
}

void ObjectPool::StashInstances(const std::vector<ObjectPool*>& pools) {
    std::vector<GameObject*> copies;
    std::vector<const std::string*> keys;
    for (ObjectPool* pool : pools) {
        if (!pool || !pool->context().stash || pool->templatePath.empty()) continue;
        const size_t first = copies.size();
        for (Transform* child : pool->transform()->children()) {
            GameObject* g = child->gameObject();
            auto* pooled = g->GetComponent<PooledObject>();
            if (pooled && pooled->pool == pool && !g->isDestroyed()) copies.push_back(g);
        }
        // Initialize relies on creation order. Sorting starts at this pool's first entry, so the
        // pools' ranges don't mix.
        std::sort(copies.begin() + static_cast<long>(first), copies.end(),
                  [](const GameObject* a, const GameObject* b) {
                      return a->transform()->creationOrder() < b->transform()->creationOrder();
                  });
        // Only the new slots are filled. Pools with 2 and 3 copies give keys for [0, 2) and [2,
        // 5), which the last loop finds again by comparing the string addresses.
        keys.resize(copies.size(), &pool->templatePath);
        pool->instances_.clear();
        pool->created_ = 0;
    }
    if (copies.empty()) return;
    // Switched off before the release, because Initialize doesn't do it for adopted copies.
    for (GameObject* copy : copies) copy->SetActive(false);
    // One context serves the whole call, so all the pools passed in must belong to it.
    Context& ctx = copies.front()->context();
    std::vector<ReleasedObject> released = ctx.Release(copies);
    // Each pool's copies lie together: one hand-over a pool.
    for (size_t i = 0, j = 0; i < released.size(); i = j) {
        for (j = i + 1; j < released.size() && keys[j] == keys[i];) ++j;
        ctx.stash->Put(*keys[i], released.data() + i, released.data() + j);
    }
}

void ObjectPool::Reset() {
    std::vector<PooledObject*> pooled;
    for (Transform* child : transform()->children()) child->gameObject()->GetComponentsInChildren<PooledObject>(pooled);
    for (PooledObject* p : pooled) {
        // Copies already switched off are passed over, as is one that is on beneath a switched-off
        // parent.
        if (p->gameObject()->activeInHierarchy()) ReturnObject(p->gameObject());
    }
}

void AutoKillPooled::OnEnable() {
    // A fresh copy wakes before its pool tags it, so look again until found.
    if (!pooledObject) pooledObject = GetComponent<PooledObject>();
    // Counted anew at each switching on, so a reused copy gets its full time.
    accTime = 0.0f;
}

void AutoKillPooled::Update() {
    if (!pooledObject) pooledObject = GetComponent<PooledObject>();
    accTime += context().time.deltaTime;
    // The same margin as timed waits: 120 frames of 1/60 s reach 2 s.
    if (accTime + 1e-4f >= time && pooledObject && pooledObject->pool) pooledObject->pool->ReturnObject(gameObject());
}

}  // namespace Quillfen::Core
