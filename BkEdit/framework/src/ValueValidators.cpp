#include <cctype>
#include <exception>

#include "ValidationField.h"
#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/ItemNames.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/Validation.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

using detail::ValidatedField;

namespace {

bool AboveZeroOnly(ToleranceKind kind) {
  return kind == ToleranceKind::Fuzzy || kind == ToleranceKind::Proximal || kind == ToleranceKind::Search;
}

// The numeric value of a plain number in the user's locale, or nothing: a
// thousands separator is refused, so that "1,5" typed with "." as decimal
// separator is not taken for fifteen.
std::optional<double> PlainNumberOf(const std::string& entry) { return platform::rt::ReadTypedNumber(entry); }

// Whether the restore text (a coverage's stored tolerance) is itself a value
// of the kind: a coverage that stores no fuzzy tolerance gives "0", which is
// refused as typed 0 is.
bool RestoreIsValue(ToleranceKind kind, const std::string& restore) {
  auto value = PlainNumberOf(restore);
  if (!value) return true;  // not a number: the checks below say why when it is used
  return AboveZeroOnly(kind) ? *value > 0 : *value >= 0;
}

}  // namespace

std::pair<std::string, std::string> ToleranceTexts(ToleranceKind kind) {
  switch (kind) {
    case ToleranceKind::Fuzzy:
      return {"Invalid fuzzy tolerance value.", "Fuzzy tolerance must have a value greater than 0."};
    case ToleranceKind::Dangle:
      return {"Invalid dangle tolerance value.", "Dangle tolerance must have a value greater than or equal to 0."};
    case ToleranceKind::Proximal:
      return {"Invalid proximal tolerance value.", "Proximal tolerance must have a value greater than 0."};
    case ToleranceKind::Weed:
      return {"Invalid weed tolerance value.", "Weed tolerance must have a value greater than or equal to 0."};
    case ToleranceKind::Z:
      return {"Invalid Z-tolerance value.", "Z-tolerance must have a value greater than or equal to 0."};
    case ToleranceKind::Search:
      return {"Invalid search tolerance value.", "Search tolerance must have a value greater than 0."};
    default: return {"Invalid tolerance value.", "The tolerance must have a value greater than 0."};
  }
}

namespace {

// The one tolerance check, of a box or of a range of grid cells alike: the
// same entry gets the same answer in the same words (the kind's own heading)
// in either view. An empty entry takes the restore text (a coverage's stored
// tolerance), which is checked too when it is no value of the kind; a
// refused entry gets it back, or an empty field when it is refused as well,
// so that one refusal shows one box.
bool CheckTolerance(ValidatedField& field, const std::string& raw, const std::string& fallback, ToleranceKind kind) {
  std::string entry = detail::Trim(raw);
  if (entry == fallback && RestoreIsValue(kind, fallback)) return true;
  if (entry.empty()) {
    field.Put(fallback);
    if (RestoreIsValue(kind, fallback)) return !fallback.empty();
    entry = fallback;
  }
  const auto wording = ToleranceTexts(kind);
  const std::string& heading = wording.first;
  const std::string& bound = wording.second;
  auto refuse = [&](const std::string& reason) {
    detail::ShowWarning(heading + "\r\n" + reason);
    field.Restore(RestoreIsValue(kind, fallback) ? fallback : std::string());
    return false;
  };
  if (entry.find(' ') != std::string::npos) return refuse(T(texts::kSpacesAreNotPermitted));
  auto value = PlainNumberOf(entry);
  if (!value) return refuse(T(texts::kTheToleranceMustBeSpecified));
  bool ok = AboveZeroOnly(kind) ? *value > 0 : *value >= 0;
  if (!ok) return refuse(bound);
  return true;
}

}  // namespace

bool ValidateToleranceBox(platform::ui::TextBox& box, std::string_view fallback, ToleranceKind kind) {
  ValidatedField field(box);
  return CheckTolerance(field, box.Text(), std::string(fallback), kind);
}

