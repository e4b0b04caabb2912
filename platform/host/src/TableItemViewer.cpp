/*
 * Shows the item definitions of an INFO table in a modal list. ShowItems reads the table through
 * ReadTable, which turns any platform error into an automation error naming the path. It then
 * fills the registered frmTableItems form, shows it modally and unloads it once that show returns.
 * The list gets one row per item, with its widths, type, decimals and starting position.
 */
#include "platform/host/TableItemViewer.h"

#include <exception>
#include <filesystem>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Constants.h"
#include "platform/workspace/Workspace.h"

namespace platform::host {

namespace ui = platform::ui;

namespace {

constexpr const char* kViewerSource = "TableItemViewer";

[[noreturn]] void RaiseViewerError(const std::string& description) {
  throw platform::rt::RuntimeError(platform::rt::kAutomationError, description, kViewerSource);
}

// A RuntimeError, including the one raised when the path is not an INFO table, is rethrown as it
// is; any other platform error becomes one automation error that carries its text.
workspace::Table ReadTable(const std::string& path) {
  try {
    std::filesystem::path native = platform::files::ToNative(path);
    auto file = workspace::Workspace(native.parent_path()).FindInfoTable(native.filename().string());
    if (!file) RaiseViewerError(path + " is not an INFO table.");
    return workspace::Table::Read(*file);
  } catch (const platform::rt::RuntimeError&) {
    throw;
  } catch (const platform::rt::Error& e) {
    RaiseViewerError("The items of " + path + " could not be read: " + e.what());
  }
}

}  // namespace

void TableItemViewer::ShowItems(const com::Ptr<com::IDispatch>&, const std::string& text, const std::string& table,
                                int32_t, int32_t) {
  workspace::Table items = ReadTable(table);
  auto& form = ui::Forms::Get<frmTableItems>();
  form.SetCaption(text.empty() ? "Items of " + platform::files::GetFileName(table) : text);
  form.ShowTable(table, items);
  form.Show(ui::vbModal);
  if (auto* shown = ui::Forms::Find("frmTableItems")) ui::Unload(*shown);
}

frmTableItems::frmTableItems() : Form("frmTableItems") {
  SetCaption("Items");
  SetWidth(6600);
  SetHeight(4500);
  lblTable.Move(120, 120, 6240, 255);
  lvwItems.SetView(ui::lvwReport);
  lvwItems.Move(120, 480, 6240, 2985);
  const struct {
    const char* caption;
    double width;
  } columns[] = {{"Item", 1800}, {"Width", 750}, {"Display", 800}, {"Type", 600}, {"Decimals", 900}, {"Start", 1300}};
  for (const auto& c : columns) lvwItems.ColumnHeaders().Add(-1, "", c.caption, c.width);
  cmdClose.SetCaption("Close");
  cmdClose.SetDefault(true);
  cmdClose.SetCancel(true);
  cmdClose.Move(5160, 3600, 1200, 345);
  // Close is both Default and Cancel, so Enter and Escape also hide the form.
  cmdClose.Click = [this] { Hide(); };
}

VARNELL_REGISTER_FORM(frmTableItems)

void frmTableItems::ShowTable(const std::string& path, const workspace::Table& table) {
  lblTable.SetCaption(path);
  lvwItems.ListItems().Clear();
  int column = 1;  // where the next ordinary item starts in a record
  for (const workspace::Item& item : table.Items()) {
    ui::ListItem& row = lvwItems.ListItems().Add(-1, "", item.name);
    row.SetSubItems(1, std::to_string(item.width));
    row.SetSubItems(2, std::to_string(item.outputWidth));
    row.SetSubItems(3, std::string(1, item.type));
    row.SetSubItems(4, item.type == 'F' || item.type == 'N' ? std::to_string(item.decimals) : "");
    // A redefined item shows its own start and does not advance column; every other item starts
    // where the previous ordinary item ended. For widths 4 and 10 followed by a redefined item at
    // 3, the rows read 1, 5 and 3 redefined.
    if (item.IsRedefined()) {
      row.SetSubItems(5, std::to_string(item.start) + " redefined");
    } else {
      row.SetSubItems(5, std::to_string(column));
      column += item.width;
    }
  }
}

}  // namespace platform::host
