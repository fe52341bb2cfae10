#pragma once
// The file of score reports that could not be stored yet: one line a report,
// "<leaderboard>\t<player id>\t<score>". It is outside input (an earlier build,
// a crash or a person may have written it), so every line is checked, and it
// is bounded: at kMaxLines it is rewritten with each board's and player's best
// report only, which is all the store keeps anyway.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace wm {

class PendingScores {
 public:
  // A line beyond this many is never written: the file is compacted first.
  static constexpr size_t kMaxLines = 1000;
  // Longer lines are not ours (a board name and an id take a few dozen bytes).
  static constexpr size_t kMaxLineBytes = 256;
  // Reading stops here: a file this large was not written by the bounded writer.
  static constexpr uint64_t kMaxReadBytes = 64ull << 20;
  static constexpr size_t kMaxNameBytes = 64;  // a board name or a player id
  static constexpr int64_t kMaxScore = 2147483647;
  // Stands for the local player when the database (which holds its id) could not be opened.
  static constexpr const char* kOfflinePlayer = "local-offline";

  // `boards`: the leaderboards that exist; empty accepts any well-formed name.
  PendingScores(std::string path, std::vector<std::string> boards);

  // Empty when a report may be stored or kept, otherwise why not.
  std::string Check(const std::string& board, const std::string& player, int64_t score) const;

  using Key = std::pair<std::string, std::string>;  // board, player
  struct Contents {
    std::map<Key, int64_t> best;      // the smallest score of each board and player
    size_t lines = 0;                 // lines read, good or bad
    std::vector<std::string> problems;  // "<file>:<line>: <what>" of each line refused
  };
  // What the file holds; an absent file holds nothing.
  Contents Read() const;

  // Keeps one report; false when it could not be written.
  bool Append(const std::string& board, const std::string& player, int64_t score);
  // Replaces the file by `best` (removes it when empty); false on failure.
  bool Rewrite(const std::map<Key, int64_t>& best);
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  std::vector<std::string> m_boards;
  size_t m_lines = 0;      // lines in the file, counted on first use
  bool m_counted = false;
};

}  // namespace wm
