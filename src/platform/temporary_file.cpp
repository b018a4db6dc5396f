/*
 * Ties a file's life to an object: the constructor registers the path for removal on a signal and
 * then opens the writer, and the destructor unlinks the file unless RenameOver or Remove has set
 * gone_.
 */
#include "platform/temporary_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_checks.hpp"
#include "platform/interrupt_cleanup.hpp"
#include "platform/run_error.hpp"

TemporaryFile::InterruptRegistration::InterruptRegistration(const std::string& path)
    : slot_(RemoveOnInterrupt(path)) {}

void TemporaryFile::InterruptRegistration::Forget() {
  ForgetOnInterrupt(slot_);
  // Forget can run several times for one object, also from both destructors; -1 keeps the old slot
  // number from being passed again.
  slot_ = -1;
}

// The registration is declared before the writer, so it reads the path before the move empties it.
TemporaryFile::TemporaryFile(std::string path)
    : registration_(path), writer_(std::move(path), ByteWriter::Links::kRefuse) {}

TemporaryFile::~TemporaryFile() {
  registration_.Forget();
  if (!gone_) unlink(path().c_str());
}

void TemporaryFile::MakeReady(const std::string& target, std::string_view why) {
  struct stat status {};
  const bool targetExists = stat(target.c_str(), &status) == 0;
  if (targetExists) {
    const mode_t permissions = ReplaceablePermissions(target, why);
    // The temporary is created with the default permissions; a private
    // file stays private.
    if (chmod(path().c_str(), permissions) != 0)
      StopOnFileError(errno, true, path(), "setting its permissions");
  }
  writer_.Sync();
  writer_.Close();
}

void TemporaryFile::RenameOver(const std::string& target) {
  RenameFile(path(), target);
  // Set only after the rename returns: if that throws, the destructor still removes the temporary.
  gone_ = true;
  registration_.Forget();
}

void TemporaryFile::Replace(const std::string& target, std::string_view why) {
  MakeReady(target, why);
  RenameOver(target);
  SyncDirectoryOf(target);
}

void TemporaryFile::Remove() {
  writer_.Close();
  DeleteFile(path());
  gone_ = true;
  registration_.Forget();
}