bool ValidateToleranceCells(const std::string& cellText, const CellRange& cells, std::string_view fallback,
                            ToleranceKind kind) {
  std::string text = cellText;  // the caller's text stays as it is
  ValidatedField field(text, cells);
  return CheckTolerance(field, cellText, std::string(fallback), kind);
}

namespace {

bool ValidateZFactor(ValidatedField& field, const std::string& raw, std::string_view fallbackView) {
  const std::string fallback(fallbackView);
  std::string entry = detail::Trim(raw);
  if (entry == fallback) return true;
  if ((field.IsCells() ? raw : entry).empty()) {
    field.Restore(fallback);
    return false;
  }
  TextId why{};
  if (entry.find(' ') != std::string::npos)
    why = texts::kSpacesAreNotPermitted;
  else if (auto value = PlainNumberOf(entry); !value)
    why = texts::kTheValueMustBeNumeric;
  else if (*value <= 0)
    why = texts::kValueValidatorsTheValueMustBeGreater;
  if (!why.IsText()) return true;
  detail::ShowWarning(T(texts::kInvalidValue) + "\r\n" + T(why));
  field.Restore(fallback);
  return false;
}

}  // namespace

bool ValidateZFactorBox(platform::ui::TextBox& box, std::string_view fallback) {
  ValidatedField field(box);
  return ValidateZFactor(field, box.Text(), fallback);
}

bool ValidateZFactorCells(const std::string& cellText, const CellRange& cells, std::string_view fallback) {
  std::string text = cellText;
  ValidatedField field(text, cells);
  return ValidateZFactor(field, cellText, fallback);
}

