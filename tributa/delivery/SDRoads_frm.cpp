/*
 * Runs the road-to-stream delivery form. Its list clicks and focus-loss handlers write the user's
 * choices straight into program-wide values (RoadCover, RoadSpPerMetreItem, AnnPrecip,
 * BufferWidth), and bufferMethod_ records which width option was clicked. Calculate checks those
 * values and shows the wait form. It then resolves which road layer to start from, builds the zone
 * for the typed width or by the precipitation search, points RoadCover at the clipped roads and
 * runs the delivery. Every exit from a run goes through EndRun, which hides the wait form and
 * gives the form back to the user.
 */
#include "delivery/SDRoads_frm.h"

#include <optional>

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "delivery/RoadDelivery.h"
#include "roads/ReadBack.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/HelpDocument.h"
#include "shell/PageInput.h"
#include "shell/Tell.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/Wait_frm.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

bool RefuseInput(const std::string& message) {
  // Tell shows the message, and returning false lets a step end with return RefuseInput(...).
  Tell(message);
  return false;
}

// A whole number of metres from 1 up, or nothing.
std::optional<int16_t> ZoneWidth(const std::string& text) {
  const std::optional<double> typed = platform::rt::ReadTypedNumber(text);
  if (!typed) return std::nullopt;
  try {
    // CInt throws for values beyond a 16-bit whole number, e.g. 40000, and the catch turns that
    // into nothing. A value of 0 or below fails the >= 1 test.
    const int16_t width = platform::rt::CInt(*typed);
    if (width >= 1) return width;
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    // beyond a 16-bit whole number
  }
  return std::nullopt;
}

constexpr const char* kWidthMessage = "Please enter a positive numeric value for the stream buffer.";

}  // namespace

