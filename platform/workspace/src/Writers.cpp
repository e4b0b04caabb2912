/*
 * Identifies the process that left a journal or a temporary by its process id and its machine, and
 * decides whether that process has died. ThisHost reads the host name once and caches it. Tag
 * hashes a host name into eight hex digits for use in file names. A Writer's machine holds the
 * full host name when read from a journal head and the tag when read from a name, so Here accepts
 * either. Gone probes only processes of this machine. JournalHead and JournalNameToken write the
 * two forms, and ReadNameToken parses the name form back.
 */
#include "Writers.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/rt/Numbers.h"

namespace platform::workspace {

namespace {

// Eight hex digits of the host name's FNV-1a hash.
std::string Tag(std::string_view host) {
  // 32-bit FNV-1a: start from the offset basis, then xor in each byte and multiply by the prime;
  // unsigned wraparound is defined, so the overflow is part of the hash.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : host) {
    hash ^= c;
    hash *= 16777619u;
  }
  // Eight digits plus the terminator; %08x zero-pads, so a hash of 0xab gives "000000ab".
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
  return text;
}

}  // namespace

const std::string& ThisHost() {
  static const std::string host = [] {
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one less than the buffer keeps the zeroed last byte as a terminator even if the name
    // is cut; a failure yields an empty host.
    if (::gethostname(name, sizeof name - 1) != 0) return std::string();
    std::string text(name);
    // A host name holds no blank; one that did could not stand in a journal's head.
    return text.find_first_of(" \t\r\n") == std::string::npos ? text : std::string();
  }();
  return host;
}

// machine may be a host name (from a journal) or a tag (from a name), so it is compared against
// both.
bool Writer::Here() const { return machine.empty() || machine == ThisHost() || machine == Tag(ThisHost()); }

bool Writer::IsMe() const { return pid == static_cast<long>(::getpid()) && Here(); }

bool Writer::Gone() const {
  // A foreign machine's pid says nothing here; a pid of 0 or below would make kill address a
  // process group.
  if (!Here() || pid <= 0 || IsMe()) return false;
  // Signal 0 only tests existence; EPERM means the process lives under another user, so only ESRCH
  // counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string Writer::Shown() const {
  return "process " + std::to_string(pid) + (machine.empty() ? std::string() : " on host " + machine);
}

std::string ThisNameToken() {
  Writer me{static_cast<long>(::getpid()), ThisHost()};
  return JournalNameToken(me);
}

std::string JournalNameToken(const Writer& writer) {
  // A journal's writer carries a full host name, which is hashed to fit a name; an empty machine
  // keeps the old form "<pid>".
  return std::to_string(writer.pid) + (writer.machine.empty() ? std::string() : "@" + Tag(writer.machine));
}

// "123@0a1b2c3d" gives pid 123 and machine "0a1b2c3d"; "123" gives an empty machine; "12a", "0" or
// an uppercase tag gives nullopt.
std::optional<Writer> ReadNameToken(std::string_view token) {
  const size_t at = token.find('@');
  // With no '@', substr(0, npos) takes the whole token as the digits.
  const std::string_view digits = token.substr(0, at);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // The range starts at 1, so a pid of 0 is refused along with any value the read cannot fit.
  const auto pid = rt::ReadWhole(digits, 1, std::numeric_limits<long>::max());
  if (!pid) return std::nullopt;
  Writer w{static_cast<long>(*pid), {}};
  if (at == std::string_view::npos) return w;
  const std::string_view tag = token.substr(at + 1);
  // Only lowercase digits are taken, as Tag writes them.
  if (tag.size() != 8 || tag.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  w.machine = std::string(tag);
  return w;
}

std::string JournalHead(std::string_view kind) {
  std::string head = std::string(kind) + " 1 " + std::to_string(::getpid());
  // Without a host name the head keeps the old form, which readers take as this machine's.
  if (!ThisHost().empty()) head += " " + ThisHost();
  return head;
}

}  // namespace platform::workspace
