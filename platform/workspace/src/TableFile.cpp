/*
 * Reads and writes table files. It hashes contents in 32-byte stripes, and it gives sources of
 * bytes over memory (MemorySource) or over an open file (FileSource). It also encodes the compact
 * form, where a numeric column is raw doubles and a text column is a width byte, then every
 * length, then the text bytes. FileSource feeds each byte it reads into hash_, both in Fill and
 * when Read copies straight into the caller's memory, so the hash follows the file in order. The
 * compact readers check each value against its item after the bytes are in.
 */
#include "platform/workspace/TableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "CompactTable.h"
#include "platform/workspace/TextFile.h"

namespace platform::workspace {

// Doubles and lengths go to the file by memcpy in machine order, so the same bytes must mean the
// same numbers on every machine that reads them.
static_assert(std::endian::native == std::endian::little, "the compact table form is written as the machine holds it");

namespace {

// What the readers and writers of table files hold of a file at a time.
constexpr size_t kBuffer = 1 << 14;
// The smallest buffer of a FileSource.
constexpr size_t kLeastBuffer = 64;

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ULL;

uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One lane step: the word is multiplied in, then the sum is rotated and multiplied again.
uint64_t Round(uint64_t lane, uint64_t word) { return std::rotl(lane + word * kPrime2, 31) * kPrime1; }

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

}  // namespace

ContentHash::ContentHash() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1}, pending_{} {}

void ContentHash::Stripe(const unsigned char* p) {
  for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Load64(p + 8 * i));
}

// The lanes do not depend on how the bytes are split across calls. For example, 40 bytes in one
// call stripe 32 and keep 8 in pending_, and the next call tops pending_ up before striping on.
void ContentHash::Add(std::string_view bytes) {
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  length_ += n;
  if (pendingSize_ > 0) {
    size_t take = std::min(n, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    n -= take;
    // Input too short to fill pending_ waits there; length_ has already counted it.
    if (pendingSize_ < sizeof pending_) return;
    Stripe(pending_);
    pendingSize_ = 0;
  }
  // The lanes in registers through the whole run of stripes.
  uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
  for (; n >= 32; p += 32, n -= 32) {
    a = Round(a, Load64(p));
    b = Round(b, Load64(p + 8));
    c = Round(c, Load64(p + 16));
    d = Round(d, Load64(p + 24));
  }
  lanes_[0] = a;
  lanes_[1] = b;
  lanes_[2] = c;
  lanes_[3] = d;
  // Fewer than 32 bytes are left here; they wait for the next Add or for Value.
  std::memcpy(pending_, p, n);
  pendingSize_ = n;
}

// Value is const and leaves the state alone, so it can be taken mid-stream. The tail is folded in
// as 8-byte words, then single bytes: 13 pending bytes give one word and 5 bytes.
uint64_t ContentHash::Value() const {
  uint64_t h = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
  h += length_;
  size_t i = 0;
  for (; i + 8 <= pendingSize_; i += 8) h = std::rotl(h ^ Round(0, Load64(pending_ + i)), 27) * kPrime1 + kPrime3;
  for (; i < pendingSize_; ++i) h = std::rotl(h ^ (pending_[i] * kPrime3), 11) * kPrime1;
  return Mix(h);
}

// Gives nullopt when the file cannot be opened or a read fails; an interrupted read is retried.
std::optional<uint64_t> HashFile(const std::filesystem::path& file) {
  rt::Fd fd;
  try {
    struct stat status {};
    fd = files::OpenForReading(file, &status);
  } catch (const files::FileReadError&) {  // default: told later
    return std::nullopt;
  }
  char buffer[kBuffer];
  ContentHash hash;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);  // bytes: table
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero read is the end of the file; a negative one is an error.
      ok = n == 0;
      break;
    }
    hash.Add(std::string_view(buffer, static_cast<size_t>(n)));
  }
  if (!ok) return std::nullopt;
  return hash.Value();
}

// Either all n bytes are copied and consumed, or it throws and consumes nothing.
void MemorySource::Read(void* dest, size_t n) {
  if (n > bytes_.size()) throw WorkspaceError(where_ + ": the file ends early");
  if (n) std::memcpy(dest, bytes_.data(), n);
  bytes_.remove_prefix(n);
}

FileSource::FileSource(const std::filesystem::path& file) : file_(file) {
  try {
    fd_ = files::OpenForReading(file, &status_);
  } catch (const files::FileReadError& e) {
    throw WorkspaceError(e.what());
  }
  // A buffer of the file's size (and one byte to see its end), up to the
  // usual one: a small table takes no more.
  const uint64_t size = status_.st_size > 0 ? static_cast<uint64_t>(status_.st_size) : 0;
  // A 100-byte file gets 101 bytes, an empty one 64, and a 1 MB one 16384.
  capacity_ = static_cast<size_t>(std::clamp<uint64_t>(size + 1, kLeastBuffer, kBuffer));
  buffer_.reset(new char[capacity_]);
  // A text table saved with a byte-order mark is read as ReadTextFile reads one.
  if (Peek(kByteOrderMark.size()) == kByteOrderMark) Skip(kByteOrderMark.size());
}

