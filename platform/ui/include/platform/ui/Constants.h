#pragma once
// The numbers the system's code uses with forms, controls and message boxes,
// numbered as on the original platform.

namespace platform::ui {

// Message box buttons, icons and flags (combined by adding them).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
  vbMsgBoxHelpButton = 16384,
  vbMsgBoxSetForeground = 65536,
};

// Message box results.
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// Show.
enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };

// The reason given to QueryUnload.
enum QueryUnloadConstants : int {
  vbFormControlMenu = 0,  // the close box
  vbFormCode = 1,         // Unload in code
  vbAppWindows = 2,
  vbAppTaskManager = 3,
  vbFormMDIForm = 4,
  vbFormOwner = 5,
};

// Check box values.
enum CheckBoxConstants : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// Key codes of KeyDown and KeyUp.
enum KeyCodeConstants : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKey0 = 48,
  vbKeyA = 65,
  vbKeyC = 67,
  vbKeyV = 86,
  vbKeyX = 88,
  vbKeyF1 = 112,
};

// Shift state of key and mouse events.
enum ShiftConstants : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Mouse buttons.
enum MouseButtonConstants : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Mouse pointers.
enum MousePointerConstants : int {
  vbDefault = 0,
  vbArrow = 1,
  vbCrosshair = 2,
  vbIbeam = 3,
  vbHourglass = 11,
  vbNoDrop = 12,
  vbArrowHourglass = 13,
};

// Scale modes of forms and picture boxes.
enum ScaleModeConstants : int {
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
};

// Text alignment of text boxes, labels and grid cells.
enum AlignmentConstants : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Grid cell alignment.
enum GridAlignmentConstants : int {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,
};

// List and combo box styles.
enum ListBoxStyleConstants : int { vbListBoxStandard = 0, vbListBoxCheckbox = 1 };
enum ComboBoxStyleConstants : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// ZOrder positions.
enum ZOrderConstants : int { vbBringToFront = 0, vbSendToBack = 1 };

// Drag and drop.
enum OLEDropConstants : int { vbOLEDropNone = 0, vbOLEDropManual = 1 };
enum OLEDropEffectConstants : int {
  vbDropEffectNone = 0,
  vbDropEffectCopy = 1,
  vbDropEffectMove = 2,
  vbDropEffectScroll = -2147483647 - 1,  // 0x80000000
};
enum DragOverConstants : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// Clipboard formats.
enum ClipboardConstants : int { vbCFText = 1, vbCFBitmap = 2, vbCFDIB = 8, vbCFFiles = 15 };

// List view views.
enum ListViewConstants : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListSortOrderConstants : int { lvwAscending = 0, lvwDescending = 1 };

// Common dialog flags the system's code sets.
enum FileOpenConstants : int {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoReadOnlyReturn = 0x8000,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
};


// Size of a pixel in twips on the headless screen (96 dots per inch).
inline constexpr int kTwipsPerPixel = 15;

}  // namespace platform::ui
