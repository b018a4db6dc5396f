#pragma once

#include <string>
#include <vector>

// Records the calls of fsync and rename that the program under test makes,
// in order, while an object of this class lives. A test program that uses it
// links this file's own fsync and rename, which take the place of the C
// library's for every call in the program and pass each call on to the
// system unchanged. Entries read "fsync <path>" (the file or directory the
// descriptor is open on) and "rename <from> <to>".
class CallJournal {
 public:
  CallJournal();
  ~CallJournal();
  CallJournal(const CallJournal&) = delete;
  CallJournal& operator=(const CallJournal&) = delete;

  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::vector<std::string> calls_;
};