FileSource::~FileSource() = default;

size_t FileSource::Fill(size_t wanted) {
  // The result is how many of the wanted bytes are buffered; it is fewer only at the end of the
  // file.
  if (end_ - begin_ >= wanted || eof_) return std::min(wanted, end_ - begin_);
  if (wanted > capacity_) {
    size_t capacity = std::max(capacity_, wanted);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    std::memcpy(bigger.get(), buffer_.get() + begin_, end_ - begin_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ - begin_ < wanted && !eof_) {
    // Unread bytes are moved down only when the tail is full, which reuses the space before
    // begin_.
    if (end_ == capacity_) {  // move what is left to the front
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    ssize_t n = ::read(fd_.Get(), buffer_.get() + end_, capacity_ - end_);  // bytes: table
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw WorkspaceError("Cannot read " + file_.string() + ": " + std::strerror(errno));
    if (n == 0) {
      eof_ = true;
      break;
    }
    hash_.Add(std::string_view(buffer_.get() + end_, static_cast<size_t>(n)));
    end_ += static_cast<size_t>(n);
  }
  return std::min(wanted, end_ - begin_);
}

std::string_view FileSource::Peek(size_t n) {
  const size_t have = Fill(n);  // may move the buffer: the view is taken after it
  return std::string_view(buffer_.get() + begin_, have);
}

void FileSource::Skip(size_t n) {
  size_t k = Fill(n);
  begin_ += k;
  taken_ += k;
}

// Uses the size from opening, not the reads, so it gives 0 once more was taken than that.
uint64_t FileSource::Left() {
  uint64_t size = status_.st_size > 0 ? static_cast<uint64_t>(status_.st_size) : 0;
  return size > taken_ ? size - taken_ : 0;
}

// Buffered bytes go out first. A remainder under half the capacity is read through the buffer, and
// a larger one goes straight into dest. With 16384 bytes of capacity, 5000 missing bytes are
// buffered but 9000 are not.
void FileSource::Read(void* dest, size_t n) {
  taken_ += n;
  auto out = static_cast<char*>(dest);
  size_t have = std::min(n, end_ - begin_);
  if (have) std::memcpy(out, buffer_.get() + begin_, have);
  begin_ += have;
  out += have;
  n -= have;
  if (n == 0) return;
  if (n < capacity_ / 2) {
    if (Fill(n) < n) throw WorkspaceError(file_.string() + ": the file ends early");
    std::memcpy(out, buffer_.get() + begin_, n);
    begin_ += n;
    return;
  }
  // Large pieces go straight from the file to their place.
  while (n > 0) {
    // Bypassing Fill, this path hashes by itself. Once eof_ is set, no more reads are made and the
    // short piece throws.
    ssize_t got = eof_ ? 0 : ::read(fd_.Get(), out, n);  // bytes: table
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw WorkspaceError("Cannot read " + file_.string() + ": " + std::strerror(errno));
    if (got == 0) throw WorkspaceError(file_.string() + ": the file ends early");
    hash_.Add(std::string_view(out, static_cast<size_t>(got)));
    out += got;
    n -= static_cast<size_t>(got);
  }
}

bool FileSource::AtEnd() { return Fill(1) == 0; }

// Returns a view of everything left without consuming it. For example, if stat said 1000 bytes but
// the file grew to 1500, Fill(1001) gives 1001. The view then doubles to 2000, and Fill(2001)
// stops at 1500 with eof_.
std::string_view FileSource::Rest() {
  size_t want = end_ - begin_;
  if (status_.st_size > 0) want = std::max(want, static_cast<size_t>(status_.st_size));
  // Reads until the end, growing when the file grew since it was opened, never
  // beyond what a file read whole may hold.
  for (;;) {
    if (taken_ + want > files::kMostWholeFile)
      throw WorkspaceError(files::TooLargeMessage(file_, taken_ + want, files::kMostWholeFile));
    size_t have = Fill(want + 1);
    if (have <= want || eof_) return std::string_view(buffer_.get() + begin_, have);
    want *= 2;
  }
}

// The compact form is known by its head line alone, with either line end.
bool IsCompactTable(std::string_view text) {
  return text.substr(0, 7) == "INFO 2\n" || text.substr(0, 8) == "INFO 2\r\n";
}

void AppendCompactHead(std::string& out, const std::vector<Item>& items, size_t records) {
  AppendInfoHead(out, items, records);
  // out has to be empty on entry, since the version digit is taken at index 5 of out.
  out[5] = '2';  // "INFO 1" -> "INFO 2"
}

// Every value is checked before any byte reaches the sink.
void WriteCompactNumbers(const ByteSink& sink, const Item& item, const double* values, size_t count) {
  for (size_t r = 0; r < count; ++r)
    if (!std::isfinite(values[r])) CheckFiniteNumber(item, values[r], r + 1);
  // One piece for the whole column; a count of zero sinks nothing.
  if (count) sink(std::string_view(reinterpret_cast<const char*>(values), count * sizeof(double)));
}

namespace {

// Lengths are packed into a stack buffer of kBuffer bytes, which is flushed before a length would
// overflow it.
template <typename T>
void WriteLengths(const ByteSink& sink, const std::string* texts, size_t count) {
  char buffer[kBuffer];
  size_t used = 0;
  for (size_t i = 0; i < count; ++i) {
    if (used + sizeof(T) > sizeof buffer) {
      sink(std::string_view(buffer, used));
      used = 0;
    }
    // The cast keeps each length, because WriteCompactTexts picks T from the longest text.
    T length = static_cast<T>(texts[i].size());
    std::memcpy(buffer + used, &length, sizeof(T));
    used += sizeof(T);
  }
  if (used) sink(std::string_view(buffer, used));
}

// All lengths come in one Read, then widen to uint32_t.
template <typename T>
void ReadLengths(ByteSource& in, std::vector<uint32_t>& lengths) {
  std::vector<T> raw(lengths.size());
  in.Read(raw.data(), raw.size() * sizeof(T));
  std::copy(raw.begin(), raw.end(), lengths.begin());
}

}  // namespace

void WriteCompactTexts(const ByteSink& sink, const std::string* texts, size_t count) {
  size_t longest = 0;
  for (size_t i = 0; i < count; ++i) longest = std::max(longest, texts[i].size());
  if (longest > 0xFFFFFFFFu) throw WorkspaceError("A value is too long for a table file");
  // A longest text of 300 gives a width of 2; a column of empty texts gives 1.
  char width = longest <= 0xFF ? 1 : longest <= 0xFFFF ? 2 : 4;
  sink(std::string_view(&width, 1));
  if (width == 1) WriteLengths<uint8_t>(sink, texts, count);
  else if (width == 2) WriteLengths<uint16_t>(sink, texts, count);
  else WriteLengths<uint32_t>(sink, texts, count);
  char buffer[kBuffer];
  size_t used = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string& text = texts[i];
    // With 16000 bytes used and a 500-byte text, the buffer is flushed first. A text larger than
    // the whole buffer goes to the sink by itself.
    if (used + text.size() > sizeof buffer) {
      if (used) sink(std::string_view(buffer, used));
      used = 0;
      if (text.size() > sizeof buffer) {
        sink(text);
        continue;
      }
    }
    std::memcpy(buffer + used, text.data(), text.size());
    used += text.size();
  }
  if (used) sink(std::string_view(buffer, used));
}

// A short read's error is replaced by one that names the item. Raw bits that are no finite number
// are refused, and numbers outside the item go to CheckNumberRange.
void ReadCompactNumbers(ByteSource& in, double* values, size_t count, const Item& item, const std::string& where) {
  try {
    in.Read(values, count * sizeof(double));
  } catch (const WorkspaceError&) {
    throw WorkspaceError(where + ": the file ends in the values of item " + item.name);
  }
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i]))
      throw WorkspaceError(where + ": item " + item.name + " of record " + std::to_string(i + 1) + " holds no number");
    if (!Fits(item, values[i])) CheckNumberRange(item, values[i], where, "record", i + 1);
  }
}

