// The carvable bake: square tiles whose voxel layers stay in a tile cache, so a tile can be rebuilt
// with obstacle boxes cut out of it while the game runs.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cstring>

#include "platform/nav/nav_bake.hpp"

namespace wm::nav_detail {
namespace {

// Layers are small and rebuilt rarely: storing them uncompressed is simplest and fastest.
struct CopyCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    return Copy(buffer, bufferSize, compressed, maxCompressedSize, compressedSize);
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    return Copy(compressed, compressedSize, buffer, maxBufferSize, bufferSize);
  }
  static dtStatus Copy(const unsigned char* from, int size, unsigned char* to, int capacity, int* written) {
    if (size > capacity) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(to, from, size);
    *written = size;
    return DT_SUCCESS;
  }
};

// Runs on every rebuilt tile: the cache leaves polygon flags at 0, which no query accepts.
struct FlagWalkablePolygons final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      if (areas[i] == DT_TILECACHE_WALKABLE_AREA) areas[i] = 0;
      flags[i] = kWalkableFlag;
    }
  }
};

struct LayerSetDelete {
  void operator()(rcHeightfieldLayerSet* set) const { rcFreeHeightfieldLayerSet(set); }
};

// Built layers waiting to be handed to the cache, which then owns them.
struct PendingLayers {
  std::vector<std::pair<unsigned char*, int>> layers;
  ~PendingLayers() {
    for (auto& layer : layers) dtFree(layer.first);
  }
};

int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Requests the cache may queue before a rebuild: each touches at most DT_MAX_TOUCHED_TILES tiles
// and one rebuild pass takes at most 64 tiles, more would be dropped silently.
constexpr int kMaxQueuedCarves = 64 / DT_MAX_TOUCHED_TILES;

}  // namespace

class TileCarver {
 public:
  ~TileCarver() { dtFreeTileCache(cache); }

  dtTileCacheAlloc alloc;
  CopyCompressor compressor;
  FlagWalkablePolygons process;
  dtTileCache* cache = nullptr;
  dtNavMesh* mesh = nullptr;  // owned by the baked mesh beside this carver
  int queued = 0;             // requests since the last rebuild
};

void TileCarverDelete::operator()(TileCarver* carver) const { delete carver; }

