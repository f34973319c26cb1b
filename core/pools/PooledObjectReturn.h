#pragma once
#include "core/pools/ObjectPool.h"

namespace Quillfen::Core {

// Returns a pooled object to the pool that made it; an object from no pool is
// switched off.
inline void ReturnToPool(Engine::GameObject* obj) {
    if (!obj) return;
    if (auto* pooled = obj->GetComponent<PooledObject>(); pooled && pooled->pool) {
        pooled->pool->ReturnObject(obj);
    } else {
        obj->SetActive(false);
    }
}

}  // namespace Quillfen::Core
