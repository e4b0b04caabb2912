// The projection language's words and parameters mapped to PROJ, and the
// projector over PROJ's C API.

#include "platform/geometry/Projection.h"

#include <dlfcn.h>
#include <proj.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <variant>

#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"

namespace platform::geometry {

namespace {

using platform::rt::PlainDecimal;

// A value line: "deg [min [sec]]"; the sign of the degrees is the angle's.
double Angle(const std::string& text, const char* what) {
  auto words = rt::SplitAtWhitespace(text);
  if (words.empty() || words.size() > 3) throw GeometryError(std::string("The ") + what + " \"" + text + "\" is not an angle");
  double sum = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    auto v = rt::ReadFileNumber(words[i]);
    if (!v) throw GeometryError(std::string("The ") + what + " \"" + text + "\" is not an angle");
    sum += std::fabs(*v) / std::pow(60.0, static_cast<double>(i));
  }
  return words[0].front() == '-' ? -sum : sum;
}

double Plain(const std::string& text, const char* what) {
  auto v = rt::ReadFileNumber(text);
  if (!v) throw GeometryError(std::string("The ") + what + " \"" + text + "\" is not a number");
  return *v;
}

// The range an angle of the name must lie in, as the wizards check it: a
// longitude or meridian -180 to 180, a latitude or parallel -90 to 90.
double AngleLimit(std::string_view what) {
  if (what.find("longitude") != std::string_view::npos || what.find("meridian") != std::string_view::npos) return 180;
  if (what.find("latitude") != std::string_view::npos || what.find("parallel") != std::string_view::npos) return 90;
  return 0;
}

[[noreturn]] void OutOfRange(const std::string& text, const char* what, const std::string& range) {
  throw GeometryError(std::string("The ") + what + " \"" + text + "\" is out of range (" + range + ")");
}

const char* const kKeywords[] = {"PROJECTION", "UNITS",  "ZUNITS", "ZONE",   "FIPSZONE", "DATUM", "SPHEROID",
                                 "XSHIFT",     "YSHIFT", "RADIUS", "QUADRANT", "PARAMETERS", "INPUT", "OUTPUT"};

bool IsKeyword(const std::string& word) {
  return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const char* k) { return word == k; });
}

// Ellipsoids by the spheroid names of the projection language.
const std::map<std::string, std::string>& Spheroids() {
  static const std::map<std::string, std::string> table = {
      {"CLARKE1866", "+ellps=clrk66"},   {"CLARKE1880", "+ellps=clrk80"}, {"BESSEL", "+ellps=bessel"},
      {"INTERNATIONAL1909", "+ellps=intl"}, {"INTERNATIONAL1924", "+ellps=intl"}, {"GRS1980", "+ellps=GRS80"},
      {"GRS80", "+ellps=GRS80"},        {"GRS1967", "+ellps=GRS67"},    {"WGS84", "+ellps=WGS84"},
      {"WGS72", "+ellps=WGS72"},        {"WGS66", "+ellps=WGS66"},      {"WGS60", "+ellps=WGS60"},
      {"AIRY", "+ellps=airy"},          {"MODIFIED_AIRY", "+ellps=mod_airy"}, {"EVEREST", "+ellps=evrst30"},
      {"KRASOVSKY", "+ellps=krass"},    {"AUSTRALIAN", "+ellps=aust_SA"}, {"HOUGH", "+ellps=hough"},
      {"HELMERT1906", "+ellps=helmert"}, {"FISCHER1960", "+ellps=fschr60"}, {"FISCHER1968", "+ellps=fschr68"},
      {"WALBECK", "+ellps=walbeck"},    {"SPHERE", "+R=6370997"}};
  return table;
}

struct Datum {
  const char* ellipsoid;
  const char* towgs84;
};
// Datums whose ellipsoid and shift to WGS 84 (the mean three-parameter shifts
// for the older ones) are known here. Others can still be projected within
// themselves when a spheroid names their ellipsoid.
const std::map<std::string, Datum>& Datums() {
  static const std::map<std::string, Datum> table = {
      {"WGS84", {"+ellps=WGS84", "0,0,0"}},
      {"WGS72", {"+ellps=WGS72", "0,0,4.5,0,0,0.554,0.2263"}},
      {"NAD83", {"+ellps=GRS80", "0,0,0"}},
      {"HPGN", {"+ellps=GRS80", "0,0,0"}},
      {"NAR", {"+ellps=GRS80", "0,0,0"}},
      {"GDA94", {"+ellps=GRS80", "0,0,0"}},
      {"NAD27", {"+ellps=clrk66", "-8,160,176"}},
      {"NAS_C", {"+ellps=clrk66", "-8,160,176"}},
      {"AUA", {"+ellps=aust_SA", "-133,-48,148"}},
      {"AUG", {"+ellps=aust_SA", "-134,-48,149"}},
      {"AGD84", {"+ellps=aust_SA", "-134,-48,149"}},
      {"EUR", {"+ellps=intl", "-87,-98,-121"}},
      {"OGB", {"+ellps=airy", "375,-111,431"}},
      {"TOY", {"+ellps=bessel", "-148,507,685"}},
      {"ADI", {"+ellps=clrk80", "-166,-15,204"}},
      {"ARF", {"+ellps=clrk80", "-143,-90,-294"}},
      {"GEO", {"+ellps=intl", "84,-22,209"}}};
  return table;
}

// Datums written under two codes (the workstation reads some back under
// the other one): each pair is one datum, so no shift lies between them.
std::string SameDatum(const std::string& code) {
  static const std::map<std::string, std::string> aliases = {
      {"VOI", "VOR"},   {"EUR_O", "EUR_T"}, {"NOS", "NSD"},     {"BOR", "BUR"},     {"EUR_N", "EUR_S"},
      {"GSF", "GSE"},   {"INV_A", "ING_A"}, {"INV_B", "ING_B"}, {"PUL", "PUK"},     {"SJT", "CCD"},
      {"SHU", "SPK_A"}, {"NAR_F", "NAR_H"}, {"DEI", "DID"},     {"SAM", "AMA"}};
  auto it = aliases.find(code);
  return it == aliases.end() ? code : it->second;
}

// How many value lines the projection being mapped has read (its variant
// line counted): the lines beyond are more than it takes, refused.
thread_local size_t valueLinesRead = 0;

void ValueLinesRead(size_t n) { valueLinesRead = std::max(valueLinesRead, n); }

