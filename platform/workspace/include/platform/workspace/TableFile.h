#pragma once
// The pieces of reading and writing files without a string per value: a file
// read in order through one small buffer, where a file's content goes piece
// by piece, and a hash of a byte stream fed in pieces. The compact form of a
// table file is the table type's own (src/CompactTable.h): every table file
// is read and written by Table.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/Fd.h"
#include "platform/workspace/Item.h"

namespace platform::workspace {

// A 64-bit hash of a byte stream fed in pieces: the same bytes give the same
// hash however they are cut.
class ContentHash {
 public:
  ContentHash();
  void Add(std::string_view bytes);
  uint64_t Value() const;

 private:
  void Stripe(const unsigned char* p);
  uint64_t lanes_[4];
  unsigned char pending_[32];
  size_t pendingSize_ = 0;
  uint64_t length_ = 0;
};

// The hash of a file's content, read through a small buffer; nullopt when it
// cannot be read.
std::optional<uint64_t> HashFile(const std::filesystem::path& file);

// Bytes read in order.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Exactly n bytes; WorkspaceError when fewer are left.
  virtual void Read(void* dest, size_t n) = 0;
  // Whether every byte has been read.
  virtual bool AtEnd() = 0;
  // How many bytes are left (of a file: as large as it was when opened).
  virtual uint64_t Left() = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::string where) : bytes_(bytes), where_(std::move(where)) {}
  void Read(void* dest, size_t n) override;
  bool AtEnd() override { return bytes_.empty(); }
  uint64_t Left() override { return bytes_.size(); }

 private:
  std::string_view bytes_;
  std::string where_;
};

// A file read from its start through one buffer; large reads go straight to
// their destination. The reader of the files that grow with the data: the
// table manager's tables, and the geometry, grid and TIN files (their words
// through Reader, src/DataText.h). Every byte read from the file is hashed. A UTF-8
// byte-order mark at its start is passed over, as ReadTextFile passes it.
class FileSource : public ByteSource {
 public:
  // WorkspaceError when the file cannot be opened.
  explicit FileSource(const std::filesystem::path& file);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  void Read(void* dest, size_t n) override;
  bool AtEnd() override;
  uint64_t Left() override;
  // Up to n bytes from the current place without taking them (fewer at the end).
  std::string_view Peek(size_t n);
  void Skip(size_t n);
  // The rest of the file in one buffer (valid while the source lives).
  std::string_view Rest();
  // The hash of the bytes read so far (all of them once AtEnd() is true).
  uint64_t Hash() const { return hash_.Value(); }
  // The file as it was opened (device, inode, size, times).
  const struct stat& Status() const { return status_; }

 private:
  size_t Fill(size_t wanted);  // makes up to `wanted` bytes available; gives how many are
  std::filesystem::path file_;
  platform::rt::Fd fd_;
  struct stat status_ {};
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0, begin_ = 0, end_ = 0;
  uint64_t taken_ = 0;  // bytes read or skipped
  bool eof_ = false;
  ContentHash hash_;
};

// Where the content of a file being written goes, piece by piece.
using ByteSink = std::function<void(std::string_view)>;

}  // namespace platform::workspace
