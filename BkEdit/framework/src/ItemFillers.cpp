#include "bkedit/framework/ItemFillers.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "TextUtil.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Registry.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Lists.h"

namespace bkedit {

namespace gis = platform::host::gis;
namespace ui = platform::ui;

void FillItemCombo(std::string_view path, ui::ListControl& list, std::string_view classWord,
                   std::string_view firstEntry, long hwnd) {
  list.Clear();
  if (!detail::IsEmptyOrSpaces(firstEntry)) list.AddItem(std::string(firstEntry));
  if (!path.empty())
    for (auto& name : GetFeatureItemNames(path, classWord, hwnd).value_or(std::vector<std::string>{}))
      list.AddItem(std::move(name));

  auto* combo = dynamic_cast<ui::ComboBox*>(&list);
  int count = list.ListCount();
  if (!combo || count == 0) return;
  // The item after the coverage's own identifier item, else the last one.
  std::string idItem = GetLeafName(path) + "-ID";
  std::string choice = list.List(count - 1);
  for (int i = 0; i + 1 < count; ++i)
    if (detail::SameText(list.List(i), idItem)) {
      choice = list.List(i + 1);
      break;
    }
  if (combo->Style() == ui::vbComboDropdownList) {
    bool listed = false;
    for (int i = 0; i < count && !listed; ++i) listed = list.List(i) == choice;
    if (!listed) return;
  }
  combo->SetText(choice);
}

void FillItemListView(std::string_view path, std::string_view classWord, std::string_view item,
                      ui::ListView& listView, long hwnd, ui::Shape& placeholder) {
  if (item.find("//") != std::string_view::npos) {
    listView.ListItems().Clear();
    return;
  }
  auto table = OpenItemTable(path, classWord, hwnd);
  auto filter = ItemQueryFilter(classWord);
  auto cursor = table.Search(&filter);
  int32_t index = cursor.FindField(item);
  auto field = GetFeatureItemField(path, classWord, item, hwnd);
  if (field && field->IsNumeric()) {
    // Numbers in the order of their values; the list view would order them as texts.
    auto sorted = gis::SortTable(table, &filter, item, true);
    FillListViewFromCursor(sorted, sorted.FindField(item), listView, false, placeholder);
  } else {
    FillListViewFromCursor(cursor, index, listView, true, placeholder);
  }
}

void FillListViewFromCursor(gis::Cursor& cursor, int32_t fieldIndex, ui::ListView& listView, bool sorted,
                            ui::Shape& placeholder) {
  // Each step goes on after a failure of the one before: the list view is
  // shown again whatever happens to the rows.
  auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const platform::rt::Error&) {  // default: polled
      // Each step goes on after a failure of the one before (above).
    }
  };
  std::optional<gis::Row> row;
  attempt([&] { row = cursor.NextRow(); });
  attempt([&] {
    listView.SetView(ui::lvwReport);
    listView.SetSorted(sorted);
    listView.ListItems().Clear();
    placeholder.SetVisible(true);
    placeholder.ZOrder(ui::vbSendToBack);
    listView.SetVisible(false);
  });
  while (row) {
    attempt([&] {
      std::string text = row->Value(fieldIndex);
      // A blank value has no separator to convert; it is listed as it is.
      if (!detail::IsEmptyOrSpaces(text)) {
        TextList one{text};
        ConvertListFieldDecimal(one, 1, " ", kToComma, false);
        text = one.front();
      }
      // A value already listed fails on its key and is left out.
      listView.ListItems().Add(-1, "Key" + text, text);
    });
    row.reset();
    attempt([&] { row = cursor.NextRow(); });
  }
  attempt([&] {
    listView.SetVisible(true);
    placeholder.SetVisible(false);
  });
}

int16_t GetWorkstationDatabases(ui::ListControl* list, bool countOnly) {
  // A missing installation lists nothing (and never a folder relative to
  // wherever the program happens to run).
  std::string sourceDir = GetRegistryValue("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0",
                                           "SourceDir", "");
  if (detail::IsEmptyOrSpaces(sourceDir)) return 0;
  std::vector<std::string> names;
  try {
    std::error_code ec;
    auto folder = platform::files::ToNative(sourceDir + "\\database");
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {  // lists: the program's own
      if (!entry.is_regular_file(ec)) continue;
      std::string name = entry.path().filename().string();
      // Names are matched without regard to case, as the file system finds them.
      if (!detail::EndsWith(detail::UCase(name), ".DBS")) continue;
      names.push_back(detail::UCase(name.substr(0, detail::IFind(name, ".dbs"))));
    }
  } catch (const platform::rt::Error&) {  // default: unmapped
    return 0;  // a folder that no drive maps holds no databases
  } catch (const std::filesystem::filesystem_error&) {  // default: shown empty
    return 0;  // a folder that cannot be listed holds no databases
  }
  // In name order, as the workstation's file system lists a folder.
  std::sort(names.begin(), names.end());
  if (!countOnly && list)
    for (const auto& name : names) list->AddItem(name);
  return static_cast<int16_t>(std::min<size_t>(names.size(), std::numeric_limits<int16_t>::max()));
}

}  // namespace bkedit
