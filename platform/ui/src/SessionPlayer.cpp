#include "platform/ui/SessionPlayer.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "Internal.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"

namespace platform::ui {
namespace {

// A line that cannot be played as written.
class BadLine : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// Splits off the first word; rest is what follows the one blank after it.
std::string_view Word(std::string_view& rest) {
  rest = rt::TrimmedView(rest, rt::TrimChars::kSpacesAndTabs, rt::TrimEnds::kLeading);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  if (!rest.empty()) rest.remove_prefix(1);
  return word;
}

int Number(std::string_view word, const char* what) {
  if (word.empty()) throw BadLine(std::string("missing ") + what);
  const auto value = rt::ReadWhole(word, -999999999, 999999999);
  if (!value) throw BadLine(std::string("bad ") + what + " \"" + std::string(word) + "\"");
  return static_cast<int>(*value);
}

struct NamedKey {
  const char* name;
  int code;
};
constexpr NamedKey kKeys[] = {
    {"Enter", vbKeyReturn}, {"Return", vbKeyReturn}, {"Esc", vbKeyEscape},   {"Escape", vbKeyEscape},
    {"Tab", vbKeyTab},      {"Delete", vbKeyDelete}, {"Del", vbKeyDelete},   {"Down", vbKeyDown},
    {"Up", vbKeyUp},        {"Left", vbKeyLeft},     {"Right", vbKeyRight},  {"Home", vbKeyHome},
    {"End", vbKeyEnd},      {"PageUp", vbKeyPageUp}, {"PageDown", vbKeyPageDown}, {"Space", vbKeySpace},
    {"Backspace", vbKeyBack}, {"Insert", vbKeyInsert},
};

// "Enter", "F1", "Ctrl+V", "Shift+Tab", "a", "7".
void ParseKey(std::string_view text, int& code, int& shift) {
  shift = 0;
  for (;;) {
    std::size_t plus = text.find('+');
    if (plus == std::string_view::npos || plus + 1 >= text.size()) break;
    std::string_view mod = text.substr(0, plus);
    if (rt::SameText(mod, "Ctrl")) shift |= vbCtrlMask;
    else if (rt::SameText(mod, "Shift")) shift |= vbShiftMask;
    else if (rt::SameText(mod, "Alt")) shift |= vbAltMask;
    else break;
    text.remove_prefix(plus + 1);
  }
  for (auto& k : kKeys)
    if (rt::SameText(text, k.name)) {
      code = k.code;
      return;
    }
  if ((text.size() == 2 || text.size() == 3) && (text[0] == 'F' || text[0] == 'f')) {
    int n = Number(text.substr(1), "key");
    if (n >= 1 && n <= 12) {
      code = vbKeyF1 + n - 1;
      return;
    }
  }
  if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0]))) {
    code = std::toupper(static_cast<unsigned char>(text[0]));
    return;
  }
  throw BadLine("unknown key \"" + std::string(text) + "\"");
}

Form& LoadedFormNamed(std::string_view name) {
  if (name.empty()) throw BadLine("missing form");
  if (Form* f = Forms::Find(name)) return *f;
  if (Forms::IsRegistered(name)) throw BadLine("the form " + std::string(name) + " is not loaded");
  throw BadLine("no form is named " + std::string(name));
}

