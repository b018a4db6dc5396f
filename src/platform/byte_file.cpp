#include "platform/byte_file.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/run_error.hpp"

void StopOnFileError(int errnoValue, bool writing, const std::string& path,
                     std::string_view operation) {
  std::string detail = path + " (" + std::string(operation);
  if (errnoValue != 0) {
    detail += ": ";
    detail += std::strerror(errnoValue);
  }
  detail += ")";
  StopRun(FileErrorCode(errnoValue, writing), detail);
}

ByteReader::ByteReader(std::string path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "rb");
  if (file_ == nullptr) StopOnFileError(errno, false, path_, "opening for reading");
}

std::optional<ByteReader> ByteReader::OpenIfExists(std::string path) {
  std::optional<ByteReader> reader;
  reader.emplace(ByteReader(std::move(path), NoOpen{}));
  reader->file_ = std::fopen(reader->path_.c_str(), "rb");
  if (reader->file_ == nullptr) {
    if (errno == ENOENT) return std::nullopt;
    StopOnFileError(errno, false, reader->path_, "opening for reading");
  }
  return reader;
}

ByteReader ByteReader::FromBytes(std::string name, std::string bytes) {
  ByteReader reader(std::move(name), NoOpen{});
  reader.memory_ = std::move(bytes);
  return reader;
}

ByteReader::ByteReader(ByteReader&& other) noexcept
    : path_(std::move(other.path_)),
      file_(std::exchange(other.file_, nullptr)),
      memory_(std::move(other.memory_)),
      memoryPos_(other.memoryPos_),
      ended_(other.ended_),
      pos_(other.pos_),
      len_(other.len_) {
  std::memcpy(buffer_, other.buffer_, len_);
}

ByteReader::~ByteReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ByteReader::Refill() {
  if (ended_) return false;
  if (file_ != nullptr) {
    len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    if (len_ < sizeof buffer_ && std::ferror(file_)) {
      StopOnFileError(errno, false, path_, "reading");
    }
  } else {
    len_ = memory_.copy(buffer_, sizeof buffer_, memoryPos_);
    memoryPos_ += len_;
  }
  pos_ = 0;
  // The first Ctrl-Z ends the file: cut the buffer there and read no more.
  if (const void* mark = std::memchr(buffer_, kEndOfFileMark, len_)) {
    len_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_);
    ended_ = true;
  }
  if (len_ == 0) {
    ended_ = true;
    return false;
  }
  return true;
}

void ByteReader::Close() {
  if (file_ == nullptr) {
    ended_ = true;
    pos_ = len_ = 0;
    return;
  }
  std::FILE* f = std::exchange(file_, nullptr);
  ended_ = true;
  pos_ = len_ = 0;
  if (std::fclose(f) != 0) StopOnFileError(errno, false, path_, "closing");
}

ByteWriter::ByteWriter(std::string path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) StopOnFileError(errno, true, path_, "creating");
}

ByteWriter::~ByteWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void ByteWriter::Put(char c) {
  if (file_ == nullptr) StopRun(RunErrorCode::kFileNotOpen, path_);
  if (std::fputc(static_cast<unsigned char>(c), file_) == EOF)
    StopOnFileError(errno, true, path_, "writing");
}

void ByteWriter::Write(std::string_view bytes) {
  if (file_ == nullptr) StopRun(RunErrorCode::kFileNotOpen, path_);
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    StopOnFileError(errno, true, path_, "writing");
}

void ByteWriter::Flush() {
  if (file_ == nullptr) StopRun(RunErrorCode::kFileNotOpen, path_);
  if (std::fflush(file_) != 0) StopOnFileError(errno, true, path_, "writing");
}

void ByteWriter::Close() {
  if (file_ == nullptr) return;
  std::FILE* f = std::exchange(file_, nullptr);
  const bool flushed = std::fflush(f) == 0;
  const int flushErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!flushed) StopOnFileError(flushErrno, true, path_, "writing");
  if (!closed) StopOnFileError(errno, true, path_, "closing");
}

namespace {

std::string RestOf(ByteReader& reader) {
  std::string bytes;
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