bool BakeTileCache(const NavGeometry& g, const NavMeshSettings& s, BakedMesh& out, std::string& error) {
  const NavVoxelSettings v = ToVoxelSettings(s);
  rcContext context(false);
  TileCarverPtr carver(new TileCarver);

  float bmin[3], bmax[3];
  int gridWidth = 0, gridHeight = 0;
  VoxelBounds(g, s.cellHeight, bmin, bmax);
  rcCalcGridSize(bmin, bmax, s.cellSize, &gridWidth, &gridHeight);
  const int tileCells = s.tileSizeCells;
  const int tilesX = (gridWidth + tileCells - 1) / tileCells;
  const int tilesZ = (gridHeight + tileCells - 1) / tileCells;
  const float tileSide = tileCells * s.cellSize;
  const float border = v.tileBorder * s.cellSize;
  const std::vector<unsigned char> areas = TriangleAreas(g, v.walkableSlopeAngle);

  PendingLayers pending;
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      VoxelBox box{};
      box.bmin[0] = bmin[0] + tx * tileSide - border;
      box.bmin[1] = bmin[1];
      box.bmin[2] = bmin[2] + tz * tileSide - border;
      box.bmax[0] = bmin[0] + (tx + 1) * tileSide + border;
      box.bmax[1] = bmax[1];
      box.bmax[2] = bmin[2] + (tz + 1) * tileSide + border;
      box.width = box.height = tileCells + 2 * v.tileBorder;

      CompactFieldPtr field = VoxeliseEroded(g, areas, box, s, v);
      if (!field) return error = "could not voxelise a tile (out of memory?)", false;
      std::unique_ptr<rcHeightfieldLayerSet, LayerSetDelete> set(rcAllocHeightfieldLayerSet());
      if (!set || !rcBuildHeightfieldLayers(&context, *field, v.tileBorder, v.walkableHeight, *set))
        return error = "could not split a tile into layers", false;

      for (int i = 0; i < set->nlayers; ++i) {
        const rcHeightfieldLayer& layer = set->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        rcVcopy(header.bmin, layer.bmin);
        rcVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&carver->compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size)))
          return error = "could not store a tile layer", false;
        pending.layers.emplace_back(data, size);
      }
    }
  }
  const int layerCount = static_cast<int>(pending.layers.size());
  if (layerCount == 0) return error = "no walkable surface in the geometry", false;

  // 32-bit polygon references: tile bits + polygon bits must leave 10 bits of salt.
  const int tileBits = BitsFor(layerCount);
  if (tileBits > 14) return error = "too many tiles for 32-bit references: raise the tile size", false;
  const int polyBits = std::min(22 - tileBits, 16);

  dtTileCacheParams cacheParams{};
  rcVcopy(cacheParams.orig, bmin);
  cacheParams.cs = s.cellSize;
  cacheParams.ch = s.cellHeight;
  cacheParams.width = tileCells;
  cacheParams.height = tileCells;
  cacheParams.walkableHeight = s.agentHeight;
  cacheParams.walkableRadius = s.agentRadius;
  // The cache truncates climb / cell height back to cells: nudge it so it yields exactly our count.
  cacheParams.walkableClimb = (v.walkableClimb + 0.01f) * s.cellHeight;
  cacheParams.maxSimplificationError = s.edgeMaxError;
  cacheParams.maxTiles = layerCount;
  cacheParams.maxObstacles = s.maxObstacles;
  carver->cache = dtAllocTileCache();
  if (!carver->cache ||
      dtStatusFailed(carver->cache->init(&cacheParams, &carver->alloc, &carver->compressor, &carver->process)))
    return error = "could not create the tile cache", false;

  dtNavMeshParams meshParams{};
  rcVcopy(meshParams.orig, bmin);
  meshParams.tileWidth = tileSide;
  meshParams.tileHeight = tileSide;
  meshParams.maxTiles = layerCount;
  meshParams.maxPolys = 1 << polyBits;
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&meshParams))) return error = "could not create the tiled mesh", false;

  for (auto& layer : pending.layers) {
    if (dtStatusFailed(carver->cache->addTile(layer.first, layer.second, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
      return error = "could not add a layer to the tile cache", false;
    layer.first = nullptr;  // the cache owns it now
  }
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx)
      if (dtStatusFailed(carver->cache->buildNavMeshTilesAt(tx, tz, mesh.get())))
        return error = "could not build a mesh tile", false;

  carver->mesh = mesh.get();
  out.mesh = std::move(mesh);
  out.carver = std::move(carver);
  out.tiles = layerCount;
  return true;
}

void ApplyCarves(TileCarver& carver) {
  if (carver.queued == 0) return;
  carver.queued = 0;
  // Each update call rebuilds one tile; a rebuild that fails leaves that tile as it was.
  bool upToDate = false;
  for (int guard = 0; !upToDate && guard < 4096; ++guard) carver.cache->update(0, carver.mesh, &upToDate);
}

std::uint32_t CarveBox(TileCarver& carver, Vec3 centre, Vec3 halfExtents, float yawRadians) {
  // The cache records at most DT_MAX_TOUCHED_TILES tiles per obstacle and would quietly skip the
  // rest; refuse such a box instead. The bounds are the cache's own for a turned box.
  const float reach = 1.41f * std::max(halfExtents.x, halfExtents.z);
  const float qmin[3] = {centre.x - reach, centre.y - halfExtents.y, centre.z - reach};
  const float qmax[3] = {centre.x + reach, centre.y + halfExtents.y, centre.z + reach};
  dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES + 1];
  int touchedCount = 0;
  carver.cache->queryTiles(qmin, qmax, touched, &touchedCount, DT_MAX_TOUCHED_TILES + 1);
  if (touchedCount > DT_MAX_TOUCHED_TILES) return 0;

  if (carver.queued >= kMaxQueuedCarves) ApplyCarves(carver);
  dtObstacleRef reference = 0;
  if (dtStatusFailed(carver.cache->addBoxObstacle(&centre.x, &halfExtents.x, yawRadians, &reference))) {
    // Slots of removed obstacles come free only once their tiles are rebuilt.
    ApplyCarves(carver);
    if (dtStatusFailed(carver.cache->addBoxObstacle(&centre.x, &halfExtents.x, yawRadians, &reference)))
      return 0;
  }
  ++carver.queued;
  return reference;
}

void Uncarve(TileCarver& carver, std::uint32_t reference) {
  if (carver.queued >= kMaxQueuedCarves) ApplyCarves(carver);
  if (dtStatusFailed(carver.cache->removeObstacle(reference))) {
    ApplyCarves(carver);
    carver.cache->removeObstacle(reference);
  }
  ++carver.queued;
}

}  // namespace wm::nav_detail