std::string ControlName(const Control& c) {
  return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

// The form's controls by name, for a line that names one it does not have.
std::string ControlList(const Form& form) {
  std::string list;
  for (const Control* c : form.Controls()) list += (list.empty() ? "" : ", ") + ControlName(*c);
  return list.empty() ? "it has none" : "its controls are " + list;
}

// "Form.Control" or "Form.Control(3)".
Control& ResolveControl(std::string_view target) {
  std::size_t dot = target.find('.');
  if (dot == std::string_view::npos) throw BadLine("\"" + std::string(target) + "\" names no control (Form.Control)");
  Form& form = LoadedFormNamed(target.substr(0, dot));
  std::string_view name = target.substr(dot + 1);
  int index = -1;
  if (std::size_t open = name.find('('); open != std::string_view::npos) {
    if (name.back() != ')') throw BadLine("bad control index in \"" + std::string(target) + "\"");
    index = Number(name.substr(open + 1, name.size() - open - 2), "control index");
    name = name.substr(0, open);
  }
  if (Control* c = form.FindControl(name, index)) return *c;
  for (Control* c : form.Controls())
    if (rt::SameText(c->Name(), name))
      throw BadLine(index < 0 ? std::string(name) + " is a control array: give an index, as " + std::string(name) + "(" +
                                    std::to_string(c->Index()) + ")"
                              : "the control array " + std::string(name) + " has no element " + std::to_string(index));
  throw BadLine("the form " + form.Name() + " has no control " + std::string(name) + "; " + ControlList(form));
}

std::string OneLine(std::string text) {
  // Line ends and tabs (between a grid's cells) stay, CRs go; every other
  // control byte is escaped.
  std::erase(text, '\r');
  std::string out;
  size_t from = 0;
  while (true) {
    size_t end = text.find_first_of("\n\t", from);
    std::string_view part = std::string_view(text).substr(from, end == std::string::npos ? std::string::npos : end - from);
    out += platform::rt::EscapeControls(part);
    if (end == std::string::npos) return out;
    out += text[end];
    from = end + 1;
  }
}

// The cells a grid's program marked (a batch grid's failed run or check),
// after its rows: "marked: row R" when every cell of the row beside the
// headings is marked, else "marked: row R columns C1 C2 ...".
void PrintMarks(std::ostream& out, const MSFlexGrid& grid) {
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    std::string columns;
    int count = 0;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
      if (grid.CellMarked(r, c)) {
        columns += ' ' + std::to_string(c);
        ++count;
      }
    if (count == 0) continue;
    out << "marked: row " << r;
    if (count < grid.Cols() - grid.FixedCols()) out << " columns" << columns;
    out << '\n';
  }
}

const char* ButtonSetName(int set) {
  switch (set) {
    case vbOKOnly: return "OK";
    case vbOKCancel: return "OK/Cancel";
    case vbAbortRetryIgnore: return "Abort/Retry/Ignore";
    case vbYesNoCancel: return "Yes/No/Cancel";
    case vbYesNo: return "Yes/No";
    case vbRetryCancel: return "Retry/Cancel";
    default: return "?";
  }
}

// The fields of one printed line between tabs, each with every control byte
// escaped (a line end or a tab in a value too), so that a value never
// moves the columns or the lines after it.
std::string PrintedFields(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    std::string field = fields[i];
    std::erase(field, '\r');
    line += platform::rt::EscapeControls(field);
  }
  return line;
}

// An action that answers a dialog to come rather than acting now.
bool IsDialogAnswer(std::string_view text) {
  std::string_view action = Word(text);
  return action == "answer" || action == "file";
}

}  // namespace

SessionPlayer::SessionPlayer(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
  user_.SetModalFallback([this](Form& form) { PlayModal(form); });
  user_.SetBoxObserver([this](const BoxRecord& box) {
    out_ << "box \"" << OneLine(box.Title) << "\" [" << ButtonSetName(box.Buttons) << "]: " << OneLine(box.Prompt);
    if (box.Result) out_ << " -> " << AnswerName(box.Result);
    out_ << '\n';
  });
}

SessionPlayer::~SessionPlayer() = default;

int SessionPlayer::PlayFile(const std::filesystem::path& file, std::function<void()> start) {
  std::istringstream in;
  std::error_code kind;
  if (std::filesystem::is_fifo(file, kind)) {
    // A session may come down a pipe (a FIFO a driving program writes,
    // `--play /dev/stdin` from a pipe): it is read as it comes, to its end.
    std::ifstream pipe(file, std::ios::binary);  // bytes: session
    if (!pipe) {
      err_ << platform::rt::EscapeControls(file.string()) << ": cannot read the session file\n";
      return 1;
    }
    in.str(std::string(std::istreambuf_iterator<char>(pipe), std::istreambuf_iterator<char>()));
    return Play(in, file.string(), std::move(start));
  }
  try {
    in.str(std::string(platform::files::ReadTextFile(file).Text()));
  } catch (const platform::files::FileReadError&) {
    err_ << platform::rt::EscapeControls(file.string()) << ": cannot read the session file\n";
    return 1;
  }
  return Play(in, file.string(), std::move(start));
}

bool SessionPlayer::NextLine(Line& line) {
  while (next_ < lines_.size()) {
    const Line& l = lines_[next_++];
    std::string_view t = rt::TrimmedView(l.text, rt::TrimChars::kSpacesAndTabs, rt::TrimEnds::kLeading);
    if (t.empty() || t.front() == '#') continue;
    line = l;
    return true;
  }
  return false;
}

