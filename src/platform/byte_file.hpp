#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads a regular file byte by byte through a buffer. The end of the file is
// its physical end or its first Ctrl-Z (code 26), whichever comes first; the
// Ctrl-Z itself is never returned. Every failure stops the run with the
// matching input/output error naming the file.
// The file is opened without waiting and examined before the first byte is
// read: anything but a regular file (a FIFO, a device, a directory; a
// symbolic link counts as what it names) stops the run with the file access
// error, so that a special file can neither block the run nor feed it
// without end.
class ByteReader {
 public:
  static constexpr int kEndOfFileMark = 26;  // Ctrl-Z

  explicit ByteReader(std::string path);
  // Opens the file, or returns nothing when it does not exist. Any other
  // failure (a file that exists but cannot be read) stops the run.
  static std::optional<ByteReader> OpenIfExists(std::string path);
  // Reads bytes held in memory as if they were the file `name` (which is
  // used in messages only; nothing is opened). The first Ctrl-Z ends them
  // as it ends a file.
  static ByteReader FromBytes(std::string name, std::string bytes);

  ByteReader(ByteReader&& other) noexcept;
  ByteReader& operator=(ByteReader&&) = delete;
  ByteReader(const ByteReader&) = delete;
  ~ByteReader();

  bool AtEnd() { return Peek() < 0; }
  // The next byte (0 ... 255) without consuming it, or -1 at the end.
  int Peek() {
    if (pos_ == len_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  // Consumes and returns the next byte, or -1 at the end.
  int Get() {
    int c = Peek();
    if (c >= 0) ++pos_;
    return c;
  }
  // Reads the file again from its first byte, through the same open file:
  // every pass over it sees the same file, whatever happens to its name.
  void Rewind();
  void Close();
  const std::string& path() const { return path_; }
  // The open file's descriptor (for examining it), or -1 once closed.
  int descriptor() const { return fd_; }

 private:
  struct NoOpen {};
  ByteReader(std::string path, NoOpen) : path_(std::move(path)) {}
  // Opens path_; false (with errno set) when open itself fails.
  bool Open();
  bool Refill();

  std::string path_;
  int fd_ = -1;
  // The bytes of a reader made by FromBytes, handed out through the buffer
  // like those of a file.
  std::string memory_;
  std::size_t memoryPos_ = 0;
  bool inMemory_ = false;
  bool ended_ = false;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  char buffer_[1 << 16];
};

// Creates (or truncates) a file and writes bytes to it through a buffer.
// Every failure stops the run with the write error naming the file.
class ByteWriter {
 public:
  enum class Links {
    kFollow,  // a symbolic link in the file's place is written through
    kRefuse,  // a symbolic link in the file's place stops the run, and a
              // plain file there is unlinked and the file made anew (for
              // temporaries: neither a link nor a hard link planted there
              // can redirect them)
  };
  explicit ByteWriter(std::string path, Links links = Links::kFollow);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;
  // Closes the file if Close was not called; errors are not reported here.
  ~ByteWriter();

  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Write(std::string_view bytes);
  // Writes the text and a line feed, the line end of every file the system
  // writes.
  void WriteLine(std::string_view text = {}) {
    Write(text);
    Put('\n');
  }
  // Hands everything written so far to the system.
  void Flush();
  // Flushes and waits until the bytes are on the storage device (fsync), so
  // that they survive a power loss.
  void Sync();
  // Flushes and closes; reports a failure of either.
  void Close();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

// The bytes of a file up to its end (its physical end or its first Ctrl-Z);
// a failure stops the run.
std::string ReadAllBytes(const std::string& path);
// ReadAllBytes, or nothing when the file does not exist.
std::optional<std::string> ReadAllBytesIfExists(const std::string& path);

// Deletes a file; a failure stops the run.
void DeleteFile(const std::string& path);
// Renames a file, replacing any file of the new name in one atomic step;
// a failure stops the run.
void RenameFile(const std::string& from, const std::string& to);
// Waits until the entries of the directory that holds `path` (a rename into
// it, say) are on the storage device. A file system that cannot sync a
// directory is taken as one that needs no such sync; any other failure stops
// the run with the write error.
void SyncDirectoryOf(const std::string& path);
