#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace vorsk {
struct Probe {};
template <class T>
struct Holder {};
}  // namespace vorsk
namespace other {
struct Probe {};
}  // namespace other

namespace {

struct Case {
    const std::type_info& type;
    std::string name;
    std::string qualified;
};

// Logs name types as the system does: the project's own namespace is left out everywhere,
// any other namespace stays (dotted in full names).
TEST(TypeNameTest, TheProjectNamespaceIsLeftOutOfLoggedNames) {
    const Case cases[] = {
        {typeid(vorsk::Probe), "Probe", "Probe"},
        {typeid(vorsk::Holder<vorsk::Probe>), "Holder<Probe>", "Holder<Probe>"},
        {typeid(vorsk::Holder<other::Probe>), "Holder<other::Probe>", "Holder<other.Probe>"},
        {typeid(other::Probe), "Probe", "other.Probe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::TypeNameOf(c.type), c.name) << c.qualified;
        EXPECT_EQ(engine::QualifiedTypeNameOf(c.type), c.qualified);
    }
}

}  // namespace
