/*
 * Provides the base unit's shared state: Initialize stores just the callback receiver, and
 * SetIDHolder ignores a new holder while one is set.
 */
#include "sdk/ads/AdsMediationUnit.h"

#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void AdsMediationUnit::Initialize(engine::Component*, IAdsMediationCallbacks* unitCallbacks, bool) {
    callbacks = unitCallbacks;
}

void AdsMediationUnit::SetIDHolder(InternalIDHolder* pId_holder) {
    if (id_holder) {
        OrvLog::Log("ID Holder already set", OrvLogLevel::DEBUG);
        return;
    }
    id_holder = pId_holder;
}

}  // namespace OrvikSDK

}  // namespace vorsk
