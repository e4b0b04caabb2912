#pragma once
// Internal: finding, loading and writing tables for one command, statement
// input, and the list output.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interp/CommandKit.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/tables/Host.h"
#include "platform/tables/Table.h"
#include "platform/tables/TableManager.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::tables {

// The table commands read text with the interpreter's command kit.
using interp::kit::SplitAtWhitespace;
using interp::kit::Unquote;
using rt::LCase;
using rt::Trimmed, rt::TrimmedView, rt::TrimChars, rt::TrimEnds;
using rt::UCase;

namespace fs = std::filesystem;

// A failing statement or command of the table manager; the text names what
// failed. It is the commands' own error (interp::kit::CommandError), so it
// reaches the person as it was thrown; the table manager's dialogue catches
// it to fail one statement and go on with the next.
class TableCommandError : public interp::kit::CommandError {
 public:
  explicit TableCommandError(const std::string& what) : interp::kit::CommandError(what) {}
};

// Where a name the user gave points: the workspace folder and the table or
// dataset name inside it.
struct Location {
  fs::path folder;
  std::string name;
  std::string given;  // as the user wrote it
  ws::Workspace Space() const { return ws::Workspace(folder); }
};
Location Locate(Host& host, std::string_view given);

// The tables one command works on, each read once and written back when changed.
class Store {
 public:
  Store() = default;
  explicit Store(Host& host) : host_(&host) {}
  // The host that names are resolved against, for the length of a scope (each
  // command brings its own): the one before comes back when the scope ends.
  [[nodiscard]] rt::ScopedValue<Host*> HostFor(Host& host) { return {host_, &host}; }
  // Forgets the tables not used since the last call, after writing them. A
  // table given up while a session may still point at it (read anew, or not
  // written) lives on until the outermost command ends; so do the holds.
  void EndSession(bool outermost = true);
  // Ends the holds on the tables' datasets (after a Flush, before another
  // process is started that may update them). A table changed afterwards is
  // still checked against its file before it is written.
  void ReleaseHolds() { holds_.clear(); }

  bool Exists(std::string_view name);
  // Loads (or finds already loaded) a table; TableCommandError when there is none.
  // A loaded table whose file another program changed since is read anew
  // unless it holds changes, or `reread` is No (the caller made its new
  // content from the table as it was read).
  enum class Reread { Yes, No };
  Table& Load(std::string_view name, Reread reread = Reread::Yes);
  // Makes a new table of what `make` gives, written at once (its folder
  // flushed to the disk by the next Flush). The new table is judged before
  // `make` reads anything for it (the place and name rules, a table of that
  // name): TableCommandError naming why it cannot be made, its input unread.
  Table& Create(std::string_view name, const std::function<Table()>& make);
  // Judges a new table of the name as Create does first: its door is opened
  // and let go; TableCommandError naming why it cannot be made.
  void CheckCreate(std::string_view name);
  // A table that is a dataset's own structure (a coverage's tic, bnd, prj:
  // ws::Workspace::StructuralTableReason) is neither changed, made nor
  // deleted: TableCommandError "Cannot <verb> <name>: it is the tics of
  // coverage cv, part of the coverage itself". Create, CheckCreate, Delete
  // and MarkChanged ask it (a change marked on one is dropped, the table
  // given up).
  void CheckNotStructural(std::string_view name, std::string_view verb);
  void MarkChanged(const Table& table);
  // Writes every changed table back, and flushes the folders of the tables
  // written since the last Flush to the disk.
  void Flush();
  // Deletes a table; false when there was none.
  bool Delete(std::string_view name);
  // Whether the table is one the store has (not one it gave up).
  bool Holds(const Table& table) { return Find(table) != nullptr; }
  // The key of a loaded table (its file), to tell whether two names are one table.
  std::string KeyOf(const Table& table) const;

