// Fitting an affine, projective or similarity map to tic pairs and moving a
// coverage through it.

#include "platform/geometry/Transform.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <map>
#include <string>

#include "Layers.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::geometry {

using workspace::Point;

namespace {

// Solves the least-squares problem rows * x = rhs through its normal
// equations, by Gaussian elimination with partial pivoting. False when the
// system is singular.
bool LeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs, std::size_t n,
                  double* x) {
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) a[i][j] += rows[r][i] * rows[r][j];
      a[i][n] += rows[r][i] * rhs[r];
    }
  double largest = 0;
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(a[i][i]));
  if (largest == 0) return false;
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-12 * largest) return false;
    std::swap(a[col], a[pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == col) continue;
      double f = a[r][col] / a[col][col];
      for (std::size_t c = col; c <= n; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (std::size_t i = 0; i < n; ++i) x[i] = a[i][n] / a[i][i];
  return true;
}

// The centre of the points and their mean distance from it (1 when 0).
void Normalisation(const std::vector<Point>& points, Point& centre, double& scale) {
  centre = {0, 0};
  for (const Point& p : points) centre.x += p.x, centre.y += p.y;
  centre.x /= static_cast<double>(points.size());
  centre.y /= static_cast<double>(points.size());
  scale = 0;
  for (const Point& p : points) scale += std::hypot(p.x - centre.x, p.y - centre.y);
  scale /= static_cast<double>(points.size());
  if (!(scale > 0)) scale = 1;
}

const char* KindName(TransformKind kind) {
  switch (kind) {
    case TransformKind::Affine: return "an affine";
    case TransformKind::Projective: return "a projective";
    case TransformKind::Similarity: return "a similarity";
  }
  return "a";
}

// The tics of a coverage by IDTIC.
std::map<long, Point> Tics(const workspace::Coverage& cov) {
  std::map<long, Point> tics;
  if (!cov.HasTable("tic")) return tics;
  auto table = cov.ReadTable("tic");
  int id = table.FindItem("IDTIC"), x = table.FindItem("XTIC"), y = table.FindItem("YTIC");
  if (id < 0 || x < 0 || y < 0) return tics;
  for (std::size_t r = 0; r < table.Rows(); ++r) {
    auto i = table.Number(r, static_cast<std::size_t>(id));
    auto px = table.Number(r, static_cast<std::size_t>(x)), py = table.Number(r, static_cast<std::size_t>(y));
    if (i && px && py) tics[std::lround(*i)] = {*px, *py};
  }
  return tics;
}

}  // namespace

std::size_t MinimumTics(TransformKind kind) {
  switch (kind) {
    case TransformKind::Affine: return 3;
    case TransformKind::Projective: return 4;
    case TransformKind::Similarity: return 2;
  }
  return 3;
}

CoordinateTransform::CoordinateTransform(TransformKind kind, const std::vector<TicPair>& pairs) : kind_(kind) {
  const std::size_t need = MinimumTics(kind);
  if (pairs.size() < need)
    throw GeometryError("Transform needs at least " + std::to_string(need) +
                        " tics of the same IDTIC in both coverages; there are " + std::to_string(pairs.size()));
  std::vector<Point> from, to;
  for (const TicPair& p : pairs) from.push_back(p.from), to.push_back(p.to);
  Normalisation(from, fromCentre_, fromScale_);
  Normalisation(to, toCentre_, toScale_);
  std::vector<std::vector<double>> rows;
  std::vector<double> rhs;
  for (const TicPair& p : pairs) {
    double x = (p.from.x - fromCentre_.x) / fromScale_, y = (p.from.y - fromCentre_.y) / fromScale_;
    double u = (p.to.x - toCentre_.x) / toScale_, v = (p.to.y - toCentre_.y) / toScale_;
    switch (kind) {
      case TransformKind::Affine:  // u = c0 x + c1 y + c2, v = c3 x + c4 y + c5
        rows.push_back({x, y, 1, 0, 0, 0});
        rhs.push_back(u);
        rows.push_back({0, 0, 0, x, y, 1});
        rhs.push_back(v);
        break;
      case TransformKind::Similarity:  // u = c0 x - c1 y + c2, v = c1 x + c0 y + c3
        rows.push_back({x, -y, 1, 0});
        rhs.push_back(u);
        rows.push_back({y, x, 0, 1});
        rhs.push_back(v);
        break;
      case TransformKind::Projective:  // u = (c0 x + c1 y + c2) / (c6 x + c7 y + 1), v likewise with c3 .. c5
        rows.push_back({x, y, 1, 0, 0, 0, -x * u, -y * u});
        rhs.push_back(u);
        rows.push_back({0, 0, 0, x, y, 1, -x * v, -y * v});
        rhs.push_back(v);
        break;
    }
  }
  const std::size_t n = rows.front().size();
  if (!LeastSquares(rows, rhs, n, c_))
    throw GeometryError("The tics do not determine " + std::string(KindName(kind)) +
                        " transformation: they lie on one line or repeat a point");
}