int SessionPlayer::Play(std::istream& in, std::string sourceName, std::function<void()> start) {
  lines_.clear();
  next_ = 0;
  current_ = 0;
  last_ = 0;
  failedLine_ = 0;
  previousTarget_.clear();
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines_.push_back({number, text});
  }
  std::string failure;
  try {
    if (start) {
      // The session's first answer and file lines are for dialogs the program
      // shows while it starts (a refusal of its input, a server that did not
      // start): they are queued before it starts.
      std::size_t first = next_;
      for (Line line; NextLine(line) && IsDialogAnswer(line.text); first = next_) PlayLine(line);
      next_ = first;
      EventScope scope;
      start();
      if (Display* display = CurrentDisplay()) display->LinePlayed();
    }
    Line line;
    while (NextLine(line)) PlayLine(line);
  } catch (const EndProgram&) {
    // The program ended: what the session still waits for fails it below.
  } catch (const platform::rt::RuntimeError& e) {
    failure = "run-time error " + std::to_string(platform::rt::Code(e.number())) + ": " + e.description();
  } catch (const ScriptedUserSignal& e) {
    failure = e.what();
  } catch (const std::exception&) {  // boundary: program top
    failure = platform::rt::DescribeCurrentException();
  }
  // An answer, a file or a form the session waits for that never came: the
  // session did not go as written, however the program ended.
  if (auto pending = user_.Pending(); failure.empty() && !pending.empty()) {
    current_ = 0;
    failure = "the session ended while still waiting for " + pending.front();
  }
  if (failure.empty()) return 0;
  // Outside any line (the session's end, the program's start or end): the
  // last line played, or no line before the first.
  failedLine_ = current_ != 0 ? current_ : last_;
  err_ << platform::rt::EscapeControls(sourceName) << ":";
  if (failedLine_ != 0) err_ << failedLine_ << ":";
  err_ << " " << platform::rt::EscapeControls(failure) << '\n';
  return 1;
}

void SessionPlayer::PlayModal(Form& form) {
  while (form.IsLoaded() && form.Visible()) {
    Line line;
    if (!NextLine(line))
      throw BadLine("the session ended while the modal form " + form.Name() + " is open");
    PlayLine(line);
  }
}

