#include "SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CommandLine.h"

namespace vitrel::tool {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& Path, const std::string& Reason) {
  throw ToolError(Path + ": cannot write: " + Reason);
}

std::string Errno() {
  return std::strerror(errno);
}

const char* KindOf(mode_t Mode) {
  if (S_ISDIR(Mode)) return "Is a directory";
  if (S_ISFIFO(Mode)) return "a FIFO";
  if (S_ISCHR(Mode)) return "a character device";
  if (S_ISBLK(Mode)) return "a block device";
  if (S_ISSOCK(Mode)) return "a socket";
  return "not a regular file";
}

// Closes on every way out.
class TFd {
 public:
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  int Close() {
    const int r = ::close(FFd);
    FFd = -1;
    return r;
  }

 private:
  int FFd;
};

bool WriteAll(int Fd, const std::vector<uint8_t>& Bytes) {
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The file a path finally names: symbolic links followed, also to a target
// that does not exist yet (which is then made).
std::string Resolve(const std::string& Path) {
  fs::path p = Path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) Fail(Path, ec.message());
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  Fail(Path, "too many levels of symbolic links");
}

void FlushFolder(const std::string& Path, const std::string& Folder) {
  TFd dir(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened or flushed (some file systems) leaves the
  // rename done, as far as this program can tell.
  if (dir.Get() >= 0 && ::fsync(dir.Get()) != 0 && errno != EINVAL && errno != EROFS)
    Fail(Path, "the folder cannot be flushed: " + Errno());
}

}  // namespace

void WriteFileBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  const std::string target = Resolve(Path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) Fail(Path, Errno());
  if (exists && S_ISDIR(old.st_mode)) Fail(Path, KindOf(old.st_mode));
  if (exists && !S_ISREG(old.st_mode))
    Fail(Path, std::string(KindOf(old.st_mode)) + ", not a regular file");
  // Read-only is the owner's word, also to a user who could write anyway.
  if (exists && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
    Fail(Path, "the file is read-only");

  const fs::path folder =
      fs::path(target).parent_path().empty() ? fs::path(".") : fs::path(target).parent_path();
  std::string temporary =
      (folder / ("." + fs::path(target).filename().string() + ".XXXXXX")).string();
  TFd fd(::mkstemp(temporary.data()));
  if (fd.Get() < 0) Fail(Path, Errno());
  bool keepTemporary = false;
  struct TRemover {
    const std::string& Name;
    const bool& Keep;
    ~TRemover() {
      if (!Keep) ::unlink(Name.c_str());
    }
  } remover{temporary, keepTemporary};

  // mkstemp makes the file 600; a new file gets the usual 666 less the umask.
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
    // Keeping the group and owner needs the right to; without it the file
    // is the writer's, as it would be for any new file.
    if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) mode &= 0777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.Get(), mode) != 0) Fail(Path, Errno());
  if (!WriteAll(fd.Get(), Bytes) || ::fsync(fd.Get()) != 0) Fail(Path, Errno());
  if (fd.Close() != 0) Fail(Path, Errno());

  if (exists && old.st_nlink > 1) {
    // Renaming would leave the other links with the old content: rewrite
    // the file itself from the flushed copy, which stays if that fails.
    TFd in(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (in.Get() < 0 || !WriteAll(in.Get(), Bytes) || ::fsync(in.Get()) != 0 || in.Close() != 0) {
      keepTemporary = true;
      Fail(Path, Errno() + " (the new content is in " + temporary + ")");
    }
    return;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) Fail(Path, Errno());
  keepTemporary = true;  // it is the file now
  FlushFolder(Path, folder.string());
}

void RefuseInputAsOutput(const std::string& Output, const std::vector<std::string>& Inputs) {
  for (const std::string& input : Inputs) {
    std::error_code ec;
    if (fs::equivalent(Output, input, ec) && !ec)
      throw ToolError(Output + ": is the input " + input + "; not written over it");
  }
}

}  // namespace vitrel::tool