// Reads a width byte, then count lengths of that width, then the texts in record order.
void ReadCompactTexts(ByteSource& in, std::string* texts, size_t count, const Item& item, const std::string& where) {
  try {
    char width = 0;
    in.Read(&width, 1);
    std::vector<uint32_t> lengths(count);
    if (width == 1) ReadLengths<uint8_t>(in, lengths);
    else if (width == 2) ReadLengths<uint16_t>(in, lengths);
    else if (width == 4) ReadLengths<uint32_t>(in, lengths);
    else throw WorkspaceError(where + ": item " + item.name + " has an unknown length width");
    uint64_t total = 0;
    for (uint32_t length : lengths) total += length;
    // The lengths are compared with what the source says remains before any string is sized, so
    // made-up lengths allocate nothing.
    if (total > in.Left()) throw WorkspaceError("ends early");
    for (size_t i = 0; i < count; ++i) {
      texts[i].resize(lengths[i]);
      in.Read(texts[i].data(), lengths[i]);
    }
  } catch (const WorkspaceError& e) {
    // Only the unknown-width error passes through unchanged. Any other error, the ends-early check
    // included, becomes the message that names the item.
    if (std::string_view(e.what()).find("length width") != std::string_view::npos) throw;
    throw WorkspaceError(where + ": the file ends in the values of item " + item.name);
  }
  for (size_t i = 0; i < count; ++i) {
    CheckValueRange(item, texts[i], where, "record", i + 1);
    // A 'D' value is replaced by what KeptText gives for it, after its range check.
    if (item.type == 'D') texts[i] = KeptText(item, texts[i]);
  }
}

}  // namespace platform::workspace
