#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Checks that the run makes on its files before it reads or replaces them.

// Stops the run with the file access error unless the open descriptor `fd`
// is a regular file. The system reads only plain files: a FIFO would block
// the run, a device such as /dev/zero would never end, a directory holds no
// text. The message names `path`, the link target when `path` is a symbolic
// link, and the kind of file found ("a FIFO (named pipe)", "a character
// device", "a directory", ...).
void StopUnlessRegularFile(int fd, const std::string& path);

// The file a path names, with symbolic links followed: the canonical path of
// the final target when `path` is a symbolic link to an existing file,
// otherwise `path` unchanged (also for a dangling link, so that opening it
// reports the missing file under the name the user gave).
std::string FollowLinks(const std::string& path);

// The permission bits (07777) of an existing file, after making sure that it
// may be replaced: a file without any write permission bit counts as
// read-only even for a process that the system would let write it (the
// superuser), since whoever made it read-only does not expect it to change.
// A read-only file stops the run with the file access error and the message
// "<path> is read-only; <why>". A path that cannot be examined stops the run
// with its input/output error.
mode_t ReplaceablePermissions(const std::string& path, std::string_view why);

// Makes sure that a file which the run will replace at its end can be
// replaced: nothing to check when it does not exist; otherwise anything but
// a regular file, and a read-only file (as for ReplaceablePermissions,
// "<path> is read-only; <why>"), stops the run with the file access error.
void StopUnlessReplaceable(const std::string& path, std::string_view why);
