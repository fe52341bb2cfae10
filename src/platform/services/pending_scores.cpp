/*
 * Holds score reports as tab-separated lines and boils them down to the smallest score per board
 * and player. Read takes the file line by line, puts each through Check and turns refusals into
 * messages, so one bad line does not cost the others. Append adds single lines and counts them; at
 * the limit it goes through Read and Rewrite instead. Append does not call Check, so a caller must
 * do that first, or the line is refused when read back. The line count is unguarded state: use an
 * object from one thread at a time.
 */
#include "platform/services/pending_scores.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "platform/io/file_io.hpp"

namespace wm {
namespace {

// Board names and player ids are printable ASCII without spaces: what the game and
// the store make. Anything else in the file was not written by us.
bool IsName(const std::string& s) {
  if (s.empty() || s.size() > PendingScores::kMaxNameBytes) return false;
  // The range also shuts out tab and newline, so an accepted name cannot split a line or shift its
  // fields.
  return std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

PendingScores::PendingScores(std::string path, std::vector<std::string> boards)
    : m_path(std::move(path)), m_boards(std::move(boards)) {}

std::string PendingScores::Check(const std::string& board, const std::string& player, int64_t score) const {
  if (!IsName(board)) return "the leaderboard name is not printable text of 1 to 64 bytes";
  if (!m_boards.empty() && std::find(m_boards.begin(), m_boards.end(), board) == m_boards.end())
    return "there is no leaderboard '" + board + "'";
  if (!IsName(player)) return "the player id is not printable text of 1 to 64 bytes";
  if (score < 0 || score > kMaxScore) return "the score " + std::to_string(score) + " is not from 0 to " + std::to_string(kMaxScore);
  return {};
}

PendingScores::Contents PendingScores::Read() const {
  Contents c;
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return c;
  auto refuse = [&](const std::string& what) { c.problems.push_back(m_path + ":" + std::to_string(c.lines) + ": " + what); };
  uint64_t bytes = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++c.lines;
    // The extra 1 stands for the newline that getline removed.
    bytes += line.size() + 1;
    if (bytes > kMaxReadBytes) {
      refuse("the file is larger than " + std::to_string(kMaxReadBytes) + " bytes; the rest is not read");
      break;
    }
    if (line.empty()) continue;
    if (line.size() > kMaxLineBytes) {
      refuse("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
      continue;
    }
    // tab2 inherits npos when there is no first tab, so the next test catches zero or one tab, and
    // its second half a third. "A\tB\t5" gives tab1 = 1 and tab2 = 3.
    const size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) {
      refuse("expected <leaderboard>\\t<player>\\t<score>");
      continue;
    }
    std::string board = line.substr(0, tab1), player = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const char* first = line.data() + tab2 + 1;
    const char* last = line.data() + line.size();
    int64_t score = -1;
    // from_chars stops at the first character it cannot use: "12x" yields 12 with end at the x,
    // hence the comparison with last. "-5" parses and is left to Check.
    auto [end, ec] = std::from_chars(first, last, score);
    if (ec != std::errc() || end != last || first == last) {
      refuse("the score '" + std::string(first, last) + "' is not a whole number from 0 to " + std::to_string(kMaxScore));
      continue;
    }
    if (std::string why = Check(board, player, score); !why.empty()) {
      refuse(why);
      continue;
    }
    auto [it, added] = c.best.emplace(Key{board, player}, score);
    if (!added) it->second = std::min(it->second, score);
  }
  return c;
}

bool PendingScores::Rewrite(const std::map<Key, int64_t>& best) {
  m_counted = true;
  m_lines = best.size();
  if (best.empty()) {
    std::error_code ec;
    // Removing a file that is already absent sets no error, so it counts as success.
    std::filesystem::remove(m_path, ec);
    return !ec;
  }
  std::string text;
  for (const auto& [key, score] : best) text += key.first + '\t' + key.second + '\t' + std::to_string(score) + '\n';
  return WriteFileAtomic(m_path, text);
}

bool PendingScores::Append(const std::string& board, const std::string& player, int64_t score) {
  // Lines left by an earlier run count towards the limit, so the file is read once before the
  // first append.
  if (!m_counted) {
    m_lines = Read().lines;
    m_counted = true;
  }
  if (m_lines >= kMaxLines) {
    // Compact: each board's and player's best is all the store would keep.
    std::map<Key, int64_t> best = Read().best;
    auto [it, added] = best.emplace(Key{board, player}, score);
    if (!added) it->second = std::min(it->second, score);
    if (best.size() >= kMaxLines) {
      // Still full (many player ids): each board's best report alone.
      std::map<std::string, std::pair<std::string, int64_t>> perBoard;
      // On equal scores the entry met first stays, which is the lowest player id in map order.
      for (const auto& [key, s] : best) {
        auto [b, fresh] = perBoard.emplace(key.first, std::pair{key.second, s});
        if (!fresh && s < b->second.second) b->second = {key.second, s};
      }
      best.clear();
      for (const auto& [b, ps] : perBoard) best[{b, ps.first}] = ps.second;
    }
    return Rewrite(best);
  }
  std::ofstream out(m_path, std::ios::app | std::ios::binary);
  out << board << '\t' << player << '\t' << score << '\n';
  // Flushing brings a write error, such as a full disk, into the stream state before success is
  // reported.
  out.flush();
  if (!out) return false;
  ++m_lines;
  return true;
}

}  // namespace wm