SDRoads_frm::SDRoads_frm() : Form("SDRoads_frm") {
  SetCaption("Calculate sediment delivery from roads.");
  SetWidth(9480);
  SetHeight(8505);
  // Word wrap lets long captions, such as one holding the data directory, run onto further lines
  // within each label's height.
  for (platform::ui::Label* label : {&Label1, &Pathname_lbl, &WS_Cover_lbl, &Stream_lbl, &Label2, &Label3})
    label->SetWordWrap(true);
  // What this module does, the three choices made before (with room for a
  // long data directory), the two lists, the zone width.
  Label1.Move(120, 120, 9120, 885);
  Pathname_lbl.Move(120, 1125, 9120, 465);
  WS_Cover_lbl.Move(120, 1650, 9120, 465);
  Stream_lbl.Move(120, 2175, 9120, 465);
  Label2.Move(120, 2760, 4440, 675);
  Cover_list.Move(120, 3555, 4440, 1815);
  Label3.Move(4800, 2760, 4440, 675);
  Item_list.Move(4800, 3555, 4440, 1815);
  Frame1.Move(120, 5490, 9120, 1935);
  CalcBuffer_opt.Move(240, 315, 5400, 285);
  Label6.Move(600, 660, 8280, 255);
  Label5.Move(600, 1005, 3600, 255);
  AnnPrecip_txt.Move(4320, 975, 1215, 315);
  EstimateBuffer_opt.Move(240, 1455, 3600, 285);
  BWidth_txt.Move(4320, 1440, 1215, 315);
  CreateBuffer_cmd.Move(4995, 7545, 1335, 375);
  Help_cmd.Move(6450, 7545, 1335, 375);
  Cancel_cmd.Move(7905, 7545, 1335, 375);
  Pathname_lbl.SetCaption("1. The data directory is : ");
  WS_Cover_lbl.SetCaption("2. The watershed cover is: ");
  Stream_lbl.SetCaption("3. The stream layer is: ");
  Label2.SetCaption("4. Select the roads layer.");
  Label3.SetCaption(
      "5. Select the field in the roads layer that contains sediment production in units of kg / m yr.");
  Frame1.SetCaption("6. Assign width of sediment delivery zone.");
  for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{
           &CalcBuffer_opt, &Label6, &Label5, &AnnPrecip_txt, &EstimateBuffer_opt, &BWidth_txt}) {
    // These controls are placed inside Frame1, so they show as part of the step-6 frame.
    c->SetContainer(Frame1);
  }
  CalcBuffer_opt.SetCaption("Calculate zone width using the following equation");
  Label6.SetCaption("Percent of roads connected to stream = 7.98 + 0.0182*annual precip (mm)");
  Label5.SetCaption("Input annual precipitation in mm.");
  AnnPrecip_txt.SetText("0");
  EstimateBuffer_opt.SetCaption("Estimate zone width in meters.");
  BWidth_txt.SetText("20");
  // The width box starts disabled and only the Estimate option enables it. MaxLength 4 limits a
  // typed width to four characters, e.g. 9999.
  BWidth_txt.SetEnabled(false);
  BWidth_txt.SetMaxLength(4);
  CreateBuffer_cmd.SetCaption("Calculate");
  Help_cmd.SetCaption("Help");
  Cancel_cmd.SetCaption("Cancel");
  Label1.SetCaption(
      "This module calculates sediment delivery from forest roads to the stream network. All sediment within a "
      "sediment delivery zone around the stream network is delivered. The width of the sediment delivery zone is "
      "estimated by the user or is calculated using an empirical equation. ");

  Cover_list.Click = [this] { Cover_list_Click(); };
  Item_list.Click = [this] { Item_list_Click(); };
  // Choosing Calculate only records the method; the width box is left as it was.
  CalcBuffer_opt.Click = [this] { bufferMethod_ = "Calculate"; };
  EstimateBuffer_opt.Click = [this] {
    BWidth_txt.SetEnabled(true);
    bufferMethod_ = "Estimate";
  };
  AnnPrecip_txt.LostFocus = [this] { AnnPrecip_txt_LostFocus(); };
  BWidth_txt.LostFocus = [this] { BWidth_txt_LostFocus(); };
  CreateBuffer_cmd.Click = [this] { CreateBuffer_cmd_Click(); };
  Help_cmd.Click = [] { OpenHelpDocument(SiltraHelpPath()); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void SDRoads_frm::Form_Load() {
  // The captions are rebuilt from the current globals on every load, since earlier steps may have
  // changed the directory or the covers.
  Pathname_lbl.SetCaption("1. The data directory is: " + DataDir);
  WS_Cover_lbl.SetCaption("2. The clipped watershed cover is: " + WsCover);
  Stream_lbl.SetCaption(StreamCover.empty() ? "3. Select a stream coverage."
                                            : "3. The clipped stream cover is: " + StreamCover);
  Label2.SetCaption("4. Select a road layer.");
}

std::string SDRoads_frm::SelectedRoad() const {
  // A ListIndex below 0 means nothing is selected, and the empty string returned is what
  // CheckInputs refuses.
  return Cover_list.ListIndex() < 0 ? std::string() : Cover_list.List(Cover_list.ListIndex());
}

void SDRoads_frm::Cover_list_Click() {
  RoadCover = SelectedRoad();
  Item_list.Clear();
  // The sediment item belongs to the previous road layer, so it is cleared together with the list
  // and must be picked again.
  RoadSpPerMetreItem.clear();
  DispatchPtr items = NewStringList();
  ListClear(items);
  // GetItem returns a reason only on failure; the item list then stays empty and the reason is
  // shown.
  if (auto why = GetItem(DataDir + "\\" + RoadCover + " -arc", items)) {
    Tell(*why);
    return;
  }
  for (const std::string& item : ListItems(items)) Item_list.AddItem(item);
  Item_list.SetFocus();
}

void SDRoads_frm::Item_list_Click() {
  RoadSpPerMetreItem = Item_list.ListIndex() < 0 ? std::string() : Item_list.List(Item_list.ListIndex());
}

void SDRoads_frm::AnnPrecip_txt_LostFocus() {
  const std::optional<double> typed = platform::rt::ReadTypedNumber(AnnPrecip_txt.Text());
  // AnnPrecip changes only when the text reads as a number, so text that does not leaves the
  // earlier value; CheckInputs guards against that.
  if (typed) AnnPrecip = *typed;
  if (!typed || AnnPrecip <= 0) {
    MsgBox("Please enter a positive numeric value for annual precipitation.", vbOKOnly, kProgramTitle);
  }
}

void SDRoads_frm::BWidth_txt_LostFocus() {
  const std::string text = BWidth_txt.Text();
  if (auto width = ZoneWidth(text)) {
    BufferWidth = *width;
    return;
  }
  if (const std::optional<double> typed = platform::rt::ReadTypedNumber(text)) {
    try {
      // A number that is no valid width, e.g. 0 or -5, is still stored in BufferWidth.
      // EstimatedZone reads the box again through ZoneWidth and refuses it there.
      BufferWidth = platform::rt::CInt(*typed);
    } catch (const platform::rt::RuntimeError&) {  // default: no value
      // too large for a width; the run refuses it again
    }
  }
  MsgBox(kWidthMessage, vbOKOnly, kProgramTitle);
}

bool SDRoads_frm::CheckInputs() {
  // IsNumeric refuses a layer name made only of a number, as well as an empty one.
  if (StreamCover.empty() || platform::rt::IsNumeric(StreamCover)) return RefuseInput("Please click on a stream layer");
  if (RoadCover.empty() || platform::rt::IsNumeric(RoadCover)) return RefuseInput("Please click on a road layer");
  if (RoadSpPerMetreItem.empty()) return RefuseInput("Please click on a road sediment field");
  if (bufferMethod_.empty()) return RefuseInput("Please select a stream buffer method");
  // A box showing text that is no number keeps the last good value behind
  // it: a run with that value would not be the run the form shows.
  if (bufferMethod_ == "Calculate" && !platform::rt::ReadTypedNumber(AnnPrecip_txt.Text())) {
    return RefuseInput("Please enter a positive numeric value for annual precipitation.");
  }
  // Only zero is questioned here. A negative precipitation passes this check and is refused later
  // by CalculatedZone.
  if (bufferMethod_ == "Calculate" && AnnPrecip == 0) {
    return RefuseInput("Is your annual precipitation really equal to zero?!");
  }
  return true;
}

// When RoadCover names the buffered roads of the last run, the run goes
// back to the user's layer: the entry selected in the list, or else the
// layer those roads were cut from.
void SDRoads_frm::ResolveRoadLayer() {
  // Nothing changes unless a buffered layer was recorded and RoadCover matches it, as on a second
  // run after a run set RoadCover to the buffered roads.
  if (BufferedRoadCover.empty() || platform::rt::StrComp(RoadCover, BufferedRoadCover, true) != 0) return;
  const std::string selected = SelectedRoad();
  // With nothing selected, the layer the buffered roads were cut from is used, so a zone is not
  // cut from its own earlier output.
  RoadCover = selected.empty() ? BufferedFromCover : selected;
}

bool SDRoads_frm::EstimatedZone() {
  // The box is read again rather than trusting BufferWidth, which the focus handler may have set
  // to a refused value.
  auto width = ZoneWidth(BWidth_txt.Text());
  if (!width) return RefuseInput(kWidthMessage);
  BufferWidth = *width;
  const std::string w = std::to_string(BufferWidth);
  const auto zone = TakeZoneObjects(BufferWidth);
  if (!zone) return false;
  // Old objects of this width are removed first, since buffer, clip and statistics write under
  // those names.
  RemoveZoneObjects(*zone);
  RunVmacCommand("buffer " + StreamCover + " " + zone->streams + " # # " + w + "  # line round full");
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Msg_Txt2.SetText("Clipping Roads to stream buffer...");
  RunVmacCommand("clip " + RoadCover + " " + zone->streams + " " + zone->roads + " line");
  RunVmacCommand("statistics " + zone->roads + ".aat " + zone->length + " ; sum length;;n;n;");
  // junk is dropped before the read-back, so a missing table reads as no number instead of an old
  // length.
  RunVmacCommand("&dv junk");
  RunWithInput({"select " + zone->length, "&sv junk = [show record 1 item sum-length]; q;"}, "tables");
  std::optional<double> metres = platform::rt::ReadFileNumber(GetVariable("junk"));
  if (!metres) {
    return RefuseInput("The length of the roads inside the " + w + " m delivery zone could not be read.");
  }
  // The sum is in metres: 12345 m shows as a rounded 12 km.
  wait.Msg_Txt2.SetText("  Roadlength (km) = " + ShownNumber(platform::rt::Round(*metres / 1000)));
  return true;
}

bool SDRoads_frm::CalculatedZone() {
  // Only a positive precipitation starts the search. Zero or a negative value restores the form
  // and refuses the run.
  if (AnnPrecip > 0) return CalcZoneWidth();
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Hide();
  wait.Msg_txt.SetText("");
  wait.Msg_Txt2.SetText("");
  SetEnabled(true);
  ZOrder(platform::ui::vbBringToFront);
  return RefuseInput("Please enter a value for average annual precipitation in mm");
}

void SDRoads_frm::EndRun() {
  // Find only looks the wait form up, so EndRun also works after an early refusal, before the wait
  // form was shown.
  if (platform::ui::Form* wait = Forms::Find("Wait_frm")) {
    auto& w = static_cast<Wait_frm&>(*wait);
    w.Hide();
    w.Msg_txt.SetText("");
    w.Msg_Txt2.SetText("");
  }
  SetEnabled(true);
  ZOrder(platform::ui::vbBringToFront);
  SetPointer(platform::ui::vbDefault);
}

void SDRoads_frm::CreateBuffer_cmd_Click() {
  // When no list click has set RoadCover, the current selection is taken before the checks.
  if (RoadCover.empty()) RoadCover = SelectedRoad();
  if (!CheckInputs()) {
    EndRun();
    return;
  }
  SetEnabled(false);
  SetPointer(platform::ui::vbHourglass);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.Msg_txt.SetText("Processing stream buffer...");

  // This must run before the zone is built, since RoadCover may still name the buffered roads of
  // the last run.
  ResolveRoadLayer();
  const bool zone = bufferMethod_ == "Estimate" ? EstimatedZone() : CalculatedZone();
  if (!zone) {
    EndRun();
    return;
  }
  const std::string roadLayer = RoadCover;
  // From here on, RoadCover names the clipped roads inside the zone, so the delivery script runs
  // on them. The user's layer is kept in BufferedFromCover for the next run.
  RoadCover = BufferedRoadsName(BufferWidth);
  BufferedRoadCover = RoadCover;
  BufferedFromCover = roadLayer;
  // The zone width (its buffers, clips and box) needs no outside script;
  // the delivery does: it is looked for at the step that calls it.
  if (!ModelScriptsInstalled("road delivery model", RoadDeliveryScripts())) {
    EndRun();
    return;
  }
  // For "All", the report step has already said where the workbook went, so only a single
  // watershed gets this total box.
  if (RunRoadSedDelivery() && WsName != "All") {
    MsgBox("Total sediment (Mg) delivered from roads to streams = " +
               ShownNumber(platform::rt::Round(RoadSedDelivered.ToDouble())) + "\n\r" +
               "Roads Coverage is " + RoadCover + "\n\r" + "Stream coverage with field containing sediment is " +
               StreamCover + " and " + "sum-" + RoadSpItem.ToString(),
           vbOKOnly, kProgramTitle);
  }
  EndRun();
}

void SDRoads_frm::Cancel_cmd_Click() {
  // The form is unloaded and the main form is shown again in its place.
  platform::ui::Unload(*this);
  Forms::Get<Tributa_frm>().Show();
}

VARNELL_REGISTER_FORM(SDRoads_frm)

}  // namespace tributa