 private:
  // What identifies the file as it was read or written: another program that
  // replaces or rewrites it changes the inode, the change time or the size,
  // or, within the clock's granularity of the read, the content.
  struct Version {
    std::uintmax_t device = 0, inode = 0, size = 0;
    long long changed = 0, modified = 0;  // nanoseconds
    uint64_t hash = 0;                    // of the content (ws::ContentHash)
    long long checked = 0;                // when the content was known to be this (nanoseconds)
  };
  struct Entry {
    Location location;
    fs::path file;
    std::unique_ptr<Table> table;
    bool changed = false;
    bool used = true;
    Version version;
    std::string holdKey;  // the hold that covers the file (Hold)
  };
  Entry* Find(const Table& table);
  // The version of a file as it was opened or written, with the hash of its
  // content (read or written since `checked`).
  static Version VersionOf(const struct stat& status, uint64_t hash, long long checked);
  static std::optional<Version> VersionOf(const fs::path& file, uint64_t hash, long long checked);
  // Writes a table in the compact form through the door of its file,
  // replacing the file atomically (its folder flushed by the next Flush);
  // gives its version.
  std::optional<Version> Write(const ws::WriteDoor& door, const Table& table);
  // Whether the file is still the one the entry was read from or last wrote.
  static bool Fresh(Entry& entry);
  // Holds the dataset of a table file from its read to its write-back (the
  // outermost EndSession), so that another process waits its turn rather
  // than changing the table in between. The holds of one store are taken in
  // the order of their folders: one that comes earlier than some already
  // held is not waited for while those are held; when it is busy, the
  // changed tables are written, the later holds let go and taken again after
  // it, and the tables of those that another process changed meanwhile are
  // read anew in place (ReadAnew). TableCommandError when a hold is held
  // elsewhere longer than the hold waits.
  void Hold(const fs::path& file, const std::string& given);
  // Reads anew, in place, the tables under these holds whose files changed
  // since they were read; one that cannot be read is given up.
  void ReadAnew(const std::set<std::string>& holdKeys);
  // Reads a table file for `location`, warning of values cut to their
  // width; gives the file's version as it was read.
  Table ReadTableFile(const fs::path& file, const Location& location, Version* version);
  // Takes an entry out of the store, keeping its table alive (see EndSession).
  std::map<std::string, Entry>::iterator Retire(std::map<std::string, Entry>::iterator it);
  Host* host_ = nullptr;
  std::map<std::string, Entry> entries_;  // by file path
  std::vector<std::unique_ptr<Table>> retired_;
  // The datasets held, by folder (canonical), each with the name of the
  // table it was taken for (what a wait for it says when it is taken again).
  struct HeldDataset {
    std::unique_ptr<ws::DatasetHold> hold;
    std::string shown;
  };
  std::map<std::string, HeldDataset> holds_;
  // The folders of the tables written since the last Flush: one flush each
  // for all the renames in them.
  ws::FolderFlushes folders_;
};

// Where an interactive command reads its statements.
class StatementSource {
 public:
  virtual ~StatementSource() = default;
  virtual std::optional<std::string> Next() = 0;
  // Puts a statement back to be read next.
  virtual void Unread(std::string statement) = 0;
};

// Writes a line of a listing where listings go now.
void Output(Host& host, TablesState& state, std::string_view line);
// Sends the listing to the file the user typed (a text file outside any
// dataset), emptied first when `init`, else appended to.
void SetListFile(Host& host, TablesState& state, const std::string& typed, bool init);

bool IsNumberText(std::string_view text);

// Parses an item definition "name width outwidth type [decimals]" from words
// (a decimals word "#" counts as none); TableCommandError when it is malformed.
ws::Item ParseItemDefinition(const std::vector<std::string>& words, size_t first, size_t* used = nullptr);

// A word of digits only: a width, a column, a count as a command writes it.
bool IsWholeNumber(std::string_view word);

// Where the item definition of an additem starts among its words, after at
// most `most` and at least `least` table names. A definition is "name width
// outwidth type": the two words after its name are whole numbers, so the
// names in front are counted from where the widths stand: "additem X 4 5 N
// 3" in a session is item X of the current table, "additem t X 4 5 N 3" item
// X of t, never a table X. Nothing when no count of names fits.
std::optional<size_t> ItemDefinitionStart(const std::vector<std::string>& words, size_t least, size_t most);

}  // namespace platform::tables
