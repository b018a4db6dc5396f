/*
 * Moves bytes between files and fixed 64 KiB buffers, so that most single-byte calls need no
 * system call. On the reading side Peek and Get drain the buffer and Refill loads it again, from a
 * descriptor or from a string held in memory, until the data or a Ctrl-Z ends it. On the writing
 * side Put and Write fill the buffer and Flush empties it; Sync and Close flush first. A
 * descriptor of -1 means that nothing is open. The free functions read whole files through
 * ByteReader, and delete, rename and sync by path.
 */
#include "platform/byte_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/file_checks.hpp"
#include "platform/run_error.hpp"

namespace {

// Closes a descriptor when a check after the open stops the run.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(int fd) : fd_(fd) {}
  ~DescriptorGuard() {
    if (fd_ >= 0) close(fd_);
  }
  // Gives up ownership: the guard then holds -1 and its destructor closes nothing.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

ssize_t ReadRetrying(int fd, char* buffer, std::size_t size) {
  ssize_t got = 0;
  do {
    // A signal that arrives before any byte was read makes read fail with EINTR; that is no file
    // error, so the call is repeated.
    got = read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

bool ByteReader::Open() {
  // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
  const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  DescriptorGuard guard(fd);
  // Examined through the descriptor and before fd_ is set, so a refused file is never read and the
  // guard still owns it.
  StopUnlessRegularFile(fd, path_);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    StopOnFileError(errno, false, path_, "opening for reading");
  // Ownership passes here, after the last check; without Release the descriptor would be closed at
  // return while fd_ still named it.
  fd_ = guard.Release();
  return true;
}

ByteReader::ByteReader(std::string path) : path_(std::move(path)) {
  if (!Open()) StopOnFileError(errno, false, path_, "opening for reading");
}

std::optional<ByteReader> ByteReader::OpenIfExists(std::string path) {
  std::optional<ByteReader> reader;
  // Built here and then moved in, because emplace itself could not call the private NoOpen
  // constructor.
  reader.emplace(ByteReader(std::move(path), NoOpen{}));
  if (!reader->Open()) {
    if (errno == ENOENT) return std::nullopt;
    StopOnFileError(errno, false, reader->path_, "opening for reading");
  }
  return reader;
}

ByteReader ByteReader::FromBytes(std::string name, std::string bytes) {
  ByteReader reader(std::move(name), NoOpen{});
  reader.memory_ = std::move(bytes);
  reader.inMemory_ = true;
  return reader;
}

ByteReader::ByteReader(ByteReader&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      memory_(std::move(other.memory_)),
      memoryPos_(other.memoryPos_),
      inMemory_(other.inMemory_),
      ended_(other.ended_),
      pos_(other.pos_),
      len_(other.len_) {
  // Bytes from len_ on are never handed out, so the filled part is enough.
  std::memcpy(buffer_, other.buffer_, len_);
}

ByteReader::~ByteReader() {
  if (fd_ >= 0) close(fd_);
}

// Loads the next stretch and returns false once there is none. A file of 70000 bytes without
// Ctrl-Z gives 65536, then 4464, then 0, which sets ended_. Peek calls this only when pos_ ==
// len_, so no unread byte is overwritten.
bool ByteReader::Refill() {
  if (ended_) return false;
  if (inMemory_) {
    // copy takes at most what is left after memoryPos_, and gives 0 once that equals the string's
    // size, just as read does at the end of a file.
    len_ = memory_.copy(buffer_, sizeof buffer_, memoryPos_);
    memoryPos_ += len_;
  } else {
    if (fd_ < 0) return false;
    const ssize_t got = ReadRetrying(fd_, buffer_, sizeof buffer_);
    if (got < 0) StopOnFileError(errno, false, path_, "reading");
    len_ = static_cast<std::size_t>(got);
  }
  pos_ = 0;
  // The first Ctrl-Z ends the file: cut the buffer there and read no more.
  if (const void* mark = std::memchr(buffer_, kEndOfFileMark, len_)) {
    // With the mark at offset 10, bytes 0 to 9 are still handed out and the next call returns
    // false at ended_. With the mark at offset 0 nothing is left and this call returns false.
    len_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_);
    ended_ = true;
  }
  if (len_ == 0) {
    ended_ = true;
    return false;
  }
  return true;
}

void ByteReader::Rewind() {
  if (inMemory_) {
    memoryPos_ = 0;
  } else {
    if (fd_ < 0) StopRun(RunErrorCode::kFileNotOpen, path_);
    if (lseek(fd_, 0, SEEK_SET) != 0) StopOnFileError(errno, false, path_, "reading");
  }
  ended_ = false;
  // An empty buffer forces the next Peek to refill from the start; old bytes would otherwise come
  // before the first one.
  pos_ = len_ = 0;
}

void ByteReader::Close() {
  if (fd_ < 0) {
    ended_ = true;
    pos_ = len_ = 0;
    return;
  }
  // fd_ is cleared before close, so that the destructor does not close the same number again if
  // the close fails.
  const int fd = std::exchange(fd_, -1);
  ended_ = true;
  pos_ = len_ = 0;
  if (close(fd) != 0) StopOnFileError(errno, false, path_, "closing");
}

ByteWriter::ByteWriter(std::string path, Links links) : path_(std::move(path)) {
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  if (links == Links::kRefuse) {
    flags |= O_NOFOLLOW;
    // A temporary is made afresh: a plain file left in its place (by a
    // stopped run, or planted as a hard link to another file) is unlinked,
    // never truncated, so that only a new file is written. Anything else
    // there (a link, a directory) is left for the open to report.
    struct stat status {};
    if (lstat(path_.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      // The result needs no test: if the file is still there, O_EXCL makes the open below fail and
      // the run stops.
      unlink(path_.c_str());
      flags = (flags & ~O_TRUNC) | O_EXCL;
    }
  }
  fd_ = open(path_.c_str(), flags, 0666);
  if (fd_ < 0) StopOnFileError(errno, true, path_, "creating");
}

ByteWriter::~ByteWriter() {
  // Bytes still in the buffer are not written here, so a complete file needs Close, or Flush,
  // beforehand.
  if (fd_ >= 0) close(fd_);
}

void ByteWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == sizeof buffer_) Flush();
    // Fills what room is left and goes round again for the rest: with 65530 bytes used, a text of
    // 10 is split into 6, a flush, and 4.
    const std::size_t n = std::min(bytes.size(), sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void ByteWriter::Flush() {
  if (fd_ < 0) StopRun(RunErrorCode::kFileNotOpen, path_);
  std::size_t done = 0;
  while (done < used_) {
    // write may take fewer bytes than offered; done moves on by what it took and the loop offers
    // the remainder.
    const ssize_t n = write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Emptied before the stop, so that a later Flush or Close does not offer the failed bytes
      // again.
      used_ = 0;
      StopOnFileError(n < 0 ? errno : ENOSPC, true, path_, "writing");
    }
    done += static_cast<std::size_t>(n);
  }
  used_ = 0;
}

void ByteWriter::Sync() {
  // fsync covers only what the system has already been given, so the buffer must go first.
  Flush();
  if (fsync(fd_) != 0) StopOnFileError(errno, true, path_, "writing it to the disk");
}

void ByteWriter::Close() {
  if (fd_ < 0) return;
  // Must come before fd_ is cleared, since Flush stops the run on a closed writer.
  Flush();
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) StopOnFileError(errno, true, path_, "closing");
}

namespace {

std::string RestOf(ByteReader& reader) {
  std::string bytes;
  // Get returns 0 to 255 for a byte, so a zero byte is kept and only -1 ends the loop.
  for (int c = reader.Get(); c >= 0; c = reader.Get()) bytes.push_back(static_cast<char>(c));
  reader.Close();
  return bytes;
}

}  // namespace

std::string ReadAllBytes(const std::string& path) {
  ByteReader reader(path);
  return RestOf(reader);
}

std::optional<std::string> ReadAllBytesIfExists(const std::string& path) {
  std::optional<ByteReader> reader = ByteReader::OpenIfExists(path);
  if (!reader) return std::nullopt;
  return RestOf(*reader);
}

void DeleteFile(const std::string& path) {
  if (std::remove(path.c_str()) != 0) StopOnFileError(errno, true, path, "deleting");
}

void RenameFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0)
    StopOnFileError(errno, true, from, "renaming to " + to);
}

void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b/c.txt" gives "a/b", "c.txt" gives "." and "/c.txt" gives "/", where cutting at the slash
  // would leave an empty name.
  const std::string directory =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) StopOnFileError(errno, true, directory, "opening the directory to sync it");
  DescriptorGuard guard(fd);
  if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
    StopOnFileError(errno, true, directory, "writing the directory to the disk");
}
