#pragma once
// Reading a file whole, in one read where the file system allows.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rt/Error.h"

namespace platform::files {

// A file that cannot be read: "Cannot read <path>".
class FileReadError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// A file's content read whole into one buffer that is not first filled with
// zeros (as a std::string would be). FileReadError when it cannot be read.
class WholeFile {
 public:
  explicit WholeFile(const std::filesystem::path& file);
  std::string_view Text() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
};

// The same, as a string.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace platform::files
