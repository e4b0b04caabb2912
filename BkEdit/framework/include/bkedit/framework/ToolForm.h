#pragma once
// ToolForm: what a tool class needs of the form it starts. Every tool form
// derives from it (the batch-grid forms through their template) and
// registers itself by name (VARNELL_REGISTER_FORM), so that its tool class
// finds it. A tool whose form is not built yet starts the placeholder form.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"
#include "platform/com/VaskIds.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace bkedit {

using platform::com::IDispatch;
using platform::com::Ptr;
using platform::com::Variant;

class ToolForm : public platform::ui::Form {
 public:
  using Form::Form;

  // Keeps the interpreter object, or creates a Vask object when given none.
  virtual void VaskInit(Ptr<IDispatch>& vask);
  // The forms that show themselves: VaskInit, then Show with the modality.
  virtual void VaskInit(Ptr<IDispatch>& vask, int32_t modality);
  // Fills the form from the host's input data, or warns (texts 20165 and
  // 20166) that it holds no usable dataset.
  virtual void PrePopulate(const Variant& inputData) = 0;
  // The define-projection form's switch, also handed over before it loads
  // (OutputToFileForNextLoad).
  virtual void SetOutputToFile(bool /*outputToFile*/) {}
  // The text of the input dataset field (the project wizard's txtInDataset).
  virtual std::string InputDatasetText() const { return {}; }

  const Ptr<IDispatch>& VaskObject() const { return vask_; }

  // Whether the interpreter in use performs a command with the options a
  // form would send (platform::host::InterpreterRefusal: the interpreter's
  // own list; one that gives none performs everything).
  bool InterpreterPerforms(std::string_view word, const std::vector<std::string>& options = {}) const;

 protected:
  // Called by VaskInit once the interpreter is known: a form with options the
  // interpreter may not perform keeps in its lists only those it does.
  virtual void KeepWhatTheInterpreterPerforms() {}
  // Removes from a list each entry whose command the interpreter does not
  // perform: `options` gives the options an entry sends with `word`.
  void KeepPerformedEntries(platform::ui::ListControl& list, std::string_view word,
                            const std::function<std::vector<std::string>(const std::string&)>& options);
  // Whether a catalog name of the host's input is of a kind of dataset
  // (coverage, INFO table, grid, TIN, folder) that the form's tool takes by
  // its type list (a form of no tool: ownTypes); otherwise a warning that it
  // is not a coverage (an INFO table, a workspace: the first kind the list
  // names), and false. The host enables a tool only for a selection of those
  // kinds, but input may come from elsewhere (a drop on the tree, a command
  // line); the form's own tests of feature classes follow this one.
  bool TakesDatasetKind(const Ptr<IDispatch>& item, const std::string& path, std::string_view ownTypes = {});
  // Makes every browse button of the form (IsBrowseButton) graphical with
  // the browse picture, whatever it browses for; each form's load calls it.
  // Without the picture the buttons keep their captions.
  void ShowBrowsePictures();

  Ptr<IDispatch> vask_;
};

// A browse button: a command button named cmdGet... .
bool IsBrowseButton(const platform::ui::Control& control);

// The value the define-projection tool hands its form before it loads.
void SetOutputToFileForNextLoad(bool outputToFile);
bool OutputToFileForNextLoad();

// Shows the warning of input data without a usable dataset: text 20165, a
// line break and text 20166, titled 20002.
void WarnNoUsableInput();

// The interpreter server's class identifier and dispatch interface.
inline constexpr const char* kVaskClassId = platform::com::kVaskClassIdText;
inline constexpr const char* kIVaskId = platform::com::kIVaskIdText;

}  // namespace bkedit
