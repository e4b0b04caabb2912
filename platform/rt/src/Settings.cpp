/*
 * Reads and checks the program's environment settings, all named with one prefix, against a fixed
 * table that pairs each name with a check and a remedy text. ReadSetting finds the name in the
 * table and treats an unset or empty variable as absent. When the check rejects a value it throws
 * SettingError, whose message holds both the problem and the remedy. CheckSettings reads every
 * listed setting, then scans the whole environment for prefixed variables missing from the table
 * and suggests the nearest known name by edit distance. ReadDriveEntries parses the drive map and
 * also serves as that setting's check.
 */
#include "platform/rt/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"

namespace fs = std::filesystem;

namespace platform::rt {
namespace {

// What is wrong with a value, or nothing when it can be used.
using Check = std::optional<std::string> (*)(const std::string& value);

// One table row: the environment variable's name, the check run on a non-empty value, and the
// remedy text that follows the problem in a SettingError message.
struct SettingRule {
  const char* name;
  Check check;
  const char* remedy;
};

// Every setting's name starts so.
constexpr std::string_view kSettingPrefix = "VARNELL_";

// Both slash kinds count, so \\server\share and //server/share parse alike.
bool IsDriveSeparator(char c) { return c == '\\' || c == '/'; }

// The value is usable exactly when ReadDriveEntries parses it without throwing Error, and that
// error's message becomes the problem; other exception types pass through.
std::optional<std::string> CheckDrives(const std::string& value) {
  try {
    ReadDriveEntries(value);
  } catch (const Error& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::optional<std::string> CheckEngine(const std::string& value) {
  // Compared after LCase, so "VMAC" or "Vmac" is accepted too.
  const std::string name = LCase(value);
  if (name == "vmac") return std::nullopt;
  return "names no interpreter engine";
}

std::optional<std::string> CheckSeparator(const std::string& value) {
  if (value == "." || value == ",") return std::nullopt;
  return "is not a decimal separator";
}

std::optional<std::string> CheckMilliseconds(const std::string& value) {
  if (ReadWhole(value, 0, 3'600'000)) return std::nullopt;
  return "is not a whole number of milliseconds from 0 to 3600000";
}

std::optional<std::string> CheckSeconds(const std::string& value) {
  // Both bounds are inclusive, as the comparisons show.
  const auto seconds = ReadFileNumber(value);
  if (seconds && *seconds >= 0 && *seconds <= 86'400) return std::nullopt;
  return "is not a number of seconds from 0 to 86400";
}

// A file the program reads or makes: never a folder, and a folder holds it.
std::optional<std::string> CheckFile(const std::string& value) {
  // The error_code overloads keep filesystem failures from throwing; a failed query answers false,
  // so a path that cannot be examined passes.
  std::error_code ec;
  const fs::path path(value);
  if (fs::is_directory(path, ec)) return "names a folder, not a file";
  // A bare file name has an empty parent and skips this test; a missing parent also passes, and
  // only the nearest parent is examined.
  const fs::path parent = path.parent_path();
  if (!parent.empty() && fs::exists(parent, ec) && !fs::is_directory(parent, ec))
    return "lies below " + parent.string() + ", which is a file, not a folder";
  return std::nullopt;
}

// A folder the program makes files in: an absolute path, never a file.
std::optional<std::string> CheckFolder(const std::string& value) {
  const fs::path path(value);
  // Relative paths are refused here, unlike CheckFile.
  if (!path.is_absolute()) return "is not an absolute path";
  std::error_code ec;
  // Walks from the path up to just below the root and reports the first existing component that is
  // not a folder; parts that do not exist yet pass. For /srv/a/b with /srv/a a file, the message
  // is "/srv/a is a file, not a folder".
  for (fs::path p = path; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (fs::exists(p, ec) && !fs::is_directory(p, ec))
      return p == path ? std::string("names a file, not a folder") : p.string() + " is a file, not a folder";
  }
  return std::nullopt;
}

// Every setting of docs/settings.md, in its order.
constexpr SettingRule kSettings[] = {
    {"VARNELL_REGISTRY", CheckFile,
     "name the registry file (say ~/.config/varnell/registry.txt), or unset it for the default (docs/settings.md)"},
    {"VARNELL_DRIVES", CheckDrives,
     "write entries NAME=/absolute/root separated by \";\", such as C=/srv/c;\\\\server\\share=/srv/share "
     "(docs/files.md), or unset it"},
    {"VARNELL_ENGINE", CheckEngine, "set it to vmac (the default), or unset it"},
    {"VARNELL_LOCKS", CheckFolder, "name a folder by its absolute path, or unset it for the default (docs/settings.md)"},
    {"VARNELL_DECIMAL_SEPARATOR", CheckSeparator, "set it to . or , or unset it to take the locale's"},
    {"VARNELL_RUN_WAIT", CheckSeconds, "give the seconds to wait, such as 30 (the default), or unset it"},
    {"VARNELL_RUN_BARRIER", CheckFolder, "name a folder by its absolute path, or unset it (it is for tests only)"},
    {"VARNELL_PACE", CheckMilliseconds, "give the milliseconds between two lines, such as 400 (the default), or unset it"},
    {"VARNELL_JOB_SPOOL", CheckFolder, "name a folder by its absolute path, or unset it for the default (docs/settings.md)"},
    {"VARNELL_KEYFILE", CheckFile, "name the key file, or unset it for the default (docs/settings.md)"},
    {"VARNELL_JOB_LOG", CheckFile, "name the job log file, or unset it for the default (docs/settings.md)"},
    {"VARNELL_DOOR_LOG", CheckFile, "name the file to log the writes in, or unset it (docs/settings.md)"},
};

// A linear search; an unknown name throws a plain Error, not SettingError, so SettingsUsable does
// not catch it.
const SettingRule& RuleOf(std::string_view name) {
  for (const SettingRule& rule : kSettings)
    if (name == rule.name) return rule;
  throw Error("no setting is named " + std::string(name));
}

}  // namespace

// The message reads NAME='value': problem; remedy, with control characters in the value escaped,
// while name_ and value_ keep the raw text.
SettingError::SettingError(std::string name, std::string value, const std::string& problem, const std::string& remedy)
    : Error(name + "='" + EscapeControls(value) + "': " + problem + "; " + remedy),
      name_(std::move(name)),
      value_(std::move(value)) {}

SettingError::~SettingError() = default;

// Names come in table order.
std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const SettingRule& rule : kSettings) names.emplace_back(rule.name);
  return names;
}

std::optional<std::string> ReadSetting(std::string_view name) {
  const SettingRule& rule = RuleOf(name);
  const char* value = std::getenv(rule.name);
  // An empty value counts as unset and is never checked.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::string text(value);
  if (auto problem = rule.check(text)) throw SettingError(rule.name, text, *problem, rule.remedy);
  return text;
}

namespace {

// The edits (a letter put in, left out or changed) from one name to another,
// letter case aside.
size_t EditsBetween(std::string_view a, std::string_view b) {
  // Edit distance kept in one row: before row[j] is overwritten, diagonal holds the previous row's
  // entry at j-1. For example, VARNELL_PAC against VARNELL_PACE gives 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::toupper(static_cast<unsigned char>(a[i - 1])) == std::toupper(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The setting whose name is nearest to `name`.
const char* NearestSetting(std::string_view name) {
  // Only a strictly smaller distance replaces the choice, so on a tie the earlier table entry
  // wins.
  const char* nearest = kSettings[0].name;
  size_t best = EditsBetween(name, nearest);
  for (const SettingRule& rule : kSettings) {
    if (const size_t edits = EditsBetween(name, rule.name); edits < best) {
      best = edits;
      nearest = rule.name;
    }
  }
  return nearest;
}

}  // namespace

void CheckSettings() {
  // Throws at the first rejected setting, in table order; the values read are discarded.
  for (const SettingRule& rule : kSettings) ReadSetting(rule.name);
  // A variable named like a setting that is none (a misspelt one) would be
  // passed over without a word, and its default used instead.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t eq = text.find('=');
    // Entries without '=' or without the prefix are skipped; a text shorter than the prefix yields
    // a shorter substring and so compares unequal.
    if (eq == std::string_view::npos || text.substr(0, kSettingPrefix.size()) != kSettingPrefix) continue;
    const std::string name(text.substr(0, eq));
    const std::string value(text.substr(eq + 1));
    if (value.empty()) continue;  // unset, as a setting's empty value is
    bool known = false;
    for (const SettingRule& rule : kSettings) known = known || name == rule.name;
    if (!known)
      throw SettingError(name, value, "names no setting of these programs",
                         std::string("did you mean ") + NearestSetting(name) +
                             "? Rename it, or unset it (docs/settings.md lists the settings)");
  }
}

// Only SettingError is turned into a printed line and false; any other exception propagates.
bool SettingsUsable(std::string_view program, std::ostream& err) {
  try {
    CheckSettings();
    return true;
  } catch (const SettingError& e) {
    err << program << ": " << e.what() << "\n";
    return false;
  }
}

// Splits on ';' and trims each entry, skipping empty ones, so "C=/srv/c;" yields one entry.
// Because the loop runs while start <= size, the last segment is handled even when it is empty,
// and start = size + 1 then ends the loop.
std::vector<DriveEntry> ReadDriveEntries(std::string_view text) {
  std::vector<DriveEntry> entries;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view entry = TrimmedView(text.substr(start, end - start), TrimChars::kWhitespace);
    start = end + 1;
    if (entry.empty()) continue;
    const std::string shown(entry);
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) throw Error("drive map entry without \"=\": \"" + shown + "\"");
    std::string_view name = TrimmedView(entry.substr(0, eq), TrimChars::kWhitespace);
    std::string_view root = TrimmedView(entry.substr(eq + 1), TrimChars::kWhitespace);
    // Only the leading '/' is checked; the root is stored as trimmed.
    if (root.empty() || root[0] != '/')
      throw Error("drive map entry needs an absolute root folder: \"" + shown + "\"");
    DriveEntry out;
    out.root = std::string(root);
    // The letter form is "C" or "C:" with an alphabetic first character, which is stored in the
    // case given.
    if ((name.size() == 1 || (name.size() == 2 && name[1] == ':')) &&
        std::isalpha(static_cast<unsigned char>(name[0]))) {
      out.letter = name[0];
    } else if (name.size() > 2 && IsDriveSeparator(name[0]) && IsDriveSeparator(name[1])) {
      std::vector<std::string> parts;
      size_t from = 2;
      for (size_t i = 2; i <= name.size(); ++i) {
        if (i == name.size() || IsDriveSeparator(name[i])) {
          if (i > from) parts.emplace_back(name.substr(from, i - from));
          from = i + 1;
        }
      }
      if (parts.size() != 2) throw Error("share must be \\\\server\\share: \"" + shown + "\"");
      out.server = parts[0];
      out.share = parts[1];
    } else {
      throw Error("drive map entry names no drive letter or share: \"" + shown + "\"");
    }
    entries.push_back(std::move(out));
  }
  return entries;
}

}  // namespace platform::rt
