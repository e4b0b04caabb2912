#include "roads/RoadResults.h"

#include <algorithm>

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/Tributa_frm.h"

namespace tributa {

using platform::ui::MsgBox;
using platform::ui::vbExclamation;
using platform::ui::vbOKOnly;

namespace {

// A number as the unload writes one: an optional sign, digits and at most
// one point, blanks around it ("1.5e3" or "Rd.12" is text).
bool IsDecimalNumber(const std::string& field) {
  const std::string text = platform::rt::Trim(field);
  std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

std::array<std::string, 3> ResultRow(const std::string& line) {
  std::array<std::string, 3> row;
  const std::vector<std::string> values = UnloadedValues(line);
  for (std::size_t i = 0; i < row.size(); ++i) {
    std::string& field = row[i];
    field = values[std::min(i, values.size() - 1)];  // the last value again when the line has no more
    const std::size_t point = field.find('.');
    if (point != std::string::npos && IsDecimalNumber(field)) field = field.substr(0, point + 3);
  }
  if (auto length = platform::rt::ReadFileNumber(row[1])) row[1] = platform::rt::FormatNumber(platform::rt::Round(*length));
  // The sediment is rounded to two decimals as the totals are (290.42999
  // shows 290.43, never cut to 290.42), with as many decimals as the file
  // gives, two at most (375.00000 shows 375.00).
  const std::string sediment = platform::rt::Trim(values[std::min<std::size_t>(2, values.size() - 1)]);
  const std::size_t decimalPoint = sediment.find('.');
  if (decimalPoint != std::string::npos && IsDecimalNumber(sediment)) {
    if (auto value = platform::rt::ReadFileNumber(sediment)) {
      const int decimals = static_cast<int>(std::min<std::size_t>(2, sediment.size() - decimalPoint - 1));
      row[2] = platform::rt::FixedDecimal(platform::rt::Round(*value, 2), decimals);
    }
  }
  return row;
}

SPRE_Display_frm::SPRE_Display_frm() : Form("SPRE_Display_frm") {
  SetCaption("Results of sediment production module:");
  SetWidth(9180);
  SetHeight(5580);
  Label3.SetWordWrap(true);
  MSFlexGrid1.Move(120, 120, 8820, 2925);
  Label1.Move(120, 3195, 4200, 255);
  SP_Total_txt.Move(4440, 3165, 1815, 315);
  Label2.Move(120, 3630, 4200, 255);
  Total_Length_txt.Move(4440, 3600, 1815, 315);
  Label3.Move(120, 4035, 8820, 465);
  Close_cmd.Move(7605, 4620, 1335, 375);
  MSFlexGrid1.SetCols(3);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(1);
  Label1.SetCaption("Total annual sediment production (Mg):");
  Label2.SetCaption("Total length (km):");
  Label3.SetCaption("These results also are available in the text file:");
  Close_cmd.SetCaption("Close");
  Close_cmd.SetDefault(true);  // Enter and Esc close the window
  Close_cmd.SetCancel(true);
  Close_cmd.Click = [this] { platform::ui::Unload(*this); };
  // Results are read (selected, copied), never typed over.
  SP_Total_txt.SetLocked(true);
  Total_Length_txt.SetLocked(true);
}

void SPRE_Display_frm::Form_Load() {
  MSFlexGrid1.SetColWidth(0, 3000);
  MSFlexGrid1.SetColWidth(1, 2500);
  MSFlexGrid1.SetColWidth(2, 3000);
  MSFlexGrid1.SetRows(1);  // the heading row; each line of the file adds one
  MSFlexGrid1.SetTextMatrix(0, 0, SumItem);
  MSFlexGrid1.SetTextMatrix(0, 1, "Length (m)");
  MSFlexGrid1.SetTextMatrix(0, 2, "Sediment production (Kg/yr)");
  const std::string path = DataDir + "\\" + SumTable + ".txt";
  try {
    platform::files::TextStream file = platform::files::TextStream::Open(path, platform::files::IOMode::ForReading);
    while (!file.AtEndOfStream()) {
      const auto row = ResultRow(file.ReadLine());
      // The numbers as the user reads them; the file keeps ".".
      MSFlexGrid1.AddItem(row[0] + "\t" + ShownNumber(row[1]) + "\t" + ShownNumber(row[2]));
    }
  } catch (const platform::rt::RuntimeError& e) {
    MsgBox("The results file " + path + " could not be read (" + e.description() + ").", vbOKOnly + vbExclamation,
           kProgramTitle);
  }
}

void ShowRoadResults(platform::ui::Form& page, const std::string& caption, const std::string& totalSp,
                     const std::string& totalLength) {
  SPRE_Display_frm& display = platform::ui::Forms::Get<SPRE_Display_frm>();
  display.SetCaption(caption);
  display.SP_Total_txt.SetText(totalSp);
  display.Total_Length_txt.SetText(totalLength);
  display.Label3.SetCaption("These results are also available in the text file: " + SumTable + ".txt");
  display.Show(platform::ui::vbModal, &page);
}

SUm_Results_frm::SUm_Results_frm() : Form("SUm_Results_frm") {
  SetCaption("Results Summary");
  SetWidth(5760);
  SetHeight(2880);
  Label1.SetWordWrap(true);
  // The caller's lines: a title and up to three results, room for wrapping.
  Label1.Move(120, 120, 5400, 1305);
  Label2.Move(120, 1545, 5400, 255);
  Close_cmd.Move(4185, 1920, 1335, 375);
  Close_cmd.SetCaption("Close");
  Close_cmd.SetDefault(true);  // Enter and Esc close the window
  Close_cmd.SetCancel(true);
  Close_cmd.Click = [this] { platform::ui::Unload(*this); };
}

Rd_Erosion_Refs_frm::Rd_Erosion_Refs_frm() : Form("Rd_Erosion_Refs_frm") {
  SetCaption("References for road erosion studies");
  SetWidth(8880);
  SetHeight(6135);
  RichTextBox1.Move(120, 120, 8520, 4935);
  Close_Cmd.Move(7305, 5175, 1335, 375);
  Close_Cmd.SetCaption("Close");
  Close_Cmd.SetDefault(true);  // Enter and Esc close the window
  Close_Cmd.SetCancel(true);
  RichTextBox1.SetLocked(true);  // read, never edited
  Close_Cmd.Click = [this] {
    Hide();
    // The help it was opened from comes to the front again while it is open;
    // one closed meanwhile (its Close, its window gone) stays closed.
    if (platform::ui::Form* help = platform::ui::Forms::Find("SPRE_Fixed_Help_Frm"); help && help->Visible()) {
      help->SetEnabled(true);
      help->ZOrder(platform::ui::vbBringToFront);
    }
  };
}

void Rd_Erosion_Refs_frm::Form_Load() {
  const std::string path = platform::files::AppPath() + "\\textfiles\\roaderosion_refs.txt";
  try {
    RichTextBox1.SetFileName(path);
  } catch (const platform::rt::RuntimeError& e) {
    MsgBox("The reference list " + path + " could not be read (" + e.description() + ").", vbOKOnly + vbExclamation,
           kProgramTitle);
  }
}

VARNELL_REGISTER_FORM(SPRE_Display_frm)
VARNELL_REGISTER_FORM(SUm_Results_frm)
VARNELL_REGISTER_FORM(Rd_Erosion_Refs_frm)

}  // namespace tributa
