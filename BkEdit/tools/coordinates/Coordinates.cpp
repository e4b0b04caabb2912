#include "Coordinates.h"

#include <cmath>

#include "bkedit/framework/PathText.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace rt = platform::rt;

float DmsToDegrees(std::string_view dms) {
  int n = ListCount(dms, " ");
  std::string first = ListItem(dms, 1, " ");
  float d = rt::CSng(first);
  if (n == 1) return d;
  float m = rt::CSng(ListItem(dms, 2, " ")) / 60.0f;
  float s = n >= 3 ? rt::CSng(ListItem(dms, 3, " ")) / 3600.0f : 0.0f;
  // The sign comes from the text, not from d. So "-0 30" gives -0.5, where the value -0 alone
  // would add the minutes; "10 30 36" gives about 10.51.
  std::string sign = rt::Trim(first);
  if (!sign.empty() && sign.front() == '-') return d - m - s;
  return d + m + s;
}

bool IsValidLatitude(std::string_view dms) {
  float x = DmsToDegrees(dms);
  return x >= -90.0f && x <= 90.0f;
}

bool IsValidLongitude(std::string_view dms) {
  float x = DmsToDegrees(dms);
  return x >= -180.0f && x <= 180.0f;
}

std::string DegreesToDms(float degrees, std::optional<int> secondDecimals) {
  float whole = std::trunc(degrees);
  float minutesWithFraction = std::fabs(degrees - whole) * 60.0f;
  float minutes = std::trunc(minutesWithFraction);
  float seconds = 60.0f * (minutesWithFraction - minutes);
  if (whole == 0.0f) whole = 0.0f;  // no "-0" from the platform's text; the sign is added below
  std::string degreesWord = rt::CStr(whole);
  // Only a whole part of zero needs the sign added: -0.5 gives "-0 30 00.0".
  if (!(whole < 0 || degrees >= 0)) degreesWord = "-" + degreesWord;
  std::string secondsWord = rt::Format(static_cast<double>(seconds), "00.0###");
  if (secondDecimals) {
    int point = rt::InStr(secondsWord, ".");
    // Digits past the point are cut, not rounded: "05.1234" with 2 gives "05.12", and with 0 the
    // point itself stays.
    if (point > 0 && rt::Len(secondsWord) > point + *secondDecimals) secondsWord = rt::Left(secondsWord, point + *secondDecimals);
  }
  return degreesWord + " " + rt::Format(static_cast<double>(minutes), "00") + " " + secondsWord;
}

std::string StripLeadingZeros(std::string_view text) {
  std::string result;
  size_t scan = 0;
  bool sign = false;
  // A sign anywhere counts, and the first character is skipped as that sign: "-007" gives "-7",
  // "-0" gives "-0", "000" gives "0", and "0.5" gives ".5".
  if (text.find('-') != std::string_view::npos) {
    result = "-";
    scan = 1;
    sign = true;
  } else if (text.find('+') != std::string_view::npos) {
    result = "+";
    scan = 1;
    sign = true;
  }
  bool leading = true;
  for (size_t i = scan; i < text.size(); ++i) {
    if (leading && text[i] == '0') continue;
    leading = false;
    result += text[i];
  }
  if (sign && result.size() == 1) result += "0";
  if (!sign && result.empty()) result = "0";
  return result;
}

std::string NormalizeDmsText(std::string_view text) {
  int n = ListCount(text, " ");
  std::string m = "0", s = "0";
  std::string result;
  if (n == 0) rt::Raise(rt::kTypeMismatch);
  if (n == 1) {
    result = DegreesToDms(rt::CSng(StripLeadingZeros(text)));
  } else if (n == 2) {
    m = ListItem(text, 2, " ");
    result = ListItem(text, 1, " ") + " " + rt::Format(StripLeadingZeros(m), "00") + " 00";
  } else {
    m = ListItem(text, 2, " ");
    s = ListItem(text, 3, " ");
    result = ListItem(text, 1, " ") + " " + rt::Format(StripLeadingZeros(m), "00") + " " + rt::Format(s, "00.0###");
  }
  // "10 75" becomes "10 75 00", then the 75 minutes carry: 11.25 degrees gives "11 15 00.0". Items
  // past the third are dropped.
  if (rt::CLng(m) >= 60 || rt::CSng(s) >= 60.0f) result = DegreesToDms(DmsToDegrees(result));
  return result;
}

std::string StripComment(std::string_view line) {
  size_t at = line.find("/*");
  return std::string(at == std::string_view::npos ? line : line.substr(0, at));
}

}  // namespace bkedit
