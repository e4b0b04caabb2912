#pragma once
// The compact form of a table file ("INFO 2": the head as in the text form,
// then the values item by item in binary, see docs/workspace-format.md): the
// table type's own codec, private to platform_workspace. Every table file is
// read by Table::Read/Parse and written by Table::Write, so the compact form
// holds only values a table holds (each fits its item).

#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/Item.h"
#include "platform/workspace/TableFile.h"

namespace platform::workspace {

// Whether a table file's text starts as the compact form.
bool IsCompactTable(std::string_view text);
// Appends the head of a compact table file of these items and records.
void AppendCompactHead(std::string& out, const std::vector<Item>& items, size_t records);
// One item's values in the compact form: numbers as 8-byte doubles; texts as
// a byte giving the width of their lengths (1, 2 or 4), the lengths, then the
// texts one after the other. Little-endian. A number that is no finite
// number is refused naming the item and the record (CheckFiniteNumber), and
// nothing of it is written.
void WriteCompactNumbers(const ByteSink& sink, const Item& item, const double* values, size_t count);
void WriteCompactTexts(const ByteSink& sink, const std::string* texts, size_t count);
// Reads them back; WorkspaceError naming `where` and the item when the file
// ends early, a length width is unknown or a number is not finite.
void ReadCompactNumbers(ByteSource& in, double* values, size_t count, const Item& item, const std::string& where);
void ReadCompactTexts(ByteSource& in, std::string* texts, size_t count, const Item& item, const std::string& where);

}  // namespace platform::workspace
