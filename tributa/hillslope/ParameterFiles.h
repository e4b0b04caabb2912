#pragma once
// The hillslope model's parameter files in the data directory, one setting
// a line: the key, one blank and the value (which may hold blanks, or be
// empty), each line ended by CR LF.
// - "parameter_file_sp.txt": the choices of page 2, saved and loaded there;
// - "parameter_file.txt": a hillslope run, for the sediment-delivery step
//   (and its outside script).

#include <string>
#include <vector>

namespace tributa {

inline constexpr const char* kHillslopeParameterFile = "parameter_file_sp.txt";
inline constexpr const char* kDeliveryParameterFile = "parameter_file.txt";

// The 23 lines of "parameter_file_sp.txt" from the program-wide state.
std::vector<std::string> HillslopeParameterLines();
// The 28 lines of "parameter_file.txt". Page 3 ("SP_frm3") names the clipped
// copies of the watershed and activity layers; any other caller the layers
// as chosen.
std::vector<std::string> DeliveryParameterLines(const std::string& caller);

// Write "<DataDir>\<file>", replacing an old one. A file that cannot be
// written is reported in a message box; the result is then false.
bool SaveHillslopeParameterFile();
bool SaveDeliveryParameterFile(const std::string& caller);

// Reads "<DataDir>\parameter_file_sp.txt" for "SP_frm2", else
// "<DataDir>\parameter_file.txt", into the program-wide state and the texts
// of page 2's lists (page 2 is loaded first when it is not). All or nothing:
// every line is read and checked, and every layer tested, before anything
// is applied.
// - Each value is checked by the interpreter's rules for its kind (names of
//   coverages, grids, items, the data directory, the watershed in quotes, a
//   bare climate file name); a refused value refuses the file, naming the
//   line.
// - Then the interpreter's workspace is set to the file's data directory and
//   each layer is tested there ("None" is not tested).
// On failure a message box says why, the erosion-suite menu is shown in
// front and a loaded delivery menu is disabled; the result is false and the
// state is as it was.
bool LoadParameterFile(const std::string& caller);

}  // namespace tributa