namespace {

bool ValidateItem(const VaskRef& vask, ValidatedField& field, std::string_view table, std::string_view fallbackView,
                  CheckMode mode) {
  const std::string fallback(fallbackView);
  if (mode == CheckMode::Default) mode = CheckMode::Lenient;
  std::optional<std::string> taken = field.Entry(fallback);
  if (!taken) return false;
  std::string entry = *taken;
  auto refuse = [&](ValidationRefusal code) {
    ShowValidationError(code, entry);
    field.Restore(fallback);
    return false;
  };
  if (entry.find(' ') != std::string::npos) return refuse(ValidationRefusal::ItemNameHoldsSpace);
  // The name and the table path go into an interpreter line: text that would
  // change the command is refused before anything is sent.
  if (auto why = CheckCommandName("Item", entry)) {
    detail::ShowWarning(T(texts::kInvalidEntry) + "\r\n" + *why);
    field.Restore(fallback);
    return false;
  }
  bool ask = mode == CheckMode::Strict && (field.IsCells() || !table.empty());
  if (ask && !table.empty() && CheckCommandPath("INFO table", table)) ask = false;
  if (ask && vask) {
    SendVaskCommand(vask, "&dv " + std::string(kRequestVariable));
    int severity = SendVaskCommand(vask, "&set .toolbox_request [ITEMINFO " + std::string(table) + " -Info " + entry +
                                             " -exists]");
    if (severity == 0 && ReadVaskVariable(vask, kRequestVariable) == ".TRUE.") return refuse(ValidationRefusal::ItemExists);
  }
  if (ItemNameLength(entry) > 16) return refuse(ValidationRefusal::ItemNameTooLong);
  if (detail::BeginsWithDigit(entry)) return refuse(ValidationRefusal::NameBeginsWithDigit);
  // The letters and characters of item names, as every form takes them.
  if (auto why = vmacnames::CheckTableItemName("Item", entry)) {
    detail::ShowWarning(T(texts::kInvalidEntry) + "\r\n" + *why);
    field.Restore(fallback);
    return false;
  }
  return true;
}

const char* const kSubclassPrefixes[] = {"REGION.", "ROUTE.", "SECTION.", "ANNOTATION."};

bool ValidateSubclass(const VaskRef& vask, ValidatedField& field, std::string_view coverage, CheckMode mode,
                      std::string_view prefixView, bool prefixed) {
  const std::string prefix = detail::UCase(prefixView);
  if (mode == CheckMode::Default) mode = CheckMode::Strict;
  std::string typed = field.Text();
  std::string entry = detail::Trim(typed);
  auto clear = [&] {
    field.Restore("");
    return false;
  };
  if (entry.empty()) return clear();
  if (entry.find(' ') != std::string::npos) {
    ShowValidationError(ValidationRefusal::SubclassNameHoldsSpace, entry);
    return clear();
  }
  std::string name = typed;
  std::string usedPrefix;
  if (prefixed) {
    for (const char* p : kSubclassPrefixes)
      if (detail::StartsWith(detail::UCase(entry), p)) usedPrefix = p;
    name = entry.substr(usedPrefix.size());
    if (CheckNameCharacters(name)) return clear();
  } else {
    if (CheckNameCharacters(entry)) return clear();
    size_t at = detail::UCase(name).find(prefix);
    if (!prefix.empty() && at != std::string::npos) name = name.substr(at + prefix.size());
  }
  if (name.find('.') != std::string::npos && !(prefixed && field.IsCells() && usedPrefix == "ANNOTATION.")) {
    detail::ShowWarning(T(texts::kTheSpecifiedNameIsInvalid) + "\r\n" + T(texts::kValidDatasetNamesMustNot));
    return clear();
  }
  // The box shows the name without its prefix; the cells form hands it back
  // in the caller's text and leaves the cells.
  if (!prefixed) field.SetText(name);
  if (detail::BeginsWithDigit(name)) {
    ShowValidationError(ValidationRefusal::NameBeginsWithDigit, name);
    return clear();
  }
  if (!coverage.empty() && mode == CheckMode::Strict) {
    bool exists = false;
    if (prefix == "REGION.") exists = RegionSubclassExists(vask, coverage, name);
    else if (prefix == "ROUTE." || prefix == "SECTION.") exists = RouteSubclassExists(vask, coverage, name);
    else if (prefix == "ANNO.") exists = AnnotationSubclassExists(vask, coverage, name);
    if (exists) {
      ShowValidationError(ValidationRefusal::SubclassExists, name);
      return clear();
    }
  }
  std::string text = prefixed ? entry : name;
  size_t limit = prefixed ? usedPrefix.size() + 13 : 13;
  if (prefixed && field.IsCells() && usedPrefix == "ANNOTATION.") limit = 13;
  std::string leaf = prefixed ? text : ListItem(text, ListCount(text, "\\"), "\\");
  if (leaf.size() > limit) {
    ShowValidationError(ValidationRefusal::NameTooLong, leaf);
    std::string cut = leaf.substr(0, limit);
    if (prefixed) cut = CapitalizeFirst(detail::LCase(cut));
    field.Put(cut, true);
    return !field.IsCells();
  }
  if (prefixed) {
    std::string shown = detail::UCase(text.substr(0, 1)) + detail::LCase(text.substr(1));
    field.Put(shown);
  }
  return true;
}

}  // namespace

bool ValidateItemBox(const VaskRef& vask, platform::ui::TextBox& box, std::string_view table,
                     std::string_view fallback, CheckMode mode) {
  ValidatedField field(box);
  return ValidateItem(vask, field, table, fallback, mode);
}

bool ValidateItemCells(const VaskRef& vask, std::string& cellText, std::string_view table, const CellRange& cells,
                       std::string_view fallback, CheckMode mode) {
  ValidatedField field(cellText, cells);
  return ValidateItem(vask, field, table, fallback, mode);
}

bool ValidateSubclassBox(const VaskRef& vask, platform::ui::TextBox& box, std::string_view coverage, CheckMode mode,
                         std::string_view prefix, bool prefixed) {
  ValidatedField field(box);
  return ValidateSubclass(vask, field, coverage, mode, prefix, prefixed);
}

bool ValidateSubclassCells(const VaskRef& vask, std::string& cellText, std::string_view coverage,
                           const CellRange& cells, CheckMode mode, std::string_view prefix, bool prefixed) {
  std::string typed = cellText;
  ValidatedField field(typed, cells);
  bool ok = ValidateSubclass(vask, field, coverage, mode, prefix, prefixed);
  cellText = typed;
  return ok;
}

}  // namespace bkedit
