#pragma once
// Internal: who left a journal or a temporary, and whether it is gone. A
// writer is a process on a machine: a workspace shared over the network is
// written by processes of several machines, and a process id says nothing
// of another machine's processes. So the journals record the host name
// with the process id ("UPDATE 1 <pid> <host>"), and the names of the
// temporaries, staging folders, update files and move journals carry the
// host's tag with it ("<pid>@<tag>", the tag eight hex digits of the host
// name's hash, as a name has no room for the host name). What a writer of
// this machine left is judged by its process (kill(pid, 0)); what one of
// another machine left is left alone. The old forms, without a host, were
// all written on one machine, and are read as this machine's.

#include <optional>
#include <string>
#include <string_view>

namespace platform::workspace {

struct Writer {
  long pid = 0;
  std::string machine;  // a host name (a journal) or a host's tag (a name); empty: this machine
  // Whether the writer is of this machine.
  bool Here() const;
  // This process.
  bool IsMe() const;
  // A writer of this machine whose process is no longer running.
  bool Gone() const;
  // "process 123 on host gis2": how a message names it.
  std::string Shown() const;
};

// This machine's host name ("" when the system gives none).
const std::string& ThisHost();
// The writer token of this process in names: "<pid>@<tag>".
std::string ThisNameToken();
// The token in the names of the files of a journal's writer (its machine a
// host name): "<pid>@<tag>", or "<pid>" for a journal of the old form.
std::string JournalNameToken(const Writer& writer);
// A writer token of a name: "<pid>" (the old form) or "<pid>@<tag>"; nullopt when it is none.
std::optional<Writer> ReadNameToken(std::string_view token);
// The head of a journal of this process: "<kind> 1 <pid> <host>".
std::string JournalHead(std::string_view kind);

}  // namespace platform::workspace
