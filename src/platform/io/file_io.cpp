/*
 * Reads, writes and sets aside whole files, reporting system errors through return values and
 * optional messages. WriteFileAtomic fills a uniquely named temporary beside the target, syncs it
 * and renames it into place. RemoveStaleTemporaries depends on that naming to find what ended
 * processes left behind. MoveAside and CopyAside share one scheme of time-stamped names.
 */
#include "platform/io/file_io.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace wm {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// Closes a descriptor when it goes out of scope.
struct Fd {
  // Negative means nothing to close; code that closes by hand must put -1 back, or the destructor
  // would close the number again.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string AsidePath(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = path + ".broken-" + stamp;
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link counts as a taken name. Later
  // tries add "-1", "-2" and so on.
  for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++i)
    aside = path + ".broken-" + stamp + "-" + std::to_string(i);
  return aside;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error, uint64_t maxBytes) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  // A missing file gives an empty message, which lets the caller tell "not there" from "cannot be
  // read".
  if (in.fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? "" : Reason(errno));
  struct stat st {};
  // Asking the open descriptor, not the path, describes the very file that is read, even if the
  // path is replaced meanwhile.
  if (::fstat(in.fd, &st) != 0) return fail(Reason(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  auto tooLarge = [&] { return fail("is larger than " + std::to_string(maxBytes) + " bytes"); };
  // Refusing here comes before the reserve, so an oversized file costs no memory. A file of
  // exactly maxBytes passes.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(Reason(errno));
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > maxBytes) return tooLarge();  // it grew while being read
  }
  if (error) error->clear();
  return text;
}

bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error) {
  auto fail = [&](const std::string& what, int code) {
    if (error) *error = what + ": " + Reason(code);
    return false;
  };
  std::filesystem::path target(path);
  std::error_code ec;
  // An error here is not reported at once: if the folder is still missing, the open below fails
  // and gives the reason.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);

  // The new file gets the old one's permissions; a link at `path` is replaced, never followed.
  mode_t mode = 0644;
  struct stat old {};
  const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing) mode = old.st_mode & 07777;

  // A unique name, created exclusively: a file or link someone left under it is never used.
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  Fd out;
  for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
    // The process id separates processes and the counter separates calls within one:
    // "save.json.tmp-4120-0", then "save.json.tmp-4120-1". Only a name already taken leads to
    // another try.
    tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    out.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out.fd < 0 && errno != EEXIST) return fail("cannot create a temporary file beside it", errno);
  }
  if (out.fd < 0) return fail("cannot create a temporary file beside it", EEXIST);
  // Once the temporary exists, failures must leave through here so that it is removed. The code is
  // passed by value, so unlink cannot disturb it by changing errno.
  auto discard = [&](const std::string& what, int code) {
    ::unlink(tmp.c_str());
    return fail(what, code);
  };
  // open takes the umask out of the mode: 0664 under umask 022 would become 0644. fchmod restores
  // the old file's exact bits.
  if (replacing && ::fchmod(out.fd, mode) != 0) return discard("cannot set the temporary file's mode", errno);
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(out.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the data, so p and left advance by n. Zero sets no errno and
    // is reported as a full disk.
    if (n <= 0) return discard("cannot write the temporary file", n < 0 ? errno : ENOSPC);
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // an incomplete file.
  if (::fsync(out.fd) != 0) return discard("cannot sync the temporary file", errno);
  // Closed by hand because close can still report a write error, which the destructor would drop.
  const int closed = ::close(out.fd);
  out.fd = -1;
  if (closed != 0) return discard("cannot close the temporary file", errno);
  // The rename swaps the file in one step: a reader opening the path gets the old contents or the
  // new, never a mixture.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return discard("cannot rename the temporary file over it", errno);
  // The rename itself reaches the disk with the folder.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  // A failure here does not change the result, as the new file is already in place.
  if (Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}; dir.fd >= 0) ::fsync(dir.fd);
  if (error) error->clear();
  return true;
}

// Returns an empty string when the file lies inside the folder, else the reason it does not.
std::string CheckInsideFolder(const std::string& folder, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(folder, ec);
  if (ec) return "the folder " + folder + " cannot be resolved: " + ec.message();
  // Links and ".." are resolved for the part that exists, so the file itself may still be missing.
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec) return "the path cannot be resolved: " + ec.message();
  const fs::path inside = real.lexically_relative(root);
  // Comparing whole path parts matters: from /data/saves, /data/saves2/a gives "../saves2/a" and
  // is refused, though its text starts the same. The folder itself gives "." and passes.
  if (inside.empty() || *inside.begin() == "..")
    return "the path leads outside " + folder + " (to " + real.string() + ")";
  return {};
}

size_t RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".tmp-";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // The writer's process id, then "-<n>": anything else is not one of ours and stays.
    const std::string rest = name.substr(prefix.size());
    // For "save.json.tmp-4120-7" the rest is "4120-7", the dash is at 4 and the pid is 4120.
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789-") != std::string::npos) continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    // Signal 0 delivers nothing and only tests for the process. Just ESRCH proves it gone; a
    // permission error means it exists, so its file stays. This process's own files stay too,
    // since a write may be under way.
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // Links are followed; a folder or a failed lookup gives false.
  return std::filesystem::is_regular_file(path, ec);
}

std::string MoveAside(const std::string& path) {
  std::string aside = AsidePath(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  // An empty string means the move failed; otherwise the file is now found only under the returned
  // name.
  return ec ? std::string() : aside;
}

std::string CopyAside(const std::string& path) {
  std::string aside = AsidePath(path);
  std::error_code ec;
  // With no options given, copy_file refuses an existing destination, so an earlier copy is not
  // overwritten. The original stays in place.
  std::filesystem::copy_file(path, aside, ec);
  return ec ? std::string() : aside;
}

}  // namespace wm
