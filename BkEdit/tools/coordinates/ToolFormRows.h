#pragma once
// The design helpers of the coordinates tools' forms: a control given its
// design caption, text number and place; a dataset row (label, path box and
// browse button) of a batch tool's parameters; and what a drop on a dataset
// box carries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bkedit/framework/Texts.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"

namespace bkedit {

// The design caption, the text number (kept in the Tag for the string
// service) and the place in twips of a control.
template <class C>
void Lay(C& control, const char* caption, TextId text, double left, double top, double width, double height) {
  control.SetCaption(caption);
  control.SetTag(std::to_string(text.Number()));
  control.Move(left, top, width, height);
}

// A dataset row of a batch tool's parameters at a top: the label at the left
// edge, its text on the box's line, the path box at 1620 and the browse
// button (graphical) beside it.
void LayDatasetRow(platform::ui::Label& label, const char* caption, TextId text, platform::ui::TextBox& box,
                   platform::ui::CommandButton& browse, double top, double boxWidth = 3540);

// The index of the entry of a choice list's table whose word is the given
// one, or -1.
template <class Entry, std::size_t N>
int IndexOfWord(const Entry (&entries)[N], const std::string& word) {
  for (std::size_t i = 0; i < N; ++i)
    if (word == entries[i].word) return static_cast<int>(i);
  return -1;
}

// A drop on a dataset box: the path of the first dropped catalog name of the
// kinds, or the first dropped file; nothing when no name is of the kinds or
// the drop carries neither.
struct DroppedDataset {
  std::string path;
  bool file = false;  // a dropped file, not a catalog name
};
std::optional<DroppedDataset> FirstDroppedDataset(platform::ui::DataObject& data, const std::string& kinds);

}  // namespace bkedit
