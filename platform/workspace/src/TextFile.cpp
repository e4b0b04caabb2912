#include "platform/workspace/TextFile.h"

#include "ReadWhole.h"

namespace platform::workspace {

TextFileContent::TextFileContent(files::WholeFile whole) : whole_(std::move(whole)), text_(whole_.Text()) {
  if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
}

TextFileContent ReadTextFile(const std::filesystem::path& file) { return TextFileContent(ReadWhole(file)); }

}  // namespace platform::workspace