// Reads the value lines of a projection in order.
class Values {
 public:
  Values(const ProjectionDescription& d, size_t skip) : d_(d), next_(skip) { ValueLinesRead(skip); }
  // An angle, refused out of its range (a central meridian of 400 is not
  // taken for 40).
  double Angle(const char* what) {
    std::string text = Take(what);
    double v = platform::geometry::Angle(text, what);
    double limit = AngleLimit(what);
    if (limit > 0 && std::fabs(v) > limit)
      OutOfRange(text, what, "-" + PlainDecimal(limit) + " to " + PlainDecimal(limit));
    return v;
  }
  // A number, within [low, high] when they are given (above 0 for scale
  // factors and heights).
  double Number(const char* what) {
    std::string text = Take(what);
    double v = Plain(text, what);
    std::string_view w(what);
    auto within = [&](double low, double high) {
      if (v < low || v > high) OutOfRange(text, what, PlainDecimal(low) + " to " + PlainDecimal(high));
    };
    if (w == "scale factor" || w == "height" || w == "sphere radius") {
      if (!(v > 0)) OutOfRange(text, what, "above 0");
    } else if (w == "azimuth") {
      within(-360, 360);
    } else if (w == "satellite number") {
      within(1, 5);
    } else if (w == "path number") {
      within(1, 233);
    }
    return v;
  }
  std::string Word(const char* what) {
    return rt::UCase(rt::Trimmed(Take(what), rt::TrimChars::kSpacesTabsAndLineEnds));
  }
  // A value that may be missing (false easting and northing), 0 then.
  double NumberOr0(const char* what) { return next_ < d_.values.size() ? Number(what) : 0; }

 private:
  std::string Take(const char* what) {
    if (next_ >= d_.values.size())
      throw GeometryError("PROJECTION " + d_.projection + " needs a value for the " + what);
    ValueLinesRead(next_ + 1);
    return d_.values[next_++];
  }
  const ProjectionDescription& d_;
  size_t next_;
};

using Builder = std::function<std::string(const ProjectionDescription&, Values&)>;

// The false easting and northing, read in that order.
std::string Offsets(Values& v) {
  double x0 = v.NumberOr0("false easting");
  double y0 = v.NumberOr0("false northing");
  return " +x_0=" + PlainDecimal(x0) + " +y_0=" + PlainDecimal(y0);
}

std::string Center(Values& v, const char* proj, const char* lat = "+lat_0") {
  double lon = v.Angle("central meridian"), lat0 = v.Angle("latitude of the origin");
  return std::string("+proj=") + proj + " +lon_0=" + PlainDecimal(lon) + " " + lat + "=" + PlainDecimal(lat0) +
         Offsets(v);
}

std::string CentralMeridian(Values& v, const char* proj, bool offsets) {
  double lon = v.Angle("central meridian");
  std::string s = std::string("+proj=") + proj + " +lon_0=" + PlainDecimal(lon);
  if (offsets) s += Offsets(v);
  return s;
}

std::string Conic(Values& v, const char* proj, bool twoParallels, bool offsets) {
  double lon = v.Angle("central meridian"), lat0 = v.Angle("latitude of the origin");
  double sp1 = v.Angle("standard parallel");
  double sp2 = twoParallels ? v.Angle("second standard parallel") : sp1;
  std::string s = std::string("+proj=") + proj + " +lat_1=" + PlainDecimal(sp1) + " +lat_2=" + PlainDecimal(sp2) +
                  " +lon_0=" + PlainDecimal(lon) + " +lat_0=" + PlainDecimal(lat0);
  if (offsets) s += Offsets(v);
  return s;
}

std::string CannotText(const std::string& what) { return "PROJECTION " + what + " is not performed by this interpreter"; }

[[noreturn]] void Cannot(const std::string& what) { throw GeometryError(CannotText(what)); }

// The projections this mapping does not perform, by their keyword.
std::optional<std::string> KindRefusal(const std::string& k) {
  if (k == "GEOCENTRIC") return CannotText("GEOCENTRIC: its coordinates have three dimensions");
  if (k == "LOCAL" || k == "ALASKA_E") return CannotText(k);
  return std::nullopt;
}

// The units this mapping does not perform, of geographic coordinates or others.
std::optional<std::string> UnitsRefusal(const std::string& units, bool geographic) {
  const std::string u = rt::UCase(rt::Trimmed(units, rt::TrimChars::kSpacesTabsAndLineEnds));
  if (geographic) {
    if (u.empty() || u == "DD" || u == "DEGREES" || u == "NO" || u == "RADIANS") return std::nullopt;
    return "UNITS " + units + " of geographic coordinates is not performed by this interpreter";
  }
  if (u.empty() || u == "METERS" || u == "NO" || u == "FEET") return std::nullopt;
  if (auto perMetre = rt::ReadFileNumber(u); perMetre && *perMetre > 0) return std::nullopt;
  return "UNITS " + units + " is not performed by this interpreter";
}

// PROJ is loaded when a projection is first made, not with the engine: its
// many libraries (network, TLS, image formats) stay out of every process
// that never projects.
struct ProjApi {
  decltype(&proj_context_create) context_create;
  decltype(&proj_context_destroy) context_destroy;
  decltype(&proj_log_level) log_level;
  decltype(&proj_create_crs_to_crs) create_crs_to_crs;
  decltype(&proj_context_errno) context_errno;
  decltype(&proj_context_errno_string) context_errno_string;
  decltype(&proj_normalize_for_visualization) normalize_for_visualization;
  decltype(&proj_destroy) destroy;
  decltype(&proj_errno_reset) errno_reset;
  decltype(&proj_trans) trans;
  decltype(&proj_errno) get_errno;
  decltype(&proj_create_from_name) create_from_name;
  decltype(&proj_list_get_count) list_get_count;
  decltype(&proj_list_get) list_get;
  decltype(&proj_list_destroy) list_destroy;
  decltype(&proj_get_name) get_name;
  decltype(&proj_as_proj_string) as_proj_string;
  decltype(&proj_context_get_database_path) database_path;
};

template <class F>
void Bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  if (!function) throw GeometryError(std::string("PROJ lacks ") + name);
}

