#pragma once
// The session player: plays a text file of user actions on named forms and
// controls through the scripted user (the programs' --play FILE). One action
// a line; a line whose first non-blank character is "#" is a comment; a
// control is Form.Control or Form.Control(index); text runs to the end of
// the line.
//
//   click Form.Control              key Form.Control Enter|Esc|Tab|F1|Delete|Down|Up|...
//   type Form.Control some text     choose Form.Control entry text
//   set Form.Control some text      check Form.Control 0|1|2
//   cell Form.Grid row col text     close Form
//   answer OK|Cancel|Yes|No|Retry|Abort|Ignore      (the next message box)
//   file C:\path\name | file cancel                 (the next common dialog)
//   expect Form visible|hidden|unloaded             expect-box text fragment
//   print Form.Grid | print Form.Control
//   list Form.List                 (the entries of a list or combo box, one a line)
//   controls Form                  (the form's controls: name, kind, text; one a line)
//   snapshot Form FILE.png         (a picture of the form, on the screen only)
//
// A modal form shown by an action is played by the lines that follow, until
// it closes; then the action that showed it finishes. A line that cannot be
// played stops the run with its line number and a non-zero exit status.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/ui/ScriptedUser.h"

namespace platform::ui {

class SessionPlayer {
 public:
  // Boxes shown and what print asks for go to out; the reason a run stopped
  // goes to err as "<source>:<line>: <message>".
  SessionPlayer(std::ostream& out, std::ostream& err);
  ~SessionPlayer();

  // Plays a session; returns the exit status: 0 when every line was played
  // (or the program ended), 1 when a line stopped the run. start, when
  // given, runs first with the lines already read (the program shows its
  // first form there), so that a modal form it shows is played too; the
  // session's leading answer and file lines are queued before it, so that
  // they answer the dialogs it shows while it starts. PlayFile reads the
  // file as every text file is read (files::ReadTextFile: a byte-order mark
  // at its start is passed over); Play takes the lines as they are.
  int PlayFile(const std::filesystem::path& file, std::function<void()> start = {});
  int Play(std::istream& in, std::string sourceName = "session", std::function<void()> start = {});

  // Writes a picture (the bytes of a PNG file) to the path a "snapshot"
  // line names. The program that plays sessions gives one that writes
  // through a door (a text file's: never into a dataset, never over a
  // read-only file), and its refusal stops the run like any line's error;
  // without one, "snapshot" is refused.
  using PictureWriter = std::function<void(const std::string& path, const std::string& png)>;
  void SetPictureWriter(PictureWriter writer) { writePicture_ = std::move(writer); }

  // The scripted user that plays the lines (installed as the backend while
  // the player lives).
  ScriptedUser& User() noexcept { return user_; }
  // The line number that stopped the run (0 when none did).
  int FailedLine() const noexcept { return failedLine_; }

 private:
  struct Line {
    int number;
    std::string text;
  };
  void PlayLine(const Line& line);
  void PlayModal(Form& form);
  bool NextLine(Line& line);

  std::ostream& out_;
  std::ostream& err_;
  ScriptedUser user_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  int current_ = 0;  // the line being played (the innermost one)
  int last_ = 0;     // the last line played
  int failedLine_ = 0;
  std::string previousTarget_;
  PictureWriter writePicture_;  // Form.Control of the line before, when it acted on one
};

}  // namespace platform::ui
