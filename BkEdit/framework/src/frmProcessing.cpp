/*
 * Shows a progress window while rows of interpreter commands run, and logs how they end.
 * frmProcessing and frmProcessingWizard start the run when activated and unload themselves once it
 * returns. RunBatchRows and RunWizardCommands take rows and commands from the shared Runner()
 * state and write severities, the failed row and the log back into it. After each command
 * ReportProgress moves the window's message and bar.
 */
#include "bkedit/framework/frmProcessing.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <regex>
#include <algorithm>

#include "bkedit/framework/Localization.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"

namespace bkedit {

using platform::ui::DoEvents;

ProcessingWindow::ProcessingWindow(std::string name) : Form(std::move(name)) {
  SetWidth(4800);
  SetHeight(1275);
  lblProcessing.Move(120, 120, 4440, 255);
  pgbProgress.Move(120, 495, 4440, 255);
  SetCaption("Processing...");
  pgbProgress.SetVisible(false);
}

void ProcessingWindow::Form_Load() {
  SetCaption(GetString(texts::kProcessing));
  lblProcessing.SetCaption(GetString(texts::kProcessingAtLoad));
  pgbProgress.SetValue(0);
  // An empty or all-space message gets the standard wording, replacing the at-load caption just
  // set.
  const bool blank = message_.find_first_not_of(' ') == std::string::npos;
  lblProcessing.SetCaption(blank ? GetString(texts::kProcessingWithoutMessage) : message_);
  DoEvents();
}

void ProcessingWindow::Form_Unload(int& /*Cancel*/) {
  VaskObj = {};
  Varnellstring = {};
}

void ProcessingWindow::SetMessage(std::string text) {
  message_ = std::move(text);
  lblProcessing.SetCaption(message_);
  DoEvents();
}

void ProcessingWindow::SetPercentComplete(int32_t percent) {
  percent_ = percent;
  // The bar takes only 0 to 100, so 103 fills it while percent_ keeps 103.
  pgbProgress.SetValue(std::clamp(percent, 0, 100));
  DoEvents();
}

void ProcessingWindow::SetShowProgressBar(bool show) {
  showBar_ = show;
  pgbProgress.SetVisible(show);
}

bool ProcessingWindow::ShowStatusBar() {
  SetShowProgressBar(showBar_);
  return false;
}

void frmProcessing::Form_Activate() {
  RunBatchRows(VaskObj, Varnellstring);
  platform::ui::Unload(*this);
}

void frmProcessingWizard::Form_Activate() {
  Refresh();
  RunWizardCommands(VaskObj);
  platform::ui::Unload(*this);
}

int32_t RoundedPercent(float percentComplete) {
  // Halves go to the even neighbour: 12.5 shows 12, 37.5 shows 38.
  return static_cast<int32_t>(std::nearbyint(percentComplete));
}

std::string PercentText(int32_t percent) { return std::to_string(percent) + "%"; }

namespace {

bool IsPathCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '\\' || c == '/' || c == '_' || c == ':' ||
         c == '$';
}

void ReportProgress(ProcessingWindow& window) {
  auto& state = Runner();
  // A one-row run shows no progress. Each call adds step to the running float percent, so it is
  // called once per row: with a step of 12.5 the rows show 12, 25, 38 and 50.
  if (state.rowCount <= 1) return;
  state.percentComplete += state.step;
  const int32_t percent = RoundedPercent(state.percentComplete);
  window.SetMessage(GetString(texts::kProcessingRequest) + " " + PercentText(percent));
  window.SetPercentComplete(percent);
  DoEvents();
}

}  // namespace