const ProjApi& Proj() {
  static const ProjApi api = [] {
    void* library = nullptr;
    for (const char* name : {"libproj.so.25", "libproj.so"})
      if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) throw GeometryError("PROJ (libproj) cannot be loaded; install Debian's libproj-dev");
    ProjApi a{};
    Bind(library, "proj_context_create", a.context_create);
    Bind(library, "proj_context_destroy", a.context_destroy);
    Bind(library, "proj_log_level", a.log_level);
    Bind(library, "proj_create_crs_to_crs", a.create_crs_to_crs);
    Bind(library, "proj_context_errno", a.context_errno);
    Bind(library, "proj_context_errno_string", a.context_errno_string);
    Bind(library, "proj_normalize_for_visualization", a.normalize_for_visualization);
    Bind(library, "proj_destroy", a.destroy);
    Bind(library, "proj_errno_reset", a.errno_reset);
    Bind(library, "proj_trans", a.trans);
    Bind(library, "proj_errno", a.get_errno);
    Bind(library, "proj_create_from_name", a.create_from_name);
    Bind(library, "proj_list_get_count", a.list_get_count);
    Bind(library, "proj_list_get", a.list_get);
    Bind(library, "proj_list_destroy", a.list_destroy);
    Bind(library, "proj_get_name", a.get_name);
    Bind(library, "proj_as_proj_string", a.as_proj_string);
    Bind(library, "proj_context_get_database_path", a.database_path);
    return a;
  }();
  return api;
}

// The projected systems of PROJ's database by the FIPS numbers their
// aliases carry ("NAD_1983_StatePlane_Washington_North_FIPS_4601", "..._FIPS_4601_Feet"):
// the systems StatePlane finds for a zone, its deprecated ones left out as
// PROJ leaves them out, read once in one query of the database through
// SQLite, the library PROJ reads it with (each zone looked up by itself
// takes a tenth of a second, too long for a list of them). nullptr when the
// database cannot be read so: each zone is then looked up by itself.
const std::map<int, std::vector<std::string>>* StatePlaneSystems() {
  static const std::optional<std::map<int, std::vector<std::string>>> systems =
      []() -> std::optional<std::map<int, std::vector<std::string>>> {
    void* sqlite = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sqlite) return std::nullopt;
    using Open = int (*)(const char*, void**, int, const char*);
    using Prepare = int (*)(void*, const char*, int, void**, const char**);
    using Step = int (*)(void*);
    using Column = const unsigned char* (*)(void*, int);
    using Close = int (*)(void*);
    auto open = reinterpret_cast<Open>(::dlsym(sqlite, "sqlite3_open_v2"));
    auto prepare = reinterpret_cast<Prepare>(::dlsym(sqlite, "sqlite3_prepare_v2"));
    auto step = reinterpret_cast<Step>(::dlsym(sqlite, "sqlite3_step"));
    auto column = reinterpret_cast<Column>(::dlsym(sqlite, "sqlite3_column_text"));
    auto finalize = reinterpret_cast<Close>(::dlsym(sqlite, "sqlite3_finalize"));
    auto close = reinterpret_cast<Close>(::dlsym(sqlite, "sqlite3_close"));
    if (!open || !prepare || !step || !column || !finalize || !close) return std::nullopt;
    const ProjApi& proj = Proj();
    std::string path;
    if (PJ_CONTEXT* context = proj.context_create()) {
      if (const char* p = proj.database_path(context)) path = p;
      proj.context_destroy(context);
    }
    if (path.empty()) return std::nullopt;
    constexpr int kReadOnly = 1, kRow = 100;
    void* db = nullptr;
    if (open(path.c_str(), &db, kReadOnly, nullptr) != 0) {
      if (db) close(db);
      return std::nullopt;
    }
    void* statement = nullptr;
    const char* query =
        "SELECT a.alt_name, p.name FROM alias_name a JOIN projected_crs p ON p.auth_name = a.auth_name AND "
        "p.code = a.code WHERE a.table_name = 'projected_crs' AND a.auth_name = 'EPSG' AND p.deprecated = 0 AND "
        "a.alt_name LIKE '%FIPS%'";
    if (prepare(db, query, -1, &statement, nullptr) != 0) {
      close(db);
      return std::nullopt;
    }
    std::map<int, std::vector<std::string>> found;
    while (step(statement) == kRow) {
      const char* alias = reinterpret_cast<const char*>(column(statement, 0));
      const char* name = reinterpret_cast<const char*>(column(statement, 1));
      if (!alias || !name) continue;
      const std::string_view text(alias);
      const size_t at = text.find("FIPS_");
      if (at == std::string_view::npos) continue;
      size_t end = at + 5;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      if (auto zone = rt::ReadWhole<int>(text.substr(at + 5, end - at - 5))) found[*zone].push_back(name);
    }
    finalize(statement);
    close(db);
    return found;
  }();
  return systems ? &*systems : nullptr;
}

// A state plane zone of a description: its number (4 digits), the prefix of
// the names of its systems on the description's datum, and how messages
// name it; or why it is none.
struct StatePlaneZone {
  int number = 0;
  std::string zone, prefix, what;
};
std::variant<StatePlaneZone, std::string> ZoneOf(const ProjectionDescription& d) {
  auto number = rt::ReadFileNumber(d.fipsZone);
  if (!number || *number != std::floor(*number) || *number < 1 || *number > 9999)
    return "The FIPSZONE \"" + d.fipsZone + "\" is not a state plane zone number";
  StatePlaneZone z;
  z.number = static_cast<int>(*number);
  std::string datum = d.datum.empty() || d.datum == "NONE" ? "NAD27" : d.datum;
  z.prefix = datum == "NAD27" ? "NAD27 / " : datum == "NAD83" ? "NAD83 / " : datum == "HPGN" ? "NAD83(HARN) / " : "";
  char zone[8];
  std::snprintf(zone, sizeof zone, "%04d", z.number);
  z.zone = zone;
  z.what = "STATEPLANE (FIPSZONE " + z.zone + ", DATUM " + datum + ")";
  return z;
}

