#pragma once
// LayoutProblems(form): what would look wrong when the form is shown on a
// screen. A form tested with it has its design positions: the form's size and
// every control's place in twips, as a form designer saves them.
//
// Reported, one text per problem:
//   - a form without size;
//   - a visible control of zero width or height (menus and common dialogs
//     have no place and are left out; a line may be flat);
//   - a visible control that is not wholly inside the client area of its
//     container (the form, a frame below its caption, a picture box inside its
//     border);
//   - two visible controls of one container that overlap, unless the pair is
//     listed as allowed (by name, either order);
//   - a caption that cannot fit its control at 90 twips a character and 195
//     twips a line, in proportion for a larger font and a tenth more for
//     bold (the default 8-pt font on the screen takes 83 to 93 twips
//     a character of mixed text, capitals more: designs leave room beyond
//     this); a label wraps at blanks only when its WordWrap is on, an
//     option's or check box's caption beside its mark when the control is
//     high enough, as on the screen.
//
// Visible means visible with every container around it, at the moment of the
// check: controls shown in turn in one place are checked as they stand. A
// control parked wholly above or left of its container's origin (a wizard's
// steps not shown, at Left -10000) is out of sight and left out, with what
// it holds.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Ui.h"

namespace layout {

// The least width of one character and the height of one line of the
// default font, in twips.
inline constexpr double kCharTwips = 90;
inline constexpr double kLineTwips = 195;
// What a caption needs besides its text: a button's edges, the box or circle
// of a check box or option, the frame's line around its title.
inline constexpr double kButtonPadTwips = 120;
inline constexpr double kMarkPadTwips = 300;
inline constexpr double kFramePadTwips = 240;
// The top of a frame with a caption belongs to its title.
inline constexpr double kFrameTitleTwips = 195;

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The control's name as a session names it: "Name" or "Name(3)".
inline std::string ControlName(const platform::ui::Control& c) {
  return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

// The caption as shown: "&&" is an ampersand, a single "&" marks the access key.
inline std::string ShownCaption(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        shown += '&';
        ++i;
      }
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

// The caption of a control that shows one, or nothing.
inline std::string CaptionOf(const platform::ui::Control& c) {
  using namespace platform::ui;
  if (auto* b = dynamic_cast<const CommandButton*>(&c)) return ShownCaption(b->Caption());
  if (auto* l = dynamic_cast<const Label*>(&c)) return ShownCaption(l->Caption());
  if (auto* o = dynamic_cast<const OptionButton*>(&c)) return ShownCaption(o->Caption());
  if (auto* k = dynamic_cast<const CheckBox*>(&c)) return ShownCaption(k->Caption());
  if (auto* f = dynamic_cast<const Frame*>(&c)) return ShownCaption(f->Caption());
  return {};
}

// Characters of a text as a person counts them (UTF-8 continuation bytes
// are not characters).
inline double CharCount(std::string_view text) {
  return static_cast<double>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// The lines of a text, split at CR LF, LF or CR.
inline std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// The number of lines a text takes in a width when it wraps at blanks (a
// word longer than the width takes a line of its own and is cut), at a width
// of a character.
inline int WrappedLines(std::string_view text, double width, double charTwips = kCharTwips) {
  int count = 0;
  for (const std::string& line : TextLines(text)) {
    std::istringstream words(line);
    std::string word;
    double used = -1;  // no word on the line yet
    int lines = 1;
    while (words >> word) {
      double w = CharCount(word) * charTwips;
      if (used < 0) {
        used = w;
      } else if (used + charTwips + w <= width) {
        used += charTwips + w;
      } else {
        ++lines;
        used = w;
      }
    }
    count += lines;
  }
  return count;
}

inline bool IsParked(const platform::ui::Control& c) {
  return c.LeftTwips() + c.WidthTwips() <= 0 || c.TopTwips() + c.HeightTwips() <= 0;
}

// Visible, with every container around it, and none of them parked.
inline bool IsVisible(const platform::ui::Control& c) {
  for (const platform::ui::Control* p = &c; p; p = p->Container()) {
    if (!p->Visible() || IsParked(*p)) return false;
  }
  return true;
}

// Controls that have no place of their own on the screen.
inline bool HasNoPlace(const platform::ui::Control& c) {
  std::string_view type = c.TypeName();
  return type == "Menu" || type == "CommonDialog" || type == "Timer";
}

// Controls that are drawn behind others and may lie under them.
inline bool IsDecoration(const platform::ui::Control& c) { return std::string_view(c.TypeName()) == "Shape"; }

// The client area of the container in twips, in the container's own
// coordinates.
inline Box ClientArea(const platform::ui::Form& form, const platform::ui::Control* container) {
  using namespace platform::ui;
  if (!container) {
    return {0, 0, std::max(0.0, form.Width() - 2 * Form::kBorderTwips),
            std::max(0.0, form.Height() - Form::kCaptionTwips - 2 * Form::kBorderTwips)};
  }
  Box box{0, 0, container->WidthTwips(), container->HeightTwips()};
  if (auto* f = dynamic_cast<const Frame*>(container)) {
    if (!f->Caption().empty()) box.top = kFrameTitleTwips;
  } else if (auto* p = dynamic_cast<const PictureBox*>(container)) {
    if (p->BorderStyle() != 0) {
      box.right -= 30;  // one pixel each side
      box.bottom -= 30;
    }
  }
  return box;
}

inline Box PlaceOf(const platform::ui::Control& c) {
  return {c.LeftTwips(), c.TopTwips(), c.LeftTwips() + c.WidthTwips(), c.TopTwips() + c.HeightTwips()};
}

inline bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool Allowed(const std::vector<std::pair<std::string, std::string>>& allowed, const std::string& a,
                    const std::string& b) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const auto& pair) {
    return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
  });
}

