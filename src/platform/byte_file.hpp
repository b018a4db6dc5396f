#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Reads a file byte by byte through a buffer. The end of the file is its
// physical end or its first Ctrl-Z (code 26), whichever comes first; the
// Ctrl-Z itself is never returned. Every failure stops the run with the
// matching input/output error naming the file.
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
  void Close();
  const std::string& path() const { return path_; }

 private:
  struct NoOpen {};
  ByteReader(std::string path, NoOpen) : path_(std::move(path)) {}
  bool Refill();

  std::string path_;
  std::FILE* file_ = nullptr;
  // The bytes of a reader made by FromBytes, handed out through the buffer
  // like those of a file.
  std::string memory_;
  std::size_t memoryPos_ = 0;
  bool ended_ = false;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  char buffer_[1 << 16];
};

// Creates (or truncates) a file and writes bytes to it through a buffer.
// Every failure stops the run with the write error naming the file.
class ByteWriter {
 public:
  explicit ByteWriter(std::string path);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;
  // Closes the file if Close was not called; errors are not reported here.
  ~ByteWriter();

  void Put(char c);
  void Write(std::string_view bytes);
  // Writes the text and a line feed, the line end of every file the system
  // writes.
  void WriteLine(std::string_view text = {}) {
    Write(text);
    Put('\n');
  }
  void Flush();
  // Flushes and closes; reports a failure of either.
  void Close();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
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
// Stops the run with the error that errno gives for `operation` on `path`.
[[noreturn]] void StopOnFileError(int errnoValue, bool writing, const std::string& path,
                                  std::string_view operation);