// Why a state plane zone is not projected (its number, its datum, PROJ's
// database), as StatePlane refuses it; found in the list of the database's
// systems, without looking the zone up, when it can be read.
std::optional<std::string> StatePlaneRefusal(const ProjectionDescription& d) {
  const auto z = ZoneOf(d);
  if (const auto* why = std::get_if<std::string>(&z)) return *why;
  const StatePlaneZone& zone = std::get<StatePlaneZone>(z);
  if (zone.prefix.empty()) return CannotText(zone.what + ": state plane zones are on NAD27, NAD83 or HPGN");
  if (const auto* systems = StatePlaneSystems()) {
    auto it = systems->find(zone.number);
    const bool held = it != systems->end() && std::any_of(it->second.begin(), it->second.end(), [&](const std::string& n) {
                        return n.rfind(zone.prefix, 0) == 0;
                      });
    if (!held) return CannotText(zone.what + ": PROJ's database holds no such zone");
  }
  return std::nullopt;
}

// The state plane zone's projection from PROJ's database: its CRSs carry
// aliases such as "NAD_1983_StatePlane_Washington_North_FIPS_4601", so the
// zone's FIPS number finds them. The CRS named "<datum> / <zone name>" (metres
// before feet) gives the projection; figure and units are added by ToProj.
std::string StatePlane(const ProjectionDescription& d) {
  if (auto why = StatePlaneRefusal(d)) throw GeometryError(*why);
  const StatePlaneZone z = std::get<StatePlaneZone>(ZoneOf(d));
  const std::string& prefix = z.prefix;
  const char* zone = z.zone.c_str();
  const std::string& what = z.what;

  // Each zone is looked up once per process.
  static std::mutex mutex;
  static std::map<std::string, std::string> found;  // "" for a zone PROJ's database does not hold
  std::lock_guard lock(mutex);
  if (auto known = found.find(prefix + zone); known != found.end()) {
    if (known->second.empty()) Cannot(what + ": PROJ's database holds no such zone");
    return known->second;
  }

  const ProjApi& proj = Proj();
  std::unique_ptr<PJ_CONTEXT, decltype(proj.context_destroy)> context(proj.context_create(), proj.context_destroy);
  if (!context) throw GeometryError("PROJ cannot start");
  proj.log_level(context.get(), PJ_LOG_NONE);
  PJ_TYPE type = PJ_TYPE_PROJECTED_CRS;
  std::string searched = "FIPS_" + std::string(zone);
  PJ_OBJ_LIST* list = proj.create_from_name(context.get(), "EPSG", searched.c_str(), &type, 1, 1, 0, nullptr);
  std::string best;
  bool bestInMetres = false;
  for (int i = 0, n = list ? proj.list_get_count(list) : 0; i < n; ++i) {
    PJ* crs = proj.list_get(context.get(), list, i);
    if (!crs) continue;
    const char* name = proj.get_name(crs);
    const char* text = proj.as_proj_string(context.get(), crs, PJ_PROJ_5, nullptr);
    std::string crsName = name ? name : "";
    if (text && crsName.rfind(prefix, 0) == 0) {
      bool inMetres = crsName.find("(ft") == std::string::npos;
      if (best.empty() || (inMetres && !bestInMetres)) best = text, bestInMetres = inMetres;
    }
    proj.destroy(crs);
  }
  if (list) proj.list_destroy(list);
  if (best.empty()) {
    found[prefix + zone] = "";
    Cannot(what + ": PROJ's database holds no such zone");
  }
  // Keep the projection's own words; the datum, ellipsoid and units are ours.
  std::string projection;
  static const char* const kOurs[] = {"+datum=", "+ellps=", "+towgs84=", "+units=", "+to_meter=", "+nadgrids=", "+no_defs", "+type="};
  for (const auto& word : rt::SplitAtWhitespace(best)) {
    bool ours = std::any_of(std::begin(kOurs), std::end(kOurs), [&](const char* o) { return word.rfind(o, 0) == 0; });
    if (!ours) projection += (projection.empty() ? "" : " ") + word;
  }
  return found[prefix + zone] = projection;
}

std::string PolarAspect(const std::string& word) {
  if (word == "NORTHPOLE") return "90";
  if (word == "SOUTHPOLE") return "-90";
  throw GeometryError("Unknown pole " + rt::ShownToken(word) + " (NORTHPOLE or SOUTHPOLE)");
}

