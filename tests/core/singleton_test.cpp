/*
 * Exercises two singleton lifetimes: a component that arrives with a loaded scene and moves to the
 * persistent one, and a plain object built on first access. The fixture wraps ProbeService in
 * scene JSON, loads scenes one after another, and compares the static instance with a static count
 * of creation work. Destruction takes effect at the end of a frame, so the tests step the world
 * before they expect an object to be gone.
 */
#include <gtest/gtest.h>

#include "core/lazy_singleton.hpp"
#include "core/singleton_persistent.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/test_world.hpp"

// A persistent service for the tests; counts its own creation work.
class ProbeService : public SingletonPersistent<ProbeService> {
  WM_COMPONENT(ProbeService, SingletonPersistent<ProbeService>)
 public:
  int id = 0;
  static inline int instanceCreations = 0;

 protected:
  void OnInstanceCreated() override { ++instanceCreations; }
};
WM_REGISTER_COMPONENT(ProbeService) { r.Field("id", &ProbeService::id); }

namespace {

class PersistentSingleton : public ::testing::Test {
 protected:
  // The counter is static and outlives the fixture's world, so without this reset a test would
  // start from the previous test's count.
  void SetUp() override { ProbeService::instanceCreations = 0; }
  void LoadScene(const std::string& name, const std::string& objects) {
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson(name, R"({"objects": [)" + objects + "]}", name + ".json");
  }
  static std::string Service(int id) {
    return R"({"name": "Service", "components": [{"type": "ProbeService", "id": )" + std::to_string(id) + "}]}";
  }
  wm::test::TestWorld w;
};

TEST_F(PersistentSingleton, FirstCopyStaysTheInstanceAndLaterCopiesVanish) {
  EXPECT_FALSE(ProbeService::IsInstanced());
  LoadScene("Startup", Service(1));
  ProbeService* first = ProbeService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 1);
  EXPECT_TRUE(first->GetGameObject().GetScene()->IsPersistent());

  LoadScene("Menu", Service(2));
  wm::Ref<wm::GameObject> copy(w->ActiveScene()->Find("Service"));
  ASSERT_TRUE(copy);
  // The duplicate still exists right after the load; this step removes it, and the Ref then reads
  // null.
  w.Step();
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(ProbeService::Instance(), first);
  EXPECT_EQ(ProbeService::instanceCreations, 1);  // the copy did no creation work
  EXPECT_EQ(w->FindObjectsOfType<ProbeService>().size(), 1u);
}

TEST_F(PersistentSingleton, AServiceUnderAParentLastsOnlyAsLongAsItsScene) {
  LoadScene("A", R"({"name": "Services", "children": [)" + Service(1) + "]}");
  ProbeService* parented = ProbeService::Instance();
  ASSERT_NE(parented, nullptr);
  EXPECT_FALSE(parented->GetGameObject().GetScene()->IsPersistent());

  LoadScene("B", R"({"name": "Empty"})");
  EXPECT_FALSE(ProbeService::IsInstanced());
  // The static instance has to be cleared along with scene A, or this service would be treated as
  // a duplicate.
  LoadScene("C", Service(3));
  ASSERT_TRUE(ProbeService::IsInstanced());
  EXPECT_EQ(ProbeService::Instance()->id, 3);
}

TEST_F(PersistentSingleton, IsInstancedReadsFalseOnceTheOnlyCopyIsDestroyed) {
  LoadScene("Startup", Service(1));
  ASSERT_TRUE(ProbeService::IsInstanced());
  wm::Destroy(&ProbeService::Instance()->GetGameObject());
  EXPECT_TRUE(ProbeService::IsInstanced());  // present until the end of the frame
  w.Step();
  EXPECT_FALSE(ProbeService::IsInstanced());
  EXPECT_EQ(ProbeService::Instance(), nullptr);
}

class Counted : public LazySingleton<Counted> {
  // The constructor is private, so the base needs friendship to build the object.
  friend class LazySingleton<Counted>;
  Counted() { ++constructions; }

 public:
  static inline int constructions = 0;
  int value = 0;
};

TEST(LazySingletonTest, ConstructedOnFirstUseThenTheSameObject) {
  // Relies on no earlier use of Counted in this process, since the count is not reset.
  EXPECT_EQ(Counted::constructions, 0);
  Counted& a = Counted::Instance();
  a.value = 7;
  EXPECT_EQ(Counted::constructions, 1);
  EXPECT_EQ(&Counted::Instance(), &a);
  EXPECT_EQ(Counted::Instance().value, 7);
  EXPECT_EQ(Counted::constructions, 1);
}

}  // namespace
