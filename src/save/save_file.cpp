/*
 * Replaces a file as a whole, reads one back within a size limit and moves a damaged one out of
 * the way, using POSIX calls. Failures come back as text naming the step and the system's reason.
 * The error number is saved before any clean-up call, because closing or unlinking may change it.
 */
#include "save/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

std::string Reason(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

// "saves/a.json" gives "saves", and a bare "a.json" gives ".", the working folder.
std::string FolderOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

// In the same folder as the target, since a rename cannot cross file systems.
std::string TemporaryPathFor(const std::string& path) { return path + ".writing"; }

std::string WriteFileReplacing(const std::string& path, const std::string& content) {
  const std::string tmp = TemporaryPathFor(path);
  // A temporary file left by a killed run is replaced; O_EXCL after the unlink
  // never writes through a link someone put there.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Reason("cannot create the temporary file", errno);
  const char* p = content.data();
  size_t left = content.size();
  // One call may take only part of the data: if 60 of 100 bytes are taken, the next turn offers
  // the remaining 40.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 sets no error number, so it is reported as a full disk.
      int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(tmp.c_str());
      return Reason("cannot write", err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on the disk before the rename; otherwise a crash could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Reason("cannot flush to the disk", err);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Reason("cannot close", err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Reason("cannot replace the file", err);
  }
  // The rename itself reaches the disk with the folder.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the folder is not reported as an error, because the new content is already in
  // place under `path`.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::string ReadWholeFile(const std::string& path, std::string& text, bool& missing) {
  missing = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return Reason("cannot open", errno);
  }
  struct stat st {};
  // A file of exactly 16777216 bytes still passes. The check comes before `text` is cleared, so a
  // refusal leaves the caller's text untouched.
  if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > kMaxSaveFileBytes) {
    ::close(fd);
    return "larger than " + std::to_string(kMaxSaveFileBytes) + " bytes, more than any save the game writes";
  }
  text.clear();
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return Reason("cannot read", err);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return {};
}

std::string SetAside(const std::string& path, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = path + ".broken-" + stamp;
  std::error_code ec;
  // A rename replaces an existing target without asking, so a free name is looked for first: the
  // plain stamp, then "-1", "-2" and so on. With `ec` passed, a failing check ends the search
  // instead of throwing.
  for (int i = 1; std::filesystem::exists(aside, ec); ++i) aside = path + ".broken-" + stamp + "-" + std::to_string(i);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    error = Reason("cannot rename it", errno);
    return {};
  }
  return aside;
}
