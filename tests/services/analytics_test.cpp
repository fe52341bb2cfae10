// The analytics facade: what is dropped before the service is ready, level
// texts, the session count, parameters by type; and the deep copier.
#include <gtest/gtest.h>

#include "platform/io/preferences.hpp"
#include "platform/services/connectivity_verifier.hpp"
#include "services/internet_manager.hpp"
#include "services/analytics_tracking.hpp"
#include "services/object_copier.hpp"
#include "support/local_services.hpp"

namespace {

TEST(Analytics, EventsBeforeTheServiceIsReadyAreDroppedAndStartIt) {
  wm::test::TestWorld w;
  wm::PreferenceStore prefs{""};
  wm::Preferences::Install(&prefs);
  {
    wm::test::LocalServices services(w.world(), false);
    AnalyticsTracking::TrackEvent("no_controller");  // no controller: dropped
    // The services are verified reachable (the local database opens), whatever this machine's
    // network: the controller starts its service as it is created.
    auto& net = w.Create("Internet");
    auto& verifier = net.AddComponent<wm::ConnectivityVerifier>();
    verifier.target = services.Provider().ReachabilityTarget();
    verifier.interval = 60;
    net.AddComponent<InternetManager>();
    ASSERT_TRUE(verifier.CheckAndWait());
    auto& c = w.Create("Analytics").AddComponent<AnalyticsController>();
    ASSERT_TRUE(c.analyticsIniting || c.analyticsInitialized);  // the start's check is begun on the main thread
    for (int i = 0; i < 5000 && !c.analyticsInitialized; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(c.analyticsInitialized.load());
    // From not ready: the first event is dropped and starts the service.
    c.analyticsInitialized = false;
    c.appInstance = nullptr;
    AnalyticsTracking::TrackEvent("first");  // dropped, and starts the check
    for (int i = 0; i < 5000 && !c.analyticsInitialized; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(c.analyticsInitialized.load());
    AnalyticsTracking::TrackEvent("second");
    AnalyticsTracking::TrackEvent("empty", {});
    AnalyticsTracking::TrackEvent("typed", {{"i", int32_t(3)}, {"d", 0.25}, {"f", 1.5f}, {"l", int64_t(9)}, {"s", std::string("x")}});
    w.Step();  // the session count goes out in the frame after the check
    EXPECT_EQ(services.Events(), (std::vector<std::string>{"second", "typed"}));
    EXPECT_EQ(prefs.GetInt("SESSION_COUNT", 0), 2);  // a fresh install: session 1 sent, 2 stored
    std::ifstream in(wm::AnalyticsStore::Files(services.Folder() + "/analytics").back());
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find(R"("name":"SESSION_COUNT","params":{"value":{"text":"1"}})"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("i":{"int":3},"d":{"float":0.25},"f":{"text":"1.5"},"l":{"text":"9"},"s":{"text":"x"})"), std::string::npos)
        << all;
  }
  wm::Preferences::Install(nullptr);
}

TEST(Analytics, LevelsReadWithThreeDigits) {
  struct Case {
    int level;
    const char* text;
  } cases[] = {{5, "005"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"}, {100, "100"}, {123, "123"}};
  for (auto c : cases) EXPECT_EQ(AnalyticsController::GetLevelFormat(c.level), c.text);
}

struct Note {
  std::string text;
  std::vector<int> marks;
  void Serialize(std::ostream& o) const {
    o << text.size() << ' ' << text << ' ' << marks.size();
    for (int m : marks) o << ' ' << m;
  }
  static Note Deserialize(std::istream& i) {
    Note n;
    size_t len, count;
    i >> len;
    i.get();
    n.text.resize(len);
    i.read(n.text.data(), std::streamsize(len));
    i >> count;
    n.marks.resize(count);
    for (int& m : n.marks) i >> m;
    return n;
  }
};
struct Opaque {
  int x = 1;
};

TEST(ObjectCopier, CopiesDeeplyAndRefusesTypesThatCannotBeWritten) {
  Note original{"two words", {1, 2, 3}};
  auto copy = ObjectCopier::Clone(&original);
  ASSERT_TRUE(copy);
  original.marks[0] = 99;
  EXPECT_EQ(copy->text, "two words");
  EXPECT_EQ(copy->marks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ObjectCopier::Clone<Note>(nullptr), nullptr);
  Opaque o;
  EXPECT_THROW(ObjectCopier::Clone(&o), std::invalid_argument);
  EXPECT_THROW(ObjectCopier::Clone<Opaque>(nullptr), std::invalid_argument);  // the type is checked first
}

}  // namespace
