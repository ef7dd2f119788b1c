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
    : _type(&type), _name(name), _key(std::move(key)) {
    detail::RegisterField(this);
}

InjectBase::InjectBase(const InjectBase& other) : _type(other._type), _name(other._name), _key(other._key) {
    detail::RegisterField(this);
}

InjectBase::~InjectBase() {
    if (_owner) _owner->ForgetField(this);
    // A field that dies while a scope is still open (a temporary made in a constructor) must not
    // be injected afterwards.
    for (auto* scope : detail::FieldScopes()) std::erase(*scope, this);
}

Injectable::Injectable() {
    if (detail::FieldScopes().empty()) detail::PendingOwner() = this;
}

Injectable::~Injectable() {
    if (detail::PendingOwner() == this) detail::PendingOwner() = nullptr;
    for (InjectBase* f : _fields) f->_owner = nullptr;
}

void Injectable::AdoptFields(const std::vector<InjectBase*>& fields) {
    for (InjectBase* f : fields) AdoptField(f);
}

void Injectable::AdoptField(InjectBase* field) {
    if (field->_owner == this) return;
    if (field->_owner) field->_owner->ForgetField(field);
    field->_owner = this;
    _fields.push_back(field);
}

void Injectable::ForgetField(InjectBase* field) {
    std::erase(_fields, field);
    if (field->_owner == this) field->_owner = nullptr;
}

}  // namespace ioc