Point CoordinateTransform::Apply(Point p) const {
  double x = (p.x - fromCentre_.x) / fromScale_, y = (p.y - fromCentre_.y) / fromScale_;
  double u = 0, v = 0;
  switch (kind_) {
    case TransformKind::Affine:
      u = c_[0] * x + c_[1] * y + c_[2];
      v = c_[3] * x + c_[4] * y + c_[5];
      break;
    case TransformKind::Similarity:
      u = c_[0] * x - c_[1] * y + c_[2];
      v = c_[1] * x + c_[0] * y + c_[3];
      break;
    case TransformKind::Projective: {
      double w = c_[6] * x + c_[7] * y + 1;
      if (w == 0) throw GeometryError("A point lies on the vanishing line of the projective transformation");
      u = (c_[0] * x + c_[1] * y + c_[2]) / w;
      v = (c_[3] * x + c_[4] * y + c_[5]) / w;
      break;
    }
  }
  return {u * toScale_ + toCentre_.x, v * toScale_ + toCentre_.y};
}

double CoordinateTransform::RmsError(const std::vector<TicPair>& pairs) const {
  if (pairs.empty()) return 0;
  double sum = 0;
  for (const TicPair& p : pairs) {
    Point q = Apply(p.from);
    sum += (q.x - p.to.x) * (q.x - p.to.x) + (q.y - p.to.y) * (q.y - p.to.y);
  }
  return std::sqrt(sum / static_cast<double>(pairs.size()));
}

TransformResult TransformCoverage(const fs::path& in, const fs::path& out, TransformKind kind) {
  workspace::Coverage source = detail::OpenCoverage(in);
  workspace::Coverage target = detail::OpenCoverage(out);
  std::vector<TicPair> pairs;
  try {
    auto to = Tics(target);
    for (const auto& [id, p] : Tics(source))
      if (auto it = to.find(id); it != to.end()) pairs.push_back({p, it->second});
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
  CoordinateTransform map(kind, pairs);
  TransformResult result{map.RmsError(pairs), pairs.size(), {}};

  // The input is copied beside the output (in a staging folder named as the
  // workspace's temporaries, so that a killed command's is removed as theirs
  // are), moved there, given the output's tics and projection, and then takes
  // the output's place in one step.
  const std::string outName = out.filename().string();
  workspace::WriteDoor door = detail::Guard([&] { return workspace::WriteDoor::NewDataset(out, workspace::DatasetKind::Coverage, outName, true); });
  const fs::path& staging = door.Folder();
  try {
    workspace::CopyDatasetFiles(in, door, source.Name());
    result.stale =
        detail::MapCoverageFeatures(door, in, source.Name(), outName, [&](Point p) { return map.Apply(p); }, false);
    // The input's tics and projection give way to the output's, whatever the
    // case of either's file names.
    for (const char* file : {"tic.tdf", "prj.tdf"}) {
      if (auto own = workspace::FindChild(staging, file)) workspace::DeleteDatasetFile(door, *own);
      if (auto kept = workspace::FindChild(out, file)) workspace::CopyFileAtomically(door, *kept, staging / file);
    }
    door.Publish();
  } catch (const fs::filesystem_error& e) {
    throw GeometryError("Cannot write " + outName + ": " + e.code().message());
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
  return result;
}

}  // namespace platform::geometry