// The keyword's projection with its values; the sphere projections have read
// their radius already.
// The PROJ form of the projection itself. A projection on a sphere whose
// value lines start with the sphere's radius gives it in radius.
std::string ProjectionPart(const ProjectionDescription& d, bool& sphere, bool& geographic, double& radius) {
  const std::string& k = d.projection;
  std::string option = d.values.empty() ? "" : rt::Trimmed(d.values.front(), rt::TrimChars::kSpacesTabsAndLineEnds);
  auto variant = [&](std::initializer_list<const char*> options) {
    ValueLinesRead(1);
    for (const char* o : options)
      if (option == o) return;
    throw GeometryError("PROJECTION " + k + " needs its variant line first (" + option + ")");
  };
  // Sphere projections listed with their radius as the first value line.
  auto radiusRow = [&](size_t skip) {
    Values v(d, skip);
    radius = v.Number("sphere radius");
    return v;
  };
  sphere = false;
  if (k == "GEOGRAPHIC") {
    geographic = true;
    return "+proj=longlat";
  }
  if (k == "UTM") {
    auto zone = rt::ReadFileNumber(d.zone);
    if (!zone || *zone != std::floor(*zone) || *zone < 1 || *zone > 60)
      throw GeometryError("The UTM zone \"" + d.zone + "\" is not a zone from 1 to 60");
    return "+proj=utm +zone=" + PlainDecimal(*zone);
  }
  if (k == "UPS") return Values(d, 0).Word("pole") == "SOUTHPOLE" ? "+proj=ups +south" : "+proj=ups";
  if (k == "ALBERS" || k == "LAMBERT") {
    Values v(d, 0);
    double sp1 = v.Angle("first standard parallel"), sp2 = v.Angle("second standard parallel");
    double lon = v.Angle("central meridian"), lat0 = v.Angle("latitude of the origin");
    return std::string(k == "ALBERS" ? "+proj=aea" : "+proj=lcc") + " +lat_1=" + PlainDecimal(sp1) +
           " +lat_2=" + PlainDecimal(sp2) + " +lon_0=" + PlainDecimal(lon) + " +lat_0=" + PlainDecimal(lat0) +
           Offsets(v);
  }
  if (k == "TRANSVERSE") {
    Values v(d, 0);
    double scale = v.Number("scale factor");
    return Center(v, "tmerc") + " +k_0=" + PlainDecimal(scale);
  }
  if (k == "MERCATOR") {
    Values v(d, 0);
    return Center(v, "merc", "+lat_ts");
  }
  if (k == "POLAR") {
    Values v(d, 0);
    double lon = v.Angle("central meridian"), ts = v.Angle("latitude of true scale");
    return "+proj=stere +lat_0=" + std::string(ts < 0 ? "-90" : "90") + " +lat_ts=" + PlainDecimal(ts) +
           " +lon_0=" + PlainDecimal(lon) + Offsets(v);
  }
  if (k == "POLYCONIC") {
    Values v(d, 0);
    return Center(v, "poly");
  }
  if (k == "CASSINI") {
    Values v(d, 0);
    return Center(v, "cass");
  }
  if (k == "BONNE") {
    Values v(d, 0);
    return Center(v, "bonne", "+lat_1");
  }
  if (k == "ROBINSON") {
    Values v(d, 0);
    return CentralMeridian(v, "robin", true);
  }
  if (k == "EQUIDISTANT" || k == "SIMPLE_CONIC") {
    variant({"1", "2"});
    Values v(d, 1);
    return Conic(v, "eqdc", option == "2", k == "EQUIDISTANT");
  }
  if (k == "OBLIQUE_MERCATOR") {
    variant({"1", "2"});
    Values v(d, 1);
    double scale = v.Number("scale factor");
    std::string s;
    if (option == "1") {
      double lat0 = v.Angle("latitude of the centre");
      double lon1 = v.Angle("longitude of the first point"), lat1 = v.Angle("latitude of the first point");
      double lon2 = v.Angle("longitude of the second point"), lat2 = v.Angle("latitude of the second point");
      s = "+proj=omerc +lat_0=" + PlainDecimal(lat0) + " +lon_1=" + PlainDecimal(lon1) +
          " +lat_1=" + PlainDecimal(lat1) + " +lon_2=" + PlainDecimal(lon2) + " +lat_2=" + PlainDecimal(lat2);
    } else {
      double lonc = v.Angle("longitude of the centre"), lat0 = v.Angle("latitude of the centre");
      double alpha = v.Number("azimuth");
      s = "+proj=omerc +lonc=" + PlainDecimal(lonc) + " +lat_0=" + PlainDecimal(lat0) +
          " +alpha=" + PlainDecimal(alpha);
    }
    return s + " +k_0=" + PlainDecimal(scale) + Offsets(v);
  }
  if (k == "TWO_POINT_EQUIDISTANT") {
    Values v(d, 0);
    double lon1 = v.Angle("longitude of the first point"), lat1 = v.Angle("latitude of the first point");
    double lon2 = v.Angle("longitude of the second point"), lat2 = v.Angle("latitude of the second point");
    return "+proj=tpeqd +lon_1=" + PlainDecimal(lon1) + " +lat_1=" + PlainDecimal(lat1) +
           " +lon_2=" + PlainDecimal(lon2) + " +lat_2=" + PlainDecimal(lat2);
  }
  if (k == "SPACE_OBLIQUE_MERCATOR") {
    Values v(d, 0);
    double satellite = v.Number("satellite number"), path = v.Number("path number");
    return "+proj=lsat +lsat=" + PlainDecimal(satellite) + " +path=" + PlainDecimal(path);
  }
  if (k == "GREATBRITAIN_GRID")
    return "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000";
  if (k == "NEWZEALAND_GRID") return "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150";
  if (k == "ALASKA_GRID") return "+proj=alsk";
  if (k == "RSO") {
    ValueLinesRead(1);
    std::string zone = rt::Trimmed(d.values.empty() ? "" : d.values.front(), rt::TrimChars::kSpacesTabsAndLineEnds);
    // The Malaysian and Borneo grids as PROJ's database defines them.
    if (zone == "1")
      return "+proj=omerc +no_uoff +lat_0=4 +lonc=102.25 +alpha=323.0257905 +gamma=323.130102361111 +k=0.99984 "
             "+x_0=804670.24 +y_0=0";
    if (zone == "2")
      return "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.3158204722222 +gamma=53.1301023611111 +k=0.99984 "
             "+x_0=590476.87 +y_0=442857.65";
    throw GeometryError("PROJECTION RSO needs its zone line, 1 or 2");
  }

  // Projections on a sphere.
  sphere = true;
  if (k == "AZIMUTHAL" || k == "GNOMONIC" || k == "LAMBERT_AZIMUTH" || k == "ORTHOGRAPHIC") {
    Values v = radiusRow(0);
    const char* proj = k == "AZIMUTHAL" ? "aeqd" : k == "GNOMONIC" ? "gnom" : k == "LAMBERT_AZIMUTH" ? "laea" : "ortho";
    return Center(v, proj);
  }
  if (k == "EQUIRECTANGULAR") {
    Values v = radiusRow(0);
    return Center(v, "eqc", "+lat_ts");
  }
  if (k == "GRINTEN" || k == "TIMES" || k == "SINUSOIDAL" || k == "MILLER") {
    Values v = radiusRow(0);
    const char* proj = k == "GRINTEN" ? "vandg" : k == "TIMES" ? "times" : k == "SINUSOIDAL" ? "sinu" : "mill";
    return CentralMeridian(v, proj, true);
  }
  if (k == "CRASTER_PARABOLIC" || k == "ECKERTIV" || k == "ECKERT VI" || k == "FLAT_POLAR_QUARTIC" ||
      k == "GALL_STEREOGRAPHIC" || k == "HAMMER_AITOFF" || k == "MOLLWEIDE") {
    static const std::map<std::string, const char*> names = {
        {"CRASTER_PARABOLIC", "crast"}, {"ECKERTIV", "eck4"}, {"ECKERT VI", "eck6"}, {"FLAT_POLAR_QUARTIC", "mbtfpq"},
        {"GALL_STEREOGRAPHIC", "gall"}, {"HAMMER_AITOFF", "hammer"}, {"MOLLWEIDE", "moll"}};
    Values v(d, 0);
    return CentralMeridian(v, names.at(k), false);
  }
  if (k == "BIPOLAR_OBLIQUE") return "+proj=bipc +ns";
  if (k == "CHAMBERLIN") {
    Values v(d, 0);
    std::string s = "+proj=chamb";
    for (int i = 1; i <= 3; ++i) {
      double lon = v.Angle("longitude of a point"), lat = v.Angle("latitude of a point");
      s += " +lat_" + std::to_string(i) + "=" + PlainDecimal(lat) + " +lon_" + std::to_string(i) + "=" +
           PlainDecimal(lon);
    }
    return s;
  }
  if (k == "PERSPECTIVE") {
    Values v = radiusRow(0);
    double h = v.Number("height");
    return Center(v, "nsper") + " +h=" + PlainDecimal(h);
  }
  if (k == "CYLINDRICAL") {
    variant({"1", "2", "3"});
    if (option == "1") {
      Values v(d, 1);
      double lon = v.Angle("central meridian"), ts = v.Angle("standard parallel");
      return "+proj=cea +lon_0=" + PlainDecimal(lon) + " +lat_ts=" + PlainDecimal(ts);
    }
    Values v = radiusRow(1);
    if (option == "2") {
      double lon1 = v.Angle("longitude of the first point"), lat1 = v.Angle("latitude of the first point");
      double lon2 = v.Angle("longitude of the second point"), lat2 = v.Angle("latitude of the second point");
      double k0 = v.Number("scale factor");
      return "+proj=ocea +lon_1=" + PlainDecimal(lon1) + " +lat_1=" + PlainDecimal(lat1) +
             " +lon_2=" + PlainDecimal(lon2) + " +lat_2=" + PlainDecimal(lat2) + " +k_0=" + PlainDecimal(k0);
    }
    double lonc = v.Angle("central meridian"), lat0 = v.Angle("latitude of the centre");
    double alpha = v.Number("azimuth"), k0 = v.Number("scale factor");
    return "+proj=ocea +lonc=" + PlainDecimal(lonc) + " +lat_0=" + PlainDecimal(lat0) +
           " +alpha=" + PlainDecimal(alpha) + " +k_0=" + PlainDecimal(k0);
  }
  if (k == "STEREOGRAPHIC") {
    variant({"1", "2"});
    if (option == "1") {
      Values v = radiusRow(1);
      return Center(v, "stere");
    }
    Values v(d, 1);
    double lon = v.Angle("central meridian"), lat = v.Angle("latitude of the origin");
    std::string aspect = v.Word("aspect");
    if (aspect == "EQUATORIAL") {
      double k0 = v.Number("scale factor");
      return "+proj=stere +lon_0=" + PlainDecimal(lon) + " +lat_0=" + PlainDecimal(lat) + " +k_0=" + PlainDecimal(k0);
    }
    // Polar aspect on the ellipsoid.
    sphere = false;
    double ts = v.Angle("standard parallel");
    return "+proj=stere +lat_0=" + PolarAspect(aspect) + " +lat_ts=" + PlainDecimal(ts) +
           " +lon_0=" + PlainDecimal(lon);
  }
  sphere = false;
  if (k == "STATEPLANE") return StatePlane(d);
  if (auto why = KindRefusal(k)) throw GeometryError(*why);
  throw GeometryError("Unknown projection " + k);
}

}  // namespace

