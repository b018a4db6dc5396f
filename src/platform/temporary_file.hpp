#pragma once

#include <string>
#include <string_view>

#include "platform/byte_file.hpp"

// A file that the run writes under a temporary name: either it becomes the
// file it was made for in one atomic, durable replacement, or it is removed
// again: when the object goes (a stopped run, the key "a") and when SIGINT,
// SIGTERM or SIGHUP end the process. Only a kill that gives the process no
// chance (SIGKILL, a power loss) can leave it behind.
class TemporaryFile {
 public:
  // Creates the file afresh at `path` (truncating a file left there by an
  // earlier run; a symbolic link in its place stops the run).
  explicit TemporaryFile(std::string path);
  // Removes the file unless it has replaced its target; errors are ignored.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  ByteWriter& writer() { return writer_; }
  const std::string& path() const { return writer_.path(); }

  // Makes the written bytes the file `target` in one step, so that `target`
  // is at every moment either its old or its new content, and so that a
  // power loss right after cannot leave it empty: the temporary is synced
  // to the disk, given the permission bits of the old target (when there is
  // one), renamed over it, and the directory is synced.
  //   target  a path in the same directory as the temporary (a rename does
  //           not cross file systems); symbolic links already followed
  //   why     completes the message when the old target is read-only
  //           ("<target> is read-only; <why>"): a rename ignores the mode of
  //           the file it replaces, so that is checked here, and a read-only
  //           target stops the run and stays as it was
  void Replace(const std::string& target, std::string_view why);

  // The two steps of Replace, for files that replace theirs together
  // (ReplaceFilesTogether): MakeReady gives the temporary the old target's
  // permissions (a read-only target stops the run), syncs and closes it;
  // RenameOver renames it over the target, without syncing the directory.
  void MakeReady(const std::string& target, std::string_view why);
  void RenameOver(const std::string& target);

  // Deletes the temporary now; a failure stops the run.
  void Remove();

 private:
  // Registered for removal on a signal before the file is made, so that no
  // signal can fall between the two; forgotten when the file is gone.
  class InterruptRegistration {
   public:
    explicit InterruptRegistration(const std::string& path);
    ~InterruptRegistration() { Forget(); }
    InterruptRegistration(const InterruptRegistration&) = delete;
    InterruptRegistration& operator=(const InterruptRegistration&) = delete;
    void Forget();

   private:
    int slot_;
  };

  InterruptRegistration registration_;
  ByteWriter writer_;
  bool gone_ = false;
};