std::string LocalizeNumbers(const std::string& line) {
  const char separator = LocaleDecimalSeparator();
  if (separator == '.') return line;
  // A word is a run of the characters of names and paths; only a word that is
  // a number (a sentence's closing "." aside) gets the locale's separator.
  static const std::regex number(R"(\d+\.\d+([eE][-+]?\d+)?)");
  std::string result = line;
  size_t i = 0;
  while (i < result.size()) {
    if (!IsPathCharacter(result[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < result.size() && IsPathCharacter(result[end])) ++end;
    size_t wordEnd = end;
    // With a comma separator, "tolerance 0.5." gives "tolerance 0,5.": the word loses its closing
    // point before matching, and only its first point is replaced. Words such as "v1.2" or
    // "C:\data\1.5" do not match as a whole and stay unchanged; a minus is no word character, so
    // "-1.5" becomes "-1,5".
    if (wordEnd - i > 1 && result[wordEnd - 1] == '.') --wordEnd;
    if (std::regex_match(result.begin() + static_cast<std::ptrdiff_t>(i),
                         result.begin() + static_cast<std::ptrdiff_t>(wordEnd), number)) {
      result[result.find('.', i)] = separator;
    }
    i = end;
  }
  return result;
}

void RunBatchRows(const platform::com::Ptr<platform::com::IDispatch>& vask,
                  const platform::com::Ptr<platform::com::IDispatch>& messages) {
  auto& state = Runner();
  platform::ui::FormRef<frmProcessing> window;
  for (int32_t row = 1; row <= state.rowCount; ++row) {
    if (state.followUps) {
      const auto& lines = *state.followUps;
      // One follow-up line is pushed per row, and an empty one once the list runs out, which keeps
      // lines matched to rows; arguments needs at least rowCount entries.
      PushLine(vask, row <= static_cast<int32_t>(lines.size()) ? lines[row - 1] : std::string());
    }
    const std::string line = state.commandWord + " " + state.arguments[row - 1];
    state.lastSeverity = SendCommand(vask, line, messages);
    ReportProgress(*window);

    const int32_t severity = EffectiveSeverity(state.lastSeverity);
    const std::string header =
        "Row: " + std::to_string(row) + (severity != 0 ? " failed:" : " succeeded:");
    // The run keeps its worst severity; the failed row is the last row that had it.
    if (severity != 0 && severity >= state.runStatus) {
      state.runStatus = severity;
      state.failedRow = row;
    }
    // One-row runs log no Row header. Every row's entry ends with an empty line, and clearing the
    // messages keeps the next row from logging these again.
    if (state.rowCount > 1) state.runLog.push_back(header);
    state.runLog.push_back(LocalizeNumbers(line));
    for (const auto& message : MessageItems(messages)) state.runLog.push_back(LocalizeNumbers(message));
    state.runLog.emplace_back();
    ClearMessages(messages);
  }
}

void RunWizardCommands(const platform::com::Ptr<platform::com::IDispatch>& vask) {
  auto& state = Runner();
  platform::ui::FormRef<frmProcessingWizard> window;
  for (int32_t i = 1; i <= state.rowCount; ++i) {
    if (state.followUps && i <= static_cast<int32_t>(state.followUps->size())) {
      const auto& preLine = (*state.followUps)[i - 1];
      // Unlike RunBatchRows, an empty follow-up pushes nothing. Others are split on ';' and each
      // piece is pushed in order, empty pieces too, so "a;;b" pushes "a", "" and "b".
      if (!preLine.empty()) {
        size_t from = 0;
        for (;;) {
          const auto at = preLine.find(';', from);
          PushLine(vask, preLine.substr(from, at == std::string::npos ? std::string::npos : at - from));
          if (at == std::string::npos) break;
          from = at + 1;
        }
      }
    }
    state.lastSeverity = SendCommand(vask, state.arguments[i - 1], state.wizardMessages);
    ReportProgress(*window);
    const int32_t severity = EffectiveSeverity(state.lastSeverity);
    state.runStatus = std::max(state.runStatus, severity);
    // Severity 2 ends the run and later rows are never sent. Unlike RunBatchRows, no failed row or
    // log is kept, and the argument alone is the command line.
    if (severity == 2) break;
  }
}

VARNELL_REGISTER_FORM(frmProcessing)
VARNELL_REGISTER_FORM(frmProcessingWizard)

}  // namespace bkedit
