// Heading along a planned path: from the leg the walker is on, never back to a corner passed.
#include <gtest/gtest.h>

#include "qa/solution_route.hpp"

namespace {

TEST(SolutionRoute, HeadingFollowsTheLegTheWalkerIsOn) {
  wm::NavPath path;
  path.corners = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};  // east, then north
  struct Case {
    wm::Vec3 at;
    wm::Vec3 expected;
    const char* why;
  };
  const Case cases[] = {
      {{0.1f, 0, 0}, {1, 0, 0}, "at the start: along the first leg"},
      {{1.0f, 0, 0.05f}, {1, 0, 0}, "past the start (more than the look-ahead): still on, not back"},
      {{3.8f, 0, 0}, {0, 0, 1}, "within the look-ahead of the turn: the next corner"},
      {{4.0f, 0, 2.0f}, {0, 0, 1}, "on the second leg"},
      {{4.0f, 0, 3.7f}, {0, 0, 1}, "close to the end, not yet arrived"},
      {{4.0f, 0, 4.1f}, {0, 0, 0}, "arrived"},
  };
  for (const Case& c : cases) {
    const wm::Vec3 h = solution::Heading(path, c.at);
    EXPECT_NEAR(h.x, c.expected.x, 0.05f) << c.why;
    EXPECT_NEAR(h.z, c.expected.z, 0.05f) << c.why;
  }
}

}  // namespace
