#include "ioc/Inject.h"

#include <algorithm>

namespace ioc {

namespace detail {
std::vector<std::vector<InjectBase*>*>& FieldScopes() {
    static thread_local std::vector<std::vector<InjectBase*>*> scopes;
    return scopes;
}
Injectable*& PendingOwner() {
    static thread_local Injectable* owner = nullptr;
    return owner;
}
// A field belongs to the pending owner only when it lies inside the owner's object; members of a
// derived class follow their bases closely, so a generous bound keeps unrelated objects out.
constexpr uintptr_t kMaxOwnerExtent = 1 << 16;

void RegisterField(InjectBase* field) {
    auto& scopes = FieldScopes();
    if (!scopes.empty()) {
        scopes.back()->push_back(field);
        return;
    }
    Injectable* owner = PendingOwner();
    if (!owner) return;
    auto o = reinterpret_cast<uintptr_t>(owner);
    auto f = reinterpret_cast<uintptr_t>(field);
    if (f > o && f - o < kMaxOwnerExtent) owner->AdoptField(field);
}
}  // namespace detail

FieldScope::FieldScope() {
    detail::FieldScopes().push_back(&fields);
    detail::PendingOwner() = nullptr;
}

FieldScope::~FieldScope() {
    auto& scopes = detail::FieldScopes();
    auto it = std::find(scopes.begin(), scopes.end(), &fields);
    if (it != scopes.end()) scopes.erase(it);
    detail::PendingOwner() = nullptr;
}

InjectBase::InjectBase(const std::type_info& type, const char* name, std::string key)
    : type_(&type), name_(name), key_(std::move(key)) {
    detail::RegisterField(this);
}

InjectBase::InjectBase(const InjectBase& other) : type_(other.type_), name_(other.name_), key_(other.key_) {
    detail::RegisterField(this);
}

InjectBase::~InjectBase() {
    if (owner_) owner_->ForgetField(this);
    // A field that dies while a scope is still open (a temporary made in a constructor) must not
    // be injected afterwards.
    for (auto* scope : detail::FieldScopes()) std::erase(*scope, this);
}

Injectable::Injectable() {
    if (detail::FieldScopes().empty()) detail::PendingOwner() = this;
}

Injectable::~Injectable() {
    if (detail::PendingOwner() == this) detail::PendingOwner() = nullptr;
    for (InjectBase* f : fields_) f->owner_ = nullptr;
}

void Injectable::AdoptFields(const std::vector<InjectBase*>& fields) {
    for (InjectBase* f : fields) AdoptField(f);
}

void Injectable::AdoptField(InjectBase* field) {
    if (field->owner_ == this) return;
    if (field->owner_) field->owner_->ForgetField(field);
    field->owner_ = this;
    fields_.push_back(field);
}

void Injectable::ForgetField(InjectBase* field) {
    std::erase(fields_, field);
    if (field->owner_ == this) field->owner_ = nullptr;
}

}  // namespace ioc