// Why the caption does not fit, or nothing.
inline std::string CaptionProblem(const platform::ui::Control& c) {
  using namespace platform::ui;
  const std::string caption = CaptionOf(c);
  if (caption.find_first_not_of(' ') == std::string::npos) return {};
  const double width = c.WidthTwips(), height = c.HeightTwips();
  // A larger font takes more in proportion to its size; bold a tenth more.
  const double scale = (c.Font().Size > 0 ? c.Font().Size / 8.25 : 1.0);
  const double charTwips = kCharTwips * scale * (c.Font().Bold ? 1.1 : 1.0), lineTwips = kLineTwips * scale;
  double longest = 0;
  for (const std::string& line : TextLines(caption)) longest = std::max(longest, CharCount(line) * charTwips);
  const int lines = static_cast<int>(TextLines(caption).size());
  std::ostringstream why;
  if (auto* l = dynamic_cast<const Label*>(&c)) {
    if (l->AutoSize()) return {};  // the label takes its caption's size
    int needed = l->WordWrap() ? WrappedLines(caption, width, charTwips) : lines;
    if (!l->WordWrap() && longest > width) {
      why << "needs " << longest << " twips on one line, has " << width << " (WordWrap is off)";
    } else if (needed * lineTwips > height) {
      why << "needs " << needed << " lines (" << needed * lineTwips << " twips), has " << height;
    }
  } else if (dynamic_cast<const OptionButton*>(&c) || dynamic_cast<const CheckBox*>(&c)) {
    // Beside its mark the caption wraps at blanks when the control is high
    // enough for more lines.
    int needed =
        longest + kMarkPadTwips <= width ? lines : WrappedLines(caption, width - kMarkPadTwips, charTwips);
    if (needed * lineTwips > height) {
      if (needed == 1) {
        why << "needs " << longest + kMarkPadTwips << " twips wide, has " << width;
      } else {
        why << "needs " << needed << " lines (" << needed * lineTwips << " twips) beside its mark, has " << height;
      }
    }
  } else {
    double pad = dynamic_cast<const CommandButton*>(&c) ? kButtonPadTwips : kFramePadTwips;
    if (longest + pad > width) {
      why << "needs " << longest + pad << " twips wide, has " << width;
    } else if (!dynamic_cast<const Frame*>(&c) && lines * lineTwips > height) {
      why << "needs " << lines * lineTwips << " twips high, has " << height;
    }
  }
  return why.str().empty() ? std::string() : "caption \"" + caption + "\" of " + ControlName(c) + " " + why.str();
}

inline std::vector<std::string> LayoutProblems(
    const platform::ui::Form& form, const std::vector<std::pair<std::string, std::string>>& allowedOverlaps = {}) {
  std::vector<std::string> problems;
  const std::string formName = form.Name();
  if (form.Width() <= 0 || form.Height() <= 0) problems.push_back(formName + " has no size");

  std::vector<const platform::ui::Control*> placed;
  for (const platform::ui::Control* c : form.Controls()) {
    if (HasNoPlace(*c) || !IsVisible(*c)) continue;
    const std::string name = formName + "." + ControlName(*c);
    Box at = PlaceOf(*c);
    const bool flat = std::string_view(c->TypeName()) == "Line";
    if (!flat && (c->WidthTwips() <= 0 || c->HeightTwips() <= 0)) {
      problems.push_back(name + " has no size");
      continue;
    }
    placed.push_back(c);
    Box area = ClientArea(form, c->Container());
    if (at.left < area.left || at.top < area.top || at.right > area.right || at.bottom > area.bottom) {
      std::ostringstream why;
      why << name << " at (" << at.left << ", " << at.top << ")-(" << at.right << ", " << at.bottom
          << ") is not inside " << (c->Container() ? ControlName(*c->Container()) : formName) << " (" << area.left
          << ", " << area.top << ")-(" << area.right << ", " << area.bottom << ")";
      problems.push_back(why.str());
    }
    if (std::string why = CaptionProblem(*c); !why.empty()) problems.push_back(formName + ": " + why);
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const platform::ui::Control& a = *placed[i];
      const platform::ui::Control& b = *placed[j];
      if (a.Container() != b.Container() || IsDecoration(a) || IsDecoration(b)) continue;
      if (!Overlap(PlaceOf(a), PlaceOf(b))) continue;
      if (Allowed(allowedOverlaps, ControlName(a), ControlName(b))) continue;
      problems.push_back(formName + ": " + ControlName(a) + " and " + ControlName(b) + " overlap");
    }
  }
  return problems;
}

}  // namespace layout