ProjectionDescription ParseProjection(const std::vector<std::string>& lines) {
  ProjectionDescription d;
  bool inParameters = false, hasProjection = false;
  for (const auto& raw : lines) {
    std::string line = raw;
    if (auto c = line.find("/*"); c != std::string::npos) line.erase(c);
    for (char& ch : line)
      if (ch == '\t') ch = ' ';
    line = rt::Trimmed(line, rt::TrimChars::kSpacesTabsAndLineEnds);
    if (line.empty()) continue;
    size_t space = line.find(' ');
    std::string word = rt::UCase(line.substr(0, space));
    std::string rest =
        space == std::string::npos ? "" : rt::Trimmed(line.substr(space), rt::TrimChars::kSpacesTabsAndLineEnds);
    if (word == "END") break;
    if (!IsKeyword(word)) {
      if (!inParameters) throw GeometryError("Unknown projection keyword \"" + rt::ShownToken(word) + "\"");
      d.values.push_back(line);
      continue;
    }
    inParameters = false;
    auto need = [&] {
      if (rest.empty()) throw GeometryError(word + " needs a value");
    };
    if (word == "PROJECTION") {
      need();
      d.projection = rt::UCase(rest);
      hasProjection = true;
    } else if (word == "UNITS") {
      need();
      d.units = rest;
    } else if (word == "ZONE") {
      need();
      d.zone = rest;
    } else if (word == "FIPSZONE") {
      need();
      d.fipsZone = rest;
    } else if (word == "DATUM") {
      d.datum = rt::UCase(rest);
    } else if (word == "SPHEROID") {
      d.spheroid = rt::UCase(rest);
    } else if (word == "XSHIFT" || word == "YSHIFT" || word == "RADIUS") {
      need();
      auto v = rt::ReadFileNumber(rest);
      if (!v) throw GeometryError(word + " " + rest + " is not a number");
      (word == "XSHIFT" ? d.xShift : word == "YSHIFT" ? d.yShift : d.radius.emplace()) = *v;
    } else if (word == "PARAMETERS") {
      d.parameters = rt::SplitAtWhitespace(rest);
      inParameters = true;
    }
  }
  if (!hasProjection) throw GeometryError("The projection description has no PROJECTION line");
  return d;
}

