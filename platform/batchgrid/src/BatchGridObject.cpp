// The automation face of the batch grid: its members by dispatch id and by
// name, for the framework routines that reach the grid late-bound. Lists go
// out as 1-based collections of texts (Item 0, Add 1, Count 2, Remove 3);
// "nothing" is an empty object reference.

#include "platform/batchgrid/BatchGridObject.h"

#include "platform/batchgrid/ctlBatch.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace platform::batchgrid {

using com::Arguments;
using com::CallKind;
using com::MemberTable;
using com::Variant;

// --- TextCollection

TextCollection::TextCollection(TextList items) : Object("Collection", Members()), items_(std::move(items)) {}

// Built once and shared by every TextCollection, which hands it to Object together with the class
// name "Collection". Item and Count are listed both as a method and as a property get, so a caller
// may write either form and reach the same code.
const com::MemberTable& TextCollection::Members() {
  using enum CallKind;
  static const MemberTable table = MemberTable::Of<TextCollection>({
      {0, "Item", Method, 1, 0,
       [](TextCollection& self, Arguments& args) -> Variant {
         // The index is 1-based. With three items, 1..3 read items_[0..2], while 0 or 4 raise
         // subscript out of range before any element is touched.
         int32_t i = args.Long(0);
         if (i < 1 || i > static_cast<int32_t>(self.items_.size())) rt::Raise(rt::kSubscriptOutOfRange);
         return self.items_[i - 1];
       }},
      {0, "Item", PropertyGet, 1, 0,
       [](TextCollection& self, Arguments& args) -> Variant {
         int32_t i = args.Long(0);
         if (i < 1 || i > static_cast<int32_t>(self.items_.size())) rt::Raise(rt::kSubscriptOutOfRange);
         return self.items_[i - 1];
       }},
      {1, "Add", Method, 1, 0,
       [](TextCollection& self, Arguments& args) -> Variant {
         // Add appends at the end, so the new text becomes Item(Count).
         self.items_.push_back(args.String(0));
         return {};
       }},
      {2, "Count", Method, 0, 0,
       [](TextCollection& self, Arguments&) -> Variant { return static_cast<int32_t>(self.items_.size()); }},
      {2, "Count", PropertyGet, 0, 0,
       [](TextCollection& self, Arguments&) -> Variant { return static_cast<int32_t>(self.items_.size()); }},
      {3, "Remove", Method, 1, 0,
       [](TextCollection& self, Arguments& args) -> Variant {
         int32_t i = args.Long(0);
         if (i < 1 || i > static_cast<int32_t>(self.items_.size())) rt::Raise(rt::kSubscriptOutOfRange);
         // Later items move down by one: removing 2 from {a, b, c} leaves Count 2 and Item 2 = c.
         self.items_.erase(self.items_.begin() + (i - 1));
         return {};
       }},
  });
  return table;
}

// Wraps a fresh TextCollection as an IDispatch. The grid's list members return their row values,
// defaults and argument strings in this form.
com::Ptr<com::IDispatch> MakeTextCollection(TextList items) {
  return com::AsDispatch(com::Make<TextCollection>(std::move(items)));
}

// Reads any collection late-bound: Count once, then Item 1..Count, so it works on objects other
// than TextCollection too. A null reference gives an empty list, and so does a Count of 0 or
// below, because the loop never runs.
TextList TextsOf(const com::Ptr<com::IDispatch>& collection) {
  TextList out;
  if (!collection) return out;
  int32_t n = com::Call(collection, "Count").ToLong();
  for (int32_t i = 1; i <= n; ++i) out.push_back(com::Call(collection, "Item", {i}).ToString());
  return out;
}

// --- BatchGridObject

BatchGridObject::BatchGridObject(ctlBatch* grid) : Object("ctlBatch", Members()), grid_(grid) {}

// Every forwarding member goes through here. Once the grid's destructor has called Detach, each
// call raises object required (424) with the control's name instead of using the grid.
ctlBatch& BatchGridObject::Grid() {
  if (!grid_) rt::Raise(rt::kObjectRequired, "BatchGrid.ctlBatch");
  return *grid_;
}

namespace {

// A column number a late-bound caller passes.
GridColumn ColumnArg(com::Arguments& args, int k) { return ColumnAt(args.Long(k)); }

// An absent list (a required cell was empty) becomes an empty object reference; a present list,
// even an empty one, becomes a collection.
Variant ListOrNothing(const std::optional<TextList>& list) {
  if (!list) return Variant::Nothing();
  return MakeTextCollection(*list);
}

using G = BatchGridObject;

// A read-only property reached as a property or as a method.
#define BG_GET(id, name, expr)                                                                       \
  {id, name, PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { auto& g = self.Grid(); return expr; }}, \
  {id, name, Method, 0, 0, [](G& self, Arguments&) -> Variant { auto& g = self.Grid(); return expr; }}

// A text design property with its get and put.
#define BG_TEXT(id, name, getter, setter)                                                            \
  {id, name, PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { return self.Grid().getter(); }},    \
  {id, name, PropertyPut, 1, 0, [](G& self, Arguments& args) -> Variant {                             \
     self.Grid().setter(args.String(0));                                                               \
     return {};                                                                                        \
   }}

}  // namespace

