#pragma once
// The one list of what a run makes for its own work: every work layer and
// work table of every model is named here and made under the name that
// MakeWorkDataset gives. That function looks at the data directory first
// (coverages, grids, TINs, stacks, images, plain files and folders, and every
// INFO table, in any letter case by the engine's one fold): a name something
// else holds — a person's data, a dataset of an earlier session — is never
// taken; the run uses a name of its own instead ("spf_1.tmp"), and the steps
// and the outside scripts are given the name used. Each name is written into
// the run list of the data directory (kRunListFile, through the workspace's
// door) before the dataset is made, so Quit, and the first program to take
// the folder after one that ended without Quit, delete exactly what a run of
// this program made there, and nothing else.

#include <optional>
#include <string>
#include <vector>

#include "shell/PageInput.h"

namespace tributa {

// The run list's file in the data directory. Its first line is
// kRunListHeading; a file of that name that does not begin so is a person's,
// and no run is made in that folder.
inline constexpr const char* kRunListFile = "tributa_run.txt";
inline constexpr const char* kRunListHeading =
    "Tributa run list: work datasets a run of Tributa made in this folder; its Quit deletes them.";

// The work datasets, as the models name them. A name taken in the data
// directory gives way to a name of the run's own (MakeWorkDataset).
namespace work {
// The watershed clip (Flowshift and the road models).
inline constexpr const char* kClipWatersheds = "tmp_WS";
inline constexpr const char* kClipActivities = "tmp_ACT";
// The lines of every watershed, of which a clip to one keeps its own.
inline constexpr const char* kClipEveryWatershed = "tmp_ACTALL";
// The road models: the totals, the sums by class, the class lengths, the
// shortened roads, and the statistics of a layer.
inline constexpr const char* kRoadTotals = "spf.tmp";
inline constexpr const char* kRoadClassSums = "tmp_tbl";
inline constexpr const char* kRoadClassLengths = "spclass.tmp";
inline constexpr const char* kShortenedRoads = "tmp";
// The shortening's join table (the arcs' attributes by their number).
inline constexpr const char* kShorteningJoin = "spre_join_file.txt";
std::string RoadStatistics(const std::string& layer);           // "<layer>.stat"
std::string RoadWatershedStatistics(const std::string& layer);  // "<layer>.wsstat"
// Flowshift: the pulled items, the joined table, the activity effects, and
// the tables of each year.
inline constexpr const char* kFlowPulled = "pull.tmp";
inline constexpr const char* kFlowJoined = "calc.tmp";
inline constexpr const char* kFlowEffects = "dflow.tmp";
std::string FlowYear(int year);        // "calc<year>.tmp"
std::string FlowChange(int year);      // "dflow<year>.tmp"
std::string FlowAccumulated(int year); // "Accum<year>.tmp"
// Road delivery's zone of width w and the total road length.
std::string StreamBuffer(int width);        // "StrBuff<w>"
std::string BufferedRoads(int width);       // "RdBuff<w>"
std::string BufferedRoadLength(int width);  // "RdL<w>"
inline constexpr const char* kTotalRoadLength = "totalrdlength";
// The hillslope model: the clipped streams and elevation, the clipped
// watersheds, activities and control layers, and the tables of rates and
// recovery.
inline constexpr const char* kClippedStreams = "tmp_str";
inline constexpr const char* kClippedElevation = "tmp_el";
inline constexpr const char* kHillslopeWatersheds = "sp_tmp_ws";
// The chosen watersheds the hillslope clip script clips with, and the two
// work coverages of its clip of lines to one watershed.
inline constexpr const char* kChosenWatersheds = "tmp_clipws";
inline constexpr const char* kClipLineWatersheds = "tmp_clipln";
inline constexpr const char* kClipLinePieces = "tmp_clipall";
inline constexpr const char* kFireActivities = "sp_Ftmp_act";
inline constexpr const char* kHarvestActivities = "sp_THtmp_act";
inline constexpr const char* kFireControls = "sp_tmp_Fcf";
inline constexpr const char* kHarvestControls = "sp_tmp_THcf";
inline constexpr const char* kFireRecovery = "sp_Firetmp_hyd";
inline constexpr const char* kFireRates = "sp_Firetmp_rates";
inline constexpr const char* kHarvestRecovery = "sp_THtmp_hyd";
inline constexpr const char* kHarvestRates = "sp_THtmp_rates";

// The items the models write into a layer or table of the person's (or its
// copy), checked against the person's items before a run.
// The road gradient step's item in the road layer's copy.
inline constexpr const char* kGradientItem = "GRADIENT";
// The items of Flowshift's work tables beside the activity year, activity
// and watershed items it pulls from the clipped activities (each year's
// table: the clip's area by watershed, the effects table's statistics and
// effects, the year's calculation), and those of the summaries by
// watershed and year, which hold the watershed item too.
inline constexpr const char* kFlowItems[] = {"AREA_WS", "FREQUENCY", "SUM-AREA", "D_FLOW", "HYD_REC",
                                             "YR_REC",  "FLOW",      "YEARS",    "AREA_M2"};
inline constexpr const char* kFlowSummaryItems[] = {"YEAR", "UNIT", "COMMA", "SUM-FLOW", "SUM-SUM-FLOW"};
}  // namespace work

// The name under which this run makes the work dataset the model calls
// `name` (a layer: coverage or grid; or an INFO table) in DataDir: the name
// this run made it under before, else `name` when nothing in the data
// directory holds it, else the first free "<name>_<n>" (a table's number
// goes before its extension: "spf_1.tmp"; the name is shortened to the
// kind's length when it must be). The name is in the run list before it is
// given; a list an earlier run left in the folder (what its clean-up could
// not delete) is kept and added to. When no name can be taken (the run list
// cannot be read or written, a person's file holds the run list's name) one
// box says why, naming it, and the result is nothing: the caller stops
// before it writes.
std::optional<std::string> MakeWorkDataset(DatasetKind kind, const std::string& name);
// The same for several names of one kind at once (a run's tables of each
// year): one look at the data directory, one write of the run list; the
// names in the order asked.
std::optional<std::vector<std::string>> MakeWorkDatasets(DatasetKind kind, const std::vector<std::string>& names);

// The name under which this run made the work dataset `name` in DataDir,
// or `name` when it has made none: what a later step reads an earlier
// one's work under.
std::string WorkDatasetName(DatasetKind kind, const std::string& name);

// Whether `used` is a name this run made a work dataset under in DataDir.
bool IsRunWorkDataset(DatasetKind kind, const std::string& used);

// A stand-alone INFO table of DataDir named "<layer>.<ext>" when no layer
// of that name is there ("VRALL.spvar" for a new layer "vrall"): a layer
// made under that name would take it for a table of its own. Nothing when
// there is none.
std::optional<std::string> StrayTableOfLayer(const std::string& layer);

// One line of a run list.
struct RunListEntry {
  DatasetKind kind = DatasetKind::Layer;
  std::string name;  // as the model calls it
  std::string used;  // as the run made it
};

// The run list of `folder` (a data directory as the user reads it); nothing
// when it has none or its file is not a run list. Something there under the
// list's name that cannot be read (a folder in its place, a FIFO, a link to
// nothing, a file it may not read) is no absence: a WorkspaceError "Cannot
// read <file>: <why>", naming the file as the person knows it.
std::vector<RunListEntry> ReadRunList(const std::string& folder);

// The commands that delete from `folder` what its run list names, each
// dataset by its exact name and only if it is there: "&if [exists X -cover]
// or [exists X -grid] &then; kill X all", "&IF [Exists T -INFO]
// &THEN;KILLINFO T". None without a run list; a list that cannot be read
// is ReadRunList's error.
std::vector<std::string> RunListCleanUpCommands(const std::string& folder);

// Deletes from `folder` what its run list names (RunListCleanUpCommands,
// through the gateway), then the run list itself, keeping in it only what
// could not be deleted. Quit calls it for every data directory of the
// session; the data-directory dialog for a folder this program has not made
// a list in (a run that ended without Quit left it). A list that cannot be
// read is said in a box naming its file, and nothing is deleted.
void CleanUpRunList(const std::string& folder);

// Whether this program keeps the run list of `folder`.
bool KeepsRunList(const std::string& folder);

}  // namespace tributa