ProjDefinition ToProj(const ProjectionDescription& d) {
  bool sphere = false, geographic = false;
  ProjDefinition def;
  double radiusLine = 0;
  valueLinesRead = 0;
  std::string projection = ProjectionPart(d, sphere, geographic, radiusLine);
  if (d.values.size() > valueLinesRead)
    throw GeometryError("PROJECTION " + d.projection + " takes " + std::to_string(valueLinesRead) + " value line" +
                        (valueLinesRead == 1 ? "" : "s") + "; \"" +
                        rt::Trimmed(d.values[valueLinesRead], rt::TrimChars::kSpacesTabsAndLineEnds) +
                        "\" is one more than it reads");
  def.xShift = d.xShift;
  def.yShift = d.yShift;

  // The figure of the earth: a sphere's radius, else the datum or spheroid.
  std::string figure, towgs84;
  std::string datum = d.datum == "NONE" ? "" : d.datum;
  // A state plane zone without a datum is on NAD27, its zone's datum too.
  if (datum.empty() && d.projection == "STATEPLANE") datum = "NAD27";
  std::string spheroid = d.spheroid == "NONE" ? "" : d.spheroid;
  // A sphere projection is on the sphere its description gives (the radius
  // on its own value line, on the PARAMETERS line or the RADIUS line); else
  // on the surface its DATUM or SPHEROID names, as any other projection, so
  // that the output's prj.tdf says what it is on; else on the workstation's
  // sphere. A radius and a DATUM (or a spheroid other than SPHERE) together
  // name two surfaces: refused, saying which one the radius gives.
  const bool radiusGiven = radiusLine > 0 || !d.parameters.empty() || (d.radius && *d.radius > 0);
  const bool surfaceNamed = !datum.empty() || (!spheroid.empty() && spheroid != "SPHERE");
  if (sphere && surfaceNamed) {
    if (!radiusGiven) {
      sphere = false;
    } else {
      const double r = radiusLine > 0 ? radiusLine
                       : !d.parameters.empty() ? Plain(d.parameters.front(), "sphere radius")
                                               : *d.radius;
      throw GeometryError("PROJECTION " + d.projection + " is on the sphere of radius " + PlainDecimal(r) +
                          " its description gives; " + (datum.empty() ? "SPHEROID " + spheroid : "DATUM " + datum) +
                          " names another surface: give only one of them");
    }
  }
  if (sphere) {
    // The radius on its own value line, else on the PARAMETERS line, else
    // the RADIUS line, else the workstation's sphere.
    double r = 6370997;
    if (radiusLine > 0) r = radiusLine;
    else if (!d.parameters.empty()) r = Plain(d.parameters.front(), "sphere radius");
    else if (d.radius && *d.radius > 0) r = *d.radius;
    if (!(r > 0)) throw GeometryError("The sphere radius must be above 0");
    figure = "+R=" + PlainDecimal(r);
    def.datumKey = "SPHERE " + PlainDecimal(r);
  } else {
    auto knownDatum = Datums().find(datum);
    if (!spheroid.empty()) {
      auto s = Spheroids().find(spheroid);
      if (s == Spheroids().end()) throw GeometryError("SPHEROID " + spheroid + " is not known to this interpreter");
      figure = s->second;
    } else if (knownDatum != Datums().end()) {
      figure = knownDatum->second.ellipsoid;
    } else if (!datum.empty()) {
      throw GeometryError("DATUM " + datum + " is not known to this interpreter");
    } else if (d.parameters.size() >= 2) {
      figure = "+a=" + PlainDecimal(Plain(d.parameters[0], "semi-major axis")) +
               " +b=" + PlainDecimal(Plain(d.parameters[1], "semi-minor axis"));
    } else if (d.projection == "GREATBRITAIN_GRID") {
      figure = "+ellps=airy";
    } else if (d.projection == "NEWZEALAND_GRID") {
      figure = "+ellps=intl";
    } else if (d.projection == "RSO") {
      figure = rt::Trimmed(d.values.empty() ? "" : d.values.front(), rt::TrimChars::kSpacesTabsAndLineEnds) == "2"
                   ? "+ellps=evrstSS"
                   : "+ellps=evrst69";
    } else {
      figure = "+ellps=clrk66";  // the workstation's default spheroid
    }
    if (knownDatum != Datums().end()) towgs84 = knownDatum->second.towgs84;
    def.datumKey = datum.empty() ? figure : "DATUM " + SameDatum(datum);
    def.datum = datum;
    def.datumShift = knownDatum != Datums().end();
  }

  // Units of the coordinates.
  std::string units;
  std::string u = rt::UCase(rt::Trimmed(d.units, rt::TrimChars::kSpacesTabsAndLineEnds));
  if (auto why = UnitsRefusal(d.units, geographic)) throw GeometryError(*why);
  if (geographic) {
    def.unitToDegree = u == "RADIANS" ? 180 / M_PI : 1;
  } else if (u.empty() || u == "METERS" || u == "NO") {
    units = " +units=m";
  } else if (u == "FEET") {
    units = " +units=us-ft";
  } else {
    units = " +to_meter=" + PlainDecimal(1 / *rt::ReadFileNumber(u));
  }
  def.shiftless = projection + " " + figure + units + " +no_defs +type=crs";
  def.crs = projection + " " + figure + (towgs84.empty() ? "" : " +towgs84=" + towgs84) + units + " +no_defs +type=crs";
  return def;
}

std::optional<std::string> ProjectRefusal(const std::vector<std::string>& options) {
  ProjectionDescription d;
  for (size_t i = 0; i + 1 < options.size(); i += 2) {
    const std::string keyword = rt::UCase(options[i]), value = rt::UCase(options[i + 1]);
    if (keyword == "PROJECTION") d.projection = value;
    else if (keyword == "UNITS") d.units = options[i + 1];
    else if (keyword == "FIPSZONE") d.fipsZone = value;
    else if (keyword == "DATUM") d.datum = value;
  }
  if (auto why = KindRefusal(d.projection)) return why;
  if (!d.units.empty())
    if (auto why = UnitsRefusal(d.units, d.projection == "GEOGRAPHIC")) return why;
  if (d.projection == "STATEPLANE" && !d.fipsZone.empty()) {
    if (auto why = StatePlaneRefusal(d)) return why;
    // Without the database's list the zone is looked up.
    if (!StatePlaneSystems()) {
      try {
        (void)StatePlane(d);
      } catch (const GeometryError& e) {
        return std::string(e.what());
      }
    }
  }
  return std::nullopt;
}

std::vector<std::string> ShiftedDatums() {
  std::vector<std::string> codes;
  for (const auto& [code, datum] : Datums()) codes.push_back(code);
  return codes;
}

std::string SystemName(const ProjectionDescription& d) {
  std::string name = "PROJECTION " + d.projection;
  if (!d.zone.empty()) name += " ZONE " + d.zone;
  if (!d.fipsZone.empty()) name += " FIPSZONE " + d.fipsZone;
  if (!d.datum.empty()) name += " DATUM " + d.datum;
  if (!d.spheroid.empty()) name += " SPHEROID " + d.spheroid;
  const std::string units = rt::UCase(rt::Trimmed(d.units, rt::TrimChars::kSpacesTabsAndLineEnds));
  name += " UNITS " + (units.empty() ? std::string(d.projection == "GEOGRAPHIC" ? "DD" : "METERS") : units);
  return name;
}

bool SameSystem(const ProjectionDescription& a, const ProjectionDescription& b) {
  try {
    const ProjDefinition x = ToProj(a), y = ToProj(b);
    return x.crs == y.crs && x.xShift == y.xShift && x.yShift == y.yShift && x.unitToDegree == y.unitToDegree;
  } catch (const GeometryError&) {  // default: no value
    return ProjectionFileLines(a) == ProjectionFileLines(b);
  }
}

