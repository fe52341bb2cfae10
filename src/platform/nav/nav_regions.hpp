#pragma once
// Internal to platform/nav: which polygons of a mesh reach which, as labels of connected
// regions, so "is there a way from here to there" needs no search.
#include <cstdint>
#include <vector>

class dtNavMesh;
class dtQueryFilter;

namespace wm::nav_detail {

class NavRegions {
 public:
  // Labels every polygon the filter accepts by flooding along the mesh's links. Links join
  // neighbours both ways (the bakes make no one-way connections), so a flood finds exactly
  // the polygons a path search from any of them can reach.
  void Build(const dtNavMesh& mesh, const dtQueryFilter& filter);
  // The region of a polygon the filter accepts, or -1.
  int RegionOf(std::uint32_t polygon) const;
  // How many polygons the region holds.
  int Size(int region) const { return m_sizes[region]; }

 private:
  int Index(std::uint32_t polygon) const;

  const dtNavMesh* m_mesh = nullptr;
  std::vector<int> m_tileBase;  // first index of each tile's polygons
  std::vector<int> m_region;    // per polygon index; -1 when the filter refuses it
  std::vector<int> m_sizes;     // per region
  std::vector<std::uint32_t> m_stack;
};

}  // namespace wm::nav_detail
