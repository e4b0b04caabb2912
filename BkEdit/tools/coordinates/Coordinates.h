#pragma once
// Coordinates: angles as decimal degrees and as degrees-minutes-seconds text,
// the range checks of latitudes and longitudes, and the comment of a
// projection line.
//
// DMS text is one to three numbers separated by single blanks (degrees,
// minutes, seconds: "45 30 15.5", "-120 30"); the sign written before the
// degrees is the angle's. Degrees are single precision and every conversion
// computes in single precision, so results carry its rounding (10.1 degrees
// is "10 06 00.0014"). Numbers are read, and fractional seconds written, with
// the user's decimal separator. A field that is not a number (an empty one
// too) raises run-time error 13 to the caller.

#include <optional>
#include <string>
#include <string_view>

namespace bkedit {

float DmsToDegrees(std::string_view dms);
bool IsValidLatitude(std::string_view dms);   // -90 to 90, both included
bool IsValidLongitude(std::string_view dms);  // -180 to 180, both included

// Normal DMS text: the degrees as a whole number ("-0" for an angle between -1
// and 0), two-digit minutes, seconds "00.0###"; with secondDecimals the
// seconds are cut (not rounded) to that many decimals.
std::string DegreesToDms(float degrees, std::optional<int> secondDecimals = std::nullopt);

// Typed DMS text made normal: one number becomes normal DMS text; two or three
// keep their degrees word as typed and get two-digit minutes (and seconds
// "00.0###"); minutes or seconds of 60 or more are carried into the degrees.
std::string NormalizeDmsText(std::string_view text);

// "007" -> "7", "-007" -> "-7", "000" -> "0", "-0" -> "-0", "0.5" -> ".5".
std::string StripLeadingZeros(std::string_view text);

// The line before its first "/*"; the line as it is without one.
std::string StripComment(std::string_view line);

}  // namespace bkedit
