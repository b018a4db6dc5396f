#pragma once

#include <string>
#include <string_view>

// Stops the run with the invalid numeric format error when the file starts
// with a UTF-8 byte-order mark (bytes EF BB BF), saying so. The input files
// are plain text; read as such, the mark would become invisible bytes glued
// to the first number or reference code of the file.
//   path  a file that exists (a missing or unreadable one stops the run with
//         its input/output error)
void StopOnByteOrderMark(const std::string& path);

// True when the bytes start with a UTF-8 byte-order mark (EF BB BF).
bool StartsWithByteOrderMark(std::string_view bytes);

// StopOnByteOrderMark for the bytes of a file held in memory.
//   name   the file's name, for the message
//   bytes  its contents
void StopOnByteOrderMark(const std::string& name, std::string_view bytes);
