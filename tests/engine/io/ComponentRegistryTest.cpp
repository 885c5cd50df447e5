/*
 * Checks how a registered component type takes over the fields of its base. With the base
 * registered first, a lookup on the derived type finds both fields; with it missing, the process
 * dies where asserts are on, or the derived type is kept with its own field alone.
 */
#include <gtest/gtest.h>

#include "PromiseCatcher.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/scene/Component.h"

using namespace snake;

namespace {
using testing_support::Caught;
using testing_support::PromiseCatcher;

class Base : public engine::Component {
 public:
  int inherited = 0;
};
class Derived : public Base {
 public:
  int own = 0;
};

// Leaves Base out on purpose: whether the caller registered it beforehand is the condition these
// tests vary.
void RegisterDerivedOnly(engine::ComponentRegistry& registry) {
  registry.Register<Derived>("Derived").Field("own", &Derived::own).Inherits<Base>();
}

TEST(ComponentRegistry, ADerivedTypeTakesOverItsBasesFields) {
  engine::ComponentRegistry registry;
  registry.Register<Base>("Base").Field("inherited", &Base::inherited);
  RegisterDerivedOnly(registry);
  const engine::ComponentType* derived = registry.Find("Derived");
  ASSERT_NE(derived, nullptr);
  EXPECT_NE(derived->FindField("inherited"), nullptr);
  EXPECT_NE(derived->FindField("own"), nullptr);
}

TEST(ComponentRegistryDeathTest, InheritingFromATypeNotRegisteredIsABrokenPromise) {
  // Without asserts the broken promise does not end the process, and EXPECT_DEATH would fail for
  // that reason alone.
  if (!snake::kAssertsOn) GTEST_SKIP() << "this build takes the way out";
  EXPECT_DEATH(
      {
        engine::ComponentRegistry registry;
        RegisterDerivedOnly(registry);
      },
      "assertion failed: register the base type before the types that inherit its fields");
}

TEST(ComponentRegistry, WithTheBaseMissingAReleaseKeepsOnlyTheOwnFields) {
  engine::ComponentRegistry registry;
  // Set up before the registration, so that the broken promise is counted.
  PromiseCatcher caught;
  RegisterDerivedOnly(registry);
  EXPECT_EQ(caught.count(), Caught(1));
  const engine::ComponentType* derived = registry.Find("Derived");
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->FindField("inherited"), nullptr);
  EXPECT_NE(derived->FindField("own"), nullptr);
}

}  // namespace