std::vector<std::string> ProjectionFileLines(const ProjectionDescription& d) {
  std::vector<std::string> lines;
  lines.push_back("Projection    " + d.projection);
  if (!d.zone.empty()) lines.push_back("Zone          " + d.zone);
  if (!d.fipsZone.empty()) lines.push_back("Fipszone      " + d.fipsZone);
  if (!d.datum.empty()) lines.push_back("Datum         " + d.datum);
  lines.push_back("Zunits        NO");
  lines.push_back("Units         " + (d.units.empty() ? std::string("METERS") : rt::UCase(d.units)));
  if (!d.spheroid.empty()) lines.push_back("Spheroid      " + d.spheroid);
  lines.push_back("Xshift        " + PlainDecimal(d.xShift));
  lines.push_back("Yshift        " + PlainDecimal(d.yShift));
  std::string parameters = "Parameters";
  for (const auto& p : d.parameters) parameters += " " + p;
  lines.push_back(parameters);
  for (const auto& v : d.values) lines.push_back(v);
  return lines;
}

struct Projector::Impl {
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  ProjDefinition from, to;
  ~Impl() {
    if (operation) Proj().destroy(operation);
    if (context) Proj().context_destroy(context);
  }
};

Projector::Projector(const ProjectionDescription& from, const ProjectionDescription& to) : impl_(std::make_unique<Impl>()) {
  impl_->from = ToProj(from);
  impl_->to = ToProj(to);
  const ProjApi& proj = Proj();
  impl_->context = proj.context_create();
  if (!impl_->context) throw GeometryError("PROJ cannot start");
  proj.log_level(impl_->context, PJ_LOG_NONE);
  // Within one datum no shift is wanted, whatever PROJ would pick. Between
  // two datums the shift of each must be known: PROJ would otherwise swap
  // the ellipsoid alone, hundreds of metres off, without a word.
  bool sameDatum = impl_->from.datumKey == impl_->to.datumKey;
  if (!sameDatum && !impl_->from.datum.empty() && !impl_->to.datum.empty()) {
    for (const ProjDefinition* side : {&impl_->from, &impl_->to})
      if (!side->datumShift)
        throw GeometryError("No datum shift is known between DATUM " + impl_->from.datum + " and DATUM " +
                            impl_->to.datum + " (" + side->datum + " is not known to this interpreter)");
  }
  const std::string& source = sameDatum ? impl_->from.shiftless : impl_->from.crs;
  const std::string& target = sameDatum ? impl_->to.shiftless : impl_->to.crs;
  PJ* raw = proj.create_crs_to_crs(impl_->context, source.c_str(), target.c_str(), nullptr);
  if (!raw) {
    std::string why = proj.context_errno_string(impl_->context, proj.context_errno(impl_->context));
    throw GeometryError("PROJ cannot project from " + source + " to " + target + ": " + why);
  }
  impl_->operation = proj.normalize_for_visualization(impl_->context, raw);
  proj.destroy(raw);
  if (!impl_->operation) throw GeometryError("PROJ cannot project from " + source + " to " + target);
}

Projector::~Projector() = default;

namespace {

std::optional<workspace::Point> TransformOnce(PJ* operation, const ProjDefinition& from, const ProjDefinition& to,
                                              workspace::Point p, PJ_DIRECTION direction) {
  const ProjDefinition& in = direction == PJ_FWD ? from : to;
  const ProjDefinition& out = direction == PJ_FWD ? to : from;
  double x = p.x - in.xShift, y = p.y - in.yShift;
  if (in.unitToDegree) x *= in.unitToDegree, y *= in.unitToDegree;
  PJ_COORD c{};
  c.xyzt.x = x;
  c.xyzt.y = y;
  Proj().errno_reset(operation);
  PJ_COORD r = Proj().trans(operation, direction, c);
  if (Proj().get_errno(operation) || !std::isfinite(r.xy.x) || !std::isfinite(r.xy.y)) return std::nullopt;
  x = r.xy.x, y = r.xy.y;
  if (out.unitToDegree) x /= out.unitToDegree, y /= out.unitToDegree;
  return workspace::Point{x + out.xShift, y + out.yShift};
}

// A point the projection itself put on the edge of its map (a meridian
// opposite the central one, on a world map) can lie a rounding beyond that
// edge, where PROJ refuses it on the way back. Such a point is taken at a
// point a few roundings from it, in any direction, that PROJ takes and that
// comes back onto it the other way; a point truly beyond the map's edge
// finds none and is refused.
std::optional<workspace::Point> OnTheEdge(PJ* operation, const ProjDefinition& from, const ProjDefinition& to,
                                          workspace::Point p, PJ_DIRECTION direction) {
  const PJ_DIRECTION back = direction == PJ_FWD ? PJ_INV : PJ_FWD;
  const double scale = std::max({std::fabs(p.x), std::fabs(p.y), 1.0});
  const int directions[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (double nudge = scale * 0x1p-50; nudge <= scale * 1e-11; nudge *= 8)
    for (const auto& d : directions) {
      const workspace::Point near{p.x + d[0] * nudge, p.y + d[1] * nudge};
      const auto r = TransformOnce(operation, from, to, near, direction);
      if (!r) continue;
      const auto again = TransformOnce(operation, from, to, *r, back);
      if (again && std::hypot(again->x - p.x, again->y - p.y) <= 1e-9 * scale + 4 * nudge) return r;
    }
  return std::nullopt;
}

}  // namespace

std::optional<workspace::Point> Projector::TryForward(workspace::Point p) const {
  if (auto r = TransformOnce(impl_->operation, impl_->from, impl_->to, p, PJ_FWD)) return r;
  return OnTheEdge(impl_->operation, impl_->from, impl_->to, p, PJ_FWD);
}

std::optional<workspace::Point> Projector::TryInverse(workspace::Point p) const {
  return TransformOnce(impl_->operation, impl_->from, impl_->to, p, PJ_INV);
}

workspace::Point Projector::Forward(workspace::Point p) const {
  auto r = TryForward(p);
  if (!r) throw GeometryError("The point " + PlainDecimal(p.x) + " " + PlainDecimal(p.y) + " cannot be projected");
  return *r;
}

}  // namespace platform::geometry
