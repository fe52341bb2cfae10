/*
 * Floods the mesh's polygon links into numbered regions and answers later lookups from flat
 * arrays. Build gives each tile a run of consecutive indices, then labels and counts the accepted
 * polygons; RegionOf goes through Index to find a polygon's label. The mesh is kept by pointer and
 * must outlive the lookups, and labels stay as they were at the last Build.
 */
#include "platform/nav/nav_regions.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace wm::nav_detail {

namespace {

// dtQueryFilter::passFilter, which the library keeps inline in its own sources.
bool Passes(const dtQueryFilter& filter, const dtPoly& poly) {
  return (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
}

}  // namespace

int NavRegions::Index(std::uint32_t polygon) const {
  unsigned salt = 0, tile = 0, poly = 0;
  m_mesh->decodePolyId(polygon, salt, tile, poly);
  // With bases 0, 3, 3, 8, tile 1 is empty, polygon 4 of tile 2 gets index 7, and polygon 5 gets
  // -1.
  if (tile >= m_tileBase.size() - 1 || int(poly) >= m_tileBase[tile + 1] - m_tileBase[tile]) return -1;
  return m_tileBase[tile] + int(poly);
}

int NavRegions::RegionOf(std::uint32_t polygon) const {
  // Index ignores the salt, so a reference to a tile since replaced has to be turned away here.
  if (!m_mesh || !m_mesh->isValidPolyRef(polygon)) return -1;
  const int index = Index(polygon);
  return index < 0 ? -1 : m_region[index];
}

void NavRegions::Build(const dtNavMesh& mesh, const dtQueryFilter& filter) {
  m_mesh = &mesh;
  m_tileBase.assign(1, 0);
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // Empty tile slots add zero, which keeps tile numbers usable as positions in the table.
    m_tileBase.push_back(m_tileBase.back() + (tile && tile->header ? tile->header->polyCount : 0));
  }
  m_region.assign(m_tileBase.back(), -1);
  m_sizes.clear();
  std::vector<bool> seen(m_region.size(), false);
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const int first = m_tileBase[t] + p;
      if (seen[first]) continue;
      seen[first] = true;
      if (!Passes(filter, tile->polys[p])) continue;
      const int region = int(m_sizes.size());
      m_sizes.push_back(0);
      m_region[first] = region;
      m_stack.assign(1, base | dtPolyRef(p));
      while (!m_stack.empty()) {
        const dtPolyRef ref = m_stack.back();
        m_stack.pop_back();
        ++m_sizes[region];
        const dtMeshTile* at = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &at, &poly);
        for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
          const dtPolyRef next = at->links[k].ref;
          if (!next) continue;
          const int index = Index(next);
          if (index < 0 || seen[index]) continue;
          const dtMeshTile* nextTile = nullptr;
          const dtPoly* nextPoly = nullptr;
          mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
          if (!Passes(filter, *nextPoly)) continue;  // refused: tried again from elsewhere
          // Marked when pushed, not when popped, so a polygon reached from two neighbours is
          // stacked and counted once.
          seen[index] = true;
          m_region[index] = region;
          m_stack.push_back(next);
        }
      }
    }
  }
}

}  // namespace wm::nav_detail
