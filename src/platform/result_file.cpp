/*
 * Writes a complete result under a temporary name beside the link-resolved target, checking the
 * target first and leaving the swap or the cleanup to TemporaryFile.
 */
#include "platform/result_file.hpp"

#include "platform/file_checks.hpp"
#include "platform/temporary_file.hpp"

namespace {

constexpr const char* kWhyWritable = "the result replaces it and it must be writable";

}  // namespace

void WriteResultFile(const std::string& path, std::string_view bytes) {
  const std::string target = FollowLinks(path);
  StopUnlessReplaceable(target, kWhyWritable);
  TemporaryFile temporary(target + ".partial");
  temporary.writer().Write(bytes);
  temporary.Replace(target, kWhyWritable);
}
