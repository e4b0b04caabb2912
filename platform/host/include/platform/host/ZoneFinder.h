#pragma once
// ZoneFinder: proposes the zone of a UTM or state plane coordinate system for
// a place.
//
// The UTM zone follows from the longitude alone: zones are 6 degrees wide,
// zone 1 starting at 180 degrees west. A state plane zone needs the zones'
// boundaries, which this host does not hold; the finder asks the user for
// the FIPS number instead (the dialog frmZoneFinder), offering the current
// zone, and answers 0 when the user cancels or gives no number.

#include <cstdint>

namespace platform::host {

class ZoneFinder {
 public:
  // The datum of the zones asked for: for UTM true (-1) for NAD83 and the
  // other datums, false (0) for NAD27; for state plane 2 (NAD27) or 3 (NAD83).
  void SetDatum(int32_t choice) noexcept { datum_ = choice; }
  int32_t Datum() const noexcept { return datum_; }
  // The zone chosen so far (a FIPS number), -99 for none.
  void SetZone(int32_t fips) noexcept { zone_ = fips; }
  int32_t Zone() const noexcept { return zone_; }

  // The UTM zone, 1 to 60, of a longitude in degrees (taken modulo 360; 180
  // east is zone 60's edge and belongs to it).
  int32_t UtmZone(double longitude) const;
  // The FIPS number of the state plane zone of a place, or 0 for none.
  int32_t StatePlaneZone(double longitude, double latitude);
  // The FIPS number of a zone for the current one, or 0 for none.
  int32_t ProposeZone();

 private:
  int32_t AskUser(const char* place);

  int32_t datum_ = 0;
  int32_t zone_ = -99;
};

}  // namespace platform::host
