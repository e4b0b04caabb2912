/*
 * Gives the UI layer a clipboard. Each static Clipboard call goes to whatever
 * CurrentClipboardStore returns: the store last passed to SetClipboardStore, or, if none is
 * installed, one process-wide ProcessClipboard backed by a DataObject. Formats are matched on
 * their low 16 bits only. RegisterClipboardFormat gives each distinct name one number, ignoring
 * letter case, counting up from 0xC000.
 */
#include "platform/ui/Clipboard.h"

#include "Internal.h"
#include "platform/rt/Text.h"

namespace platform::ui {
namespace {

struct Formats {
  std::map<std::string, long> byName;  // lower-case name -> number
  // This number goes to the next new name. It rises only when a name is added, so no number is
  // handed out twice.
  long next = 0xC000;
};

Formats& RegisteredFormats() {
  static Formats formats;
  return formats;
}

// The process's own clipboard.
class ProcessClipboard : public ClipboardStore {
 public:
  void Clear() override { data_.Clear(); }
  void SetText(std::string text, long format) override { data_.SetData(std::move(text), format); }
  // An absent format yields an empty string here, because GetData would throw kFormatMismatch for
  // it.
  std::string GetText(long format) override { return data_.GetFormat(format) ? data_.GetData(format) : std::string(); }
  bool GetFormat(long format) override { return data_.GetFormat(format); }

 private:
  DataObject data_;
};

ClipboardStore*& InstalledStore() {
  static ClipboardStore* store = nullptr;
  return store;
}

// Two numbers with equal low halves share one slot. For example, 0x1C001, 0xC001 and -16383 all
// give the key 0xC001.
std::uint16_t Key(long format) noexcept { return static_cast<std::uint16_t>(format & 0xFFFF); }

}  // namespace

long RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  Formats& f = RegisteredFormats();
  // try_emplace leaves an existing entry alone. A repeated name, in any case, gets back its first
  // number.
  auto [it, added] = f.byName.try_emplace(rt::LCase(name), f.next);
  if (added) ++f.next;
  return it->second;
}

std::int16_t RegisteredFormatAsInteger(long format) noexcept {
  // For example, 0xC000 becomes -16384, which has the same key as 0xC000.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(format & 0xFFFF));
}

bool DataObject::GetFormat(long format) const {
  // Files are answered from the file list. GetData still looks only in data_.
  if (Key(format) == vbCFFiles) return !files_.empty();
  return data_.count(Key(format)) != 0;
}

std::string DataObject::GetData(long format) const {
  auto it = data_.find(Key(format));
  if (it == data_.end()) detail::Fail(kFormatMismatch);
  return it->second;
}

void DataObject::SetData(std::string data, long format) { data_[Key(format)] = std::move(data); }

void DataObject::AddFile(std::string windowsPath) { files_.push_back(std::move(windowsPath)); }

void DataObject::Clear() noexcept {
  data_.clear();
  files_.clear();
}

ClipboardStore& CurrentClipboardStore() {
  static ProcessClipboard own;
  ClipboardStore* store = InstalledStore();
  // SetClipboardStore only stores the pointer and nothing here deletes it, so the installed store
  // must outlive its use.
  return store ? *store : own;
}

// Returns the old store so that a caller can put it back. Passing nullptr restores the process's
// own clipboard.
ClipboardStore* SetClipboardStore(ClipboardStore* store) {
  ClipboardStore* previous = InstalledStore();
  InstalledStore() = store;
  return previous;
}

void Clipboard::Clear() { CurrentClipboardStore().Clear(); }
void Clipboard::SetText(std::string text, long format) { CurrentClipboardStore().SetText(std::move(text), format); }
std::string Clipboard::GetText(long format) { return CurrentClipboardStore().GetText(format); }
bool Clipboard::GetFormat(long format) { return CurrentClipboardStore().GetFormat(format); }

}  // namespace platform::ui