// BG_GET entries register a read-only member twice, as property get and as method. BG_TEXT entries
// register a text property's get and put. Several members appear under two ids, one published and
// one reached by name.
const com::MemberTable& BatchGridObject::Members() {
  using enum CallKind;
  static const MemberTable table = MemberTable::Of<G>({
      // Properties by dispatch id.
      BG_GET(kDispRows, "Rows", g.Rows()),
      BG_GET(kDispCurrentColumn, "CurrentColumn", ColumnNumber(g.CurrentColumn())),
      BG_GET(kDispCurrentRow, "CurrentRow", g.CurrentRow()),
      BG_TEXT(kDispToolname, "toolname", toolname, Settoolname),
      BG_TEXT(kDispDefvalues, "defvalues", defvalues, Setdefvalues),
      BG_TEXT(kDispColcaptions, "colcaptions", colcaptions, Setcolcaptions),
      {kDispColcount, "colcount", PropertyGet, 0, 0,
       [](G& self, Arguments&) -> Variant { return self.Grid().colcount(); }},
      {kDispColcount, "colcount", PropertyPut, 1, 0,
       [](G& self, Arguments& args) -> Variant {
         // The put goes through Setcolcount, so a value below 1 raises 380 and the old count
         // stays. The grid is not rebuilt until InitGrid.
         self.Grid().Setcolcount(args.Long(0));
         return {};
       }},
      BG_GET(kDispFirstSelectedRow, "FirstSelectedRow", g.FirstSelectedRow()),
      BG_GET(kDispLastSelectedRow, "LastSelectedRow", g.LastSelectedRow()),
      BG_GET(kDispFirstSelectedColumn, "FirstSelectedColumn", ColumnNumber(g.FirstSelectedColumn())),
      BG_GET(kDispLastSelectedColumn, "LastSelectedColumn", ColumnNumber(g.LastSelectedColumn())),
      BG_GET(kDispPendingCount, "PendingCount", g.PendingCount()),
      // Methods by dispatch id.
      {kDispSelectRow, "SelectRow", Method, 1, 0,
       [](G& self, Arguments& args) -> Variant {
         // The grid checks the row (1 .. RowCount - 1) and raises 381 itself.
         self.Grid().SelectRow(args.Long(0));
         return {};
       }},
      {kDispHighlightRange, "HighlightRange", Method, 4, 0,
       [](G& self, Arguments& args) -> Variant {
         // Same call as HighLightCells below. Parts of the range outside the grid are clipped by
         // the grid rather than raising.
         self.Grid().HighLightCells(args.Long(0), ColumnArg(args, 1), args.Long(2), ColumnArg(args, 3));
         return {};
       }},
      {kDispGetRowValues, "GetRowValues", Method, 1, 0,
       [](G& self, Arguments& args) -> Variant { return MakeTextCollection(self.Grid().GetRowValues(args.Long(0))); }},
      {kDispAddRow, "AddRow", Method, 1, 0,
       [](G& self, Arguments& args) -> Variant {
         // Late-bound callers pass the row as one text, cells joined by tabs.
         std::string row = args.String(0);
         // The row comes as one text with tabs between cells, so a late-bound caller cannot put a
         // tab inside a cell. An empty text becomes one empty first cell, and the other cells take
         // their defaults. For example, "a\tb" on three columns gives a, b and column 3's default.
         // More pieces than columns raises 5 in AddRow.
         self.Grid().AddRow(row.empty() ? TextList{""} : rt::Split(row, "\t"));
         return {};
       }},
      {kDispSetCurrentCell, "SetCurrentCell", Method, 2, 0,
       [](G& self, Arguments& args) -> Variant {
         // Writes the column in every selected row, not only the current one, and sets the state
         // EditCurrentCell later compares against.
         self.Grid().SetCurrentCell(ColumnArg(args, 0), args.String(1));
         return {};
       }},
      BG_GET(kDispRowCount, "RowCount", g.RowCount()),
      {kDispGetNewRowValues, "GetNewRowValues", Method, 0, 0,
       [](G& self, Arguments&) -> Variant { return MakeTextCollection(self.Grid().GetNewRowValues()); }},
      {kDispSetCell, "SetCell", Method, 3, 0,
       [](G& self, Arguments& args) -> Variant {
         // Same as SetCellValue: the row and column are checked, and the cell's mark is cleared.
         self.Grid().SetCell(args.Long(0), ColumnArg(args, 1), args.String(2));
         return {};
       }},
      {kDispGetCell, "GetCell", Method, 2, 0,
       [](G& self, Arguments& args) -> Variant { return self.Grid().GetCell(args.Long(0), ColumnArg(args, 1)); }},
      {kDispInitGrid, "InitGrid", Method, 0, 0,
       [](G& self, Arguments&) -> Variant {
         // Rebuilds the grid to one row at the defaults and clears marks and PendingCount;
         // GridReset is not raised from here.
         self.Grid().InitGrid();
         return {};
       }},
      {kDispGetAllArguments, "GetAllArguments", Method, 2, 0,
       [](G& self, Arguments& args) -> Variant {
         // Nothing when any row has an empty required cell; that cell has then been made current.
         return ListOrNothing(self.Grid().GetAllArguments(ColumnArg(args, 0), ColumnArg(args, 1)));
       }},
      {kDispGetRowArguments, "GetRowArguments", Method, 3, 0,
       [](G& self, Arguments& args) -> Variant {
         // The single argument string is wrapped in a one-item collection, so both argument
         // members return the same shape and Item(1) is the row's string.
         auto one = self.Grid().GetRowArguments(ColumnArg(args, 0), ColumnArg(args, 1), args.Long(2));
         return ListOrNothing(one ? std::optional<TextList>(TextList{*one}) : std::nullopt);
       }},
      {kDispCheckOutputColumn, "CheckOutputColumn", Method, 1, 0,
       [](G& self, Arguments& args) -> Variant { return self.Grid().CheckOutputColumn(ColumnArg(args, 0)); }},
      // Members called by name.
      BG_GET(kDispColCountByName, "ColCount", g.colcount()),
      BG_TEXT(kDispColLocks, "ColLocks", collocks, Setcollocks),
      BG_TEXT(kDispColwidth, "colwidth", colwidth, Setcolwidth),
      BG_TEXT(kDispColrequired, "colrequired", colrequired, Setcolrequired),
      BG_GET(kDispGetLastRow, "GetLastRow", g.GetLastRow()),
      BG_GET(kDispGetDefValColl, "GetDefValColl", MakeTextCollection(g.GetNewRowValues())),
      {kDispGetSelectedRowText, "GetSelectedRowText", Method, 1, 0,
       [](G& self, Arguments& args) -> Variant { return MakeTextCollection(self.Grid().GetRowValues(args.Long(0))); }},
      {kDispSetCellValue, "SetCellValue", Method, 3, 0,
       [](G& self, Arguments& args) -> Variant {
         // By-name alias of SetCell.
         self.Grid().SetCell(args.Long(0), ColumnArg(args, 1), args.String(2));
         return {};
       }},
      {kDispHighLightCells, "HighLightCells", Method, 4, 0,
       [](G& self, Arguments& args) -> Variant {
         // By-name alias of HighlightRange.
         self.Grid().HighLightCells(args.Long(0), ColumnArg(args, 1), args.Long(2), ColumnArg(args, 3));
         return {};
       }},
      {kDispHighLightRow, "HighLightRow", Method, 1, 0,
       [](G& self, Arguments& args) -> Variant {
         // Marks every column of the row. A row outside 1 .. Rows - 1 marks nothing and raises
         // nothing.
         self.Grid().HighLightRow(args.Long(0));
         return {};
       }},
      {kDispReturnCmdsCollection, "ReturnCmdsCollection", Method, 3, 0,
       [](G& self, Arguments& args) -> Variant {
         // Empty cells come out as "#" here, never as a failure.
         return MakeTextCollection(self.Grid().ReturnCmdsCollection(ColumnArg(args, 0), ColumnArg(args, 1), args.String(2)));
       }},
      BG_GET(kDispGridCanInitialize, "GridCanInitialize", g.GridCanInitialize()),
      // The platform's standard control properties.
      {kDispVisible, "Visible", PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { return self.Grid().Visible(); }},
      {kDispVisible, "Visible", PropertyPut, 1, 0,
       [](G& self, Arguments& args) -> Variant {
         // Visible is the only standard property with a put here; Left, Top, Width and Height are
         // read-only.
         self.Grid().SetVisible(args.Bool(0));
         return {};
       }},
      {kDispLeft, "Left", PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { return self.Grid().Left(); }},
      {kDispTop, "Top", PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { return self.Grid().Top(); }},
      {kDispWidth, "Width", PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { return self.Grid().Width(); }},
      {kDispHeight, "Height", PropertyGet, 0, 0, [](G& self, Arguments&) -> Variant { return self.Grid().Height(); }},
  });
  return table;
}

#undef BG_GET
#undef BG_TEXT

}  // namespace platform::batchgrid
