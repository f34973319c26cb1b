/*
 * Keeps copies of one template ready so that callers reuse them instead of building new ones.
 * Inactive copies wait in instances_; GetObject takes one out and activates it, and ReturnObject
 * deactivates it and puts it back. AutoKillPooled returns its own object to the pool once its time
 * has run out.
 */
#include "engine/Context.h"
#include "core/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

namespace Quillfen::Core {

using namespace Engine;

void ObjectPool::Initialize() {
    for (int i = 0; i < initialSize; ++i) {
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
    if (!copy) throw std::runtime_error("object pool \"" + gameObject()->name + "\" has no template \"" + templatePath + "\"");
    if (copy->transform()->parent() != transform()) copy->transform()->SetParent(transform(), false);
    copy->AddComponent<PooledObject>()->pool = this;
    ++created_;
    return copy;
}

// Hands out the copy returned last. An empty pool grows by one copy instead of failing, so
// created_ can pass initialSize.
GameObject* ObjectPool::GetObject() {
    GameObject* obj = nullptr;
    if (!instances_.empty()) {
        obj = instances_.back();
        instances_.pop_back();
    } else {
        obj = CreateInstance();
    }
    obj->SetActive(true);
    return obj;
}

void ObjectPool::ReturnObject(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    // A second return of the same object must not list it twice, or two later GetObject calls
    // would hand one object to two callers.
    if (std::find(instances_.begin(), instances_.end(), obj) == instances_.end()) instances_.push_back(obj);
}

void ObjectPool::Reset() {
    std::vector<PooledObject*> pooled;
    for (Transform* child : transform()->children()) child->gameObject()->GetComponentsInChildren<PooledObject>(pooled);
    for (PooledObject* p : pooled) {
        if (p->gameObject()->activeInHierarchy()) ReturnObject(p->gameObject());
    }
}

void AutoKillPooled::OnEnable() {
    // A fresh copy wakes before its pool tags it, so look again until found.
    if (!pooledObject) pooledObject = GetComponent<PooledObject>();
    // Copies are reused, so the count restarts at each activation; otherwise a second use would
    // end early.
    accTime = 0.0f;
}

void AutoKillPooled::Update() {
    if (!pooledObject) pooledObject = GetComponent<PooledObject>();
    accTime += context().time.deltaTime;
    // The same margin as timed waits: 120 frames of 1/60 s reach 2 s.
    if (accTime + 1e-4f >= time && pooledObject && pooledObject->pool) pooledObject->pool->ReturnObject(gameObject());
}

}  // namespace Quillfen::Core
