// The connectivity verifier against a loopback port that answers, one that
// does not, and a file target.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "platform/services/connectivity_verifier.hpp"
#include "support/test_world.hpp"

namespace {

// A listening loopback socket on a free port.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The address starts zeroed, so bind asks for port 0 and the kernel picks a free one;
    // getsockname then reads back which, and has to come after bind.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // No accept follows anywhere: the kernel completes a connection from the listen backlog, which
    // is enough for a connect to succeed.
    listen(fd, 4);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { Close(); }
  // The descriptor is reset to -1, so the destructor does nothing after an explicit Close. The
  // port number stays readable.
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

TEST(ConnectivityVerifier, BothVerdictsFromLoopbackAndFiles) {
  Listener open;
  Listener closed;
  // This port was bound a moment ago and is then released, so it is a well-formed target with
  // nothing listening on it.
  std::string closedTarget = "tcp://127.0.0.1:" + std::to_string(closed.port);
  closed.Close();
  wm::test::TempFolder folder;
  // One byte is enough for a file target, whereas the sqlite target below rejects readable text
  // that is no database.
  std::ofstream(folder.File("db")) << "x";
  std::ofstream(folder.File("text.sqlite")) << "not a database, though the file is there and can be read";
  sqlite3* real = nullptr;
  ASSERT_EQ(sqlite3_open(folder.File("real.sqlite").c_str(), &real), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(real, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(real);
  struct Case {
    std::string target;
    bool verified;
  } cases[] = {{"tcp://127.0.0.1:" + std::to_string(open.port), true},
               {closedTarget, false},
               {"file://" + folder.File("db"), true},
               {"file://" + folder.File("missing"), false},
               {"sqlite://" + folder.File("real.sqlite"), true},
               {"sqlite://" + folder.File("text.sqlite"), false},
               {"sqlite://" + folder.File("missing"), false},
               {"", false},
               {"ftp://127.0.0.1:21", false}};
  for (const auto& c : cases) EXPECT_EQ(wm::ConnectivityVerifier::Check(c.target, 500), c.verified) << c.target;
}

TEST(ConnectivityVerifier, AnnouncesAChangeOfVerdictOnTheMainThreadOnce) {
  Listener open;
  wm::test::TestWorld w;
  auto& o = w.Create("Net");
  auto& v = o.AddComponent<wm::ConnectivityVerifier>();
  v.interval = 30;
  v.target = "tcp://127.0.0.1:" + std::to_string(open.port);
  std::vector<bool> heard;
  wm::Subscriptions subs;
  subs.Add(v.OnStatusChanged, [&](bool on) { heard.push_back(on); });
  EXPECT_TRUE(v.CheckAndWait());
  w.Step(2);
  // The event is checked after the world has stepped, not straight after the call that returned
  // the verdict.
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(v.CheckAndWait());  // same verdict: nothing new
  w.Step(2);
  open.Close();
  EXPECT_FALSE(v.CheckAndWait());
  w.Step(2);
  // Three checks leave two entries, so the repeated true added none.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
