// TINs: the nodes of a TIN and its file tin.tdf.

#include "platform/workspace/Workspace.h"

#include "AtomicWrite.h"
#include "DataText.h"
#include "Entries.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {

bool Tin::IsTin(const fs::path& folder) { return IsFolder(folder) && HasChild(folder, "tin.tdf"); }

Tin Tin::Read(const fs::path& folder) {
  auto path = FindChild(folder, "tin.tdf");
  if (!path) throw WorkspaceError(folder.filename().string() + " is not a TIN");
  Reader in(*path);
  in.Expect("TIN");
  in.Expect("1");
  Tin t;
  // One node a line: a line with another number of values is refused.
  while (!in.AtEnd()) {
    const std::vector<double> v = in.LineOfNumbers(3, "<x> <y> <z>");
    t.nodes.push_back(Node{v[0], v[1], v[2]});
  }
  return t;
}

void Tin::Write(const WriteDoor& door) const {
  if (!door.Makes(DatasetKind::Tin)) throw WorkspaceError("Cannot write a TIN into " + door.Shown() + " through this door");
  const fs::path file = door.Folder() / "tin.tdf";
  CheckReached(door, file);
  MakeFolder(door, door.Folder());
  TextOut out(FileHolder(file.filename().string(), door.Shown()), nodes.size() * 60);
  out << "TIN 1\n";
  for (const auto& n : nodes) out << n.x << ' ' << n.y << ' ' << n.z << '\n';
  WriteFileAtomically(door, file, out.Take());
}

}  // namespace platform::workspace