void SessionPlayer::PlayLine(const Line& line) {
  int outer = current_;
  current_ = last_ = line.number;
  // Typed and set texts run to the end of the line, blanks and all; other
  // texts (a key, an entry, a path, a fragment) end at their last character.
  std::string_view rest = line.text;
  std::string_view action = Word(rest);

  if (action == "click") {
    user_.Click(ResolveControl(Word(rest)));
  } else if (action == "key") {
    std::string_view target = Word(rest);
    int code = 0, shift = 0;
    ParseKey(rt::TrimmedView(rest, rt::TrimChars::kSpacesAndTabs), code, shift);
    if (target.find('.') == std::string_view::npos)
      user_.Press(LoadedFormNamed(target), code, shift);
    else
      user_.Press(ResolveControl(target), code, shift);
  } else if (action == "type") {
    // The typed text replaces what the box holds, as a person who tabs to
    // it; right after a line that acted on the same box (a click placing
    // the caret, a key, an earlier type) it goes in at the caret.
    std::string_view target = Word(rest);
    Control& c = ResolveControl(target);
    if (rt::SameText(target, previousTarget_)) user_.Type(c, rest);
    else user_.TypeOver(c, rest);
  } else if (action == "choose") {
    Control& c = ResolveControl(Word(rest));
    user_.Choose(c, rt::TrimmedView(rest, rt::TrimChars::kSpacesAndTabs, rt::TrimEnds::kTrailing));
  } else if (action == "set") {
    Control& c = ResolveControl(Word(rest));
    user_.SetText(c, rest);
  } else if (action == "check") {
    Control& c = ResolveControl(Word(rest));
    user_.Check(c, Number(Word(rest), "check value"));
  } else if (action == "cell") {
    Control& c = ResolveControl(Word(rest));
    auto* grid = dynamic_cast<MSFlexGrid*>(&c);
    if (!grid) throw BadLine(c.Name() + " is not a grid");
    int row = Number(Word(rest), "row");
    int col = Number(Word(rest), "column");
    user_.TypeIntoCell(*grid, row, col, rest);
  } else if (action == "close") {
    user_.Close(LoadedFormNamed(Word(rest)));
  } else if (action == "answer") {
    std::string_view name = Word(rest);
    int result = AnswerFromName(name);
    if (!result) throw BadLine("unknown answer \"" + std::string(name) + "\"");
    user_.AnswerNextBox(result);
  } else if (action == "file") {
    std::string_view path = rt::TrimmedView(rest, rt::TrimChars::kSpacesAndTabs);
    if (path.empty()) throw BadLine("missing file path");
    if (path == "cancel")
      user_.CancelNextFile();
    else
      user_.ChooseNextFile(std::string(path));
  } else if (action == "expect") {
    std::string_view name = Word(rest);
    std::string_view state = Word(rest);
    Form* form = Forms::Find(name);
    if (!form && !Forms::IsRegistered(name)) throw BadLine("no form is named " + std::string(name));
    std::string actual = !form ? "unloaded" : form->Visible() ? "visible" : "hidden";
    if (state != "visible" && state != "hidden" && state != "unloaded")
      throw BadLine("expect takes visible, hidden or unloaded");
    if (actual != state)
      throw BadLine("expected " + std::string(name) + " " + std::string(state) + ", but it is " + actual);
  } else if (action == "expect-box") {
    std::string_view fragment = rt::TrimmedView(rest, rt::TrimChars::kSpacesAndTabs);
    const BoxRecord* last = user_.LastBox();
    if (!last) throw BadLine("no message box has been shown");
    if (!detail::Contains(last->Prompt, fragment) && !detail::Contains(last->Title, fragment))
      throw BadLine("the last message box (\"" + last->Title + "\": " + OneLine(last->Prompt) + ") does not show \"" +
                    std::string(fragment) + "\"");
  } else if (action == "print") {
    std::string_view target = Word(rest);
    Control& c = ResolveControl(target);
    out_ << OneLine(std::string(target)) << ":\n";
    if (auto* grid = dynamic_cast<MSFlexGrid*>(&c)) {
      // A row a line, its cells between tabs, each cell on its line.
      for (int r = 0; r < grid->Rows(); ++r) {
        std::vector<std::string> cells;
        for (int col = 0; col < grid->Cols(); ++col) cells.push_back(grid->TextMatrix(r, col));
        out_ << PrintedFields(cells) << '\n';
      }
      PrintMarks(out_, *grid);
    } else {
      out_ << OneLine(ScriptedUser::ReadText(c)) << '\n';
    }
  } else if (action == "list") {
    std::string_view target = Word(rest);
    Control& control = ResolveControl(target);
    if (auto* view = dynamic_cast<ListView*>(&control)) {
      // A list view: each item's text and sub-items, separated by TAB.
      out_ << OneLine(std::string(target)) << ":\n";
      const int columns = view->ColumnHeaders().Count();
      for (int i = 1; i <= view->ListItems().Count(); ++i) {
        const ListItem& item = view->ListItems().Item(i);
        std::vector<std::string> fields{item.Text};
        for (int k = 1; k < columns; ++k) fields.push_back(item.SubItems(k));
        out_ << PrintedFields(fields) << '\n';
      }
    } else {
      auto* list = dynamic_cast<ListControl*>(&control);
      if (!list) throw BadLine(std::string(target) + " is no list");
      out_ << OneLine(std::string(target)) << ":\n";
      for (int i = 0; i < list->ListCount(); ++i) out_ << PrintedFields({list->List(i)}) << '\n';
    }
  } else if (action == "controls") {
    // Every control of the form: name, kind and the text a person reads.
    Form& form = LoadedFormNamed(Word(rest));
    out_ << form.Name() << ":\n";
    for (const Control* c : form.Controls())
      out_ << ControlName(*c) << '\t' << c->TypeName() << '\t' << OneLine(ScriptedUser::ReadText(*c)) << '\n';
  } else if (action == "snapshot") {
    Form& form = LoadedFormNamed(Word(rest));
    std::string_view path = rt::TrimmedView(rest, rt::TrimChars::kSpacesAndTabs);
    if (path.empty()) throw BadLine("missing picture file");
    Display* display = CurrentDisplay();
    if (!display) throw BadLine("snapshot needs a display: play the session on the screen");
    if (!writePicture_) throw BadLine("snapshot needs a picture writer: this program saves no pictures");
    display->Refresh();
    const std::string png = display->Snapshot(form);
    if (png.empty()) throw BadLine("cannot take a picture of " + form.Name());
    writePicture_(std::string(path), png);
  } else {
    throw BadLine("unknown action \"" + std::string(action) + "\"");
  }
  // The control this line acted on, for a type line that follows.
  if (action == "type" || action == "click" || action == "key") {
    std::string_view again = rt::TrimmedView(line.text, rt::TrimChars::kSpacesAndTabs, rt::TrimEnds::kTrailing);
    Word(again);
    previousTarget_ = std::string(Word(again));
  } else {
    previousTarget_.clear();
  }
  if (Display* display = CurrentDisplay()) display->LinePlayed();
  current_ = outer;
}

}  // namespace platform::ui
