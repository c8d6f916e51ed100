// Building, saving and querying the navigation mesh.
//
// The build is Recast's single-tile pipeline: voxelise the triangles, drop spans an agent cannot
// stand in, shrink the walkable area by the agent radius, split it into regions (watershed) and
// trace them into convex polygons of up to six sides, then let Detour pack the tile.
//
// Volumes: after erosion each volume's spans get an area id of their own (1 + its index; plain floor
// is Recast's 63). Regions never cross area ids, so every polygon lies wholly inside one volume or
// wholly outside all of them. Once the polygons are known the ids have done their job: every polygon
// becomes area 1 with the walkable flag, and we keep each volume's polygon indices. Blocking a volume
// sets the blocked flag on those polygons; every filter excludes it.
//
// The saved form is a small header, a checksum over the rest, the volumes and Detour's tile bytes.
// Detour trusts tile bytes completely (counts become pointers), so Load checks the checksum and then
// every count and index in the tile before Detour sees it.
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshRaw.h"

namespace engine {
namespace {

// Build and Load OR a polygon index into Detour's reference base and keep the result as
// std::uint32_t. A Detour built with 64-bit references would lose its upper bits there.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "volume polygon lists store 32-bit references");
// Build copies the whole vertex array with a single memcpy, which needs vec3 to hold three floats
// and no padding.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are copied to Recast as packed floats");

constexpr int MAX_QUERY_NODES = NavMeshRaw::QUERY_NODES;
// Detour's polygons hold up to DT_VERTS_PER_POLYGON vertices, which is also 6, and its packer
// refuses a larger figure.
constexpr int VERTS_PER_POLY = 6;
// Recast's grid for one tile; beyond this a level needs tiles (or coarser cells).
constexpr long long MAX_GRID_CELLS = 4096LL * 4096LL;
// Recast keeps polygon vertices as 16-bit cell counts and span tops in 13 bits.
constexpr double MAX_GRID_SIDE = 65535.0;
// With cells 0.2 m high this allows about 1638 m between the lowest and highest point.
constexpr double MAX_GRID_TALL = 8191.0;
// The finest cell the builder takes; a built tile is at least this wide.
constexpr float MIN_TILE_SIDE = 0.1f;
// In metres. CheckInput accepts cells of up to 1 m in both directions, so this covers one cell of
// the coarsest grid.
constexpr float TILE_SLACK = 1.0f;

// The free function is a template argument, so the deleter holds no state. With it each early
// return in Build releases whatever Recast objects exist by then.
template <typename T, void (*Free)(T*)> struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSetPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailMeshPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A solo mesh has one tile; the const overload is Detour's public one.
const dtMeshTile* SoleTile(const dtNavMesh& mesh) {
    // Detour's single-tile init makes room for exactly one tile, so it sits at index 0. The result
    // is only useful once Adopt has succeeded.
    return mesh.getTile(0);
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Inside the world the mesh may cover: squared distances stay far from overflowing a float.
bool InWorld(float x) {
    // NaN fails both comparisons and infinity fails one, so this also refuses numbers that are not
    // finite. SamplePosition and CalculatePath rely on that, as they make no separate check.
    return x >= -NavMesh::MAX_COORDINATE && x <= NavMesh::MAX_COORDINATE;
}

bool InWorld(glm::vec3 v) {
    return InWorld(v.x) && InWorld(v.y) && InWorld(v.z);
}

// Returns an empty string for usable input and otherwise the text Build hands back as its error.
// Build calls it first because later steps index vertices without checks and divide by the cell
// sizes.
std::string CheckInput(const NavInputGeometry& g, const NavBuildSettings& s) {
    if (g.vertices.empty() || g.triangles.empty()) {
        return "the geometry has no triangles";
    }
    const int vertexCount = static_cast<int>(g.vertices.size());
    for (const glm::vec3& v : g.vertices) {
        // Tested before the world limit only so that the message is the right one: InWorld would
        // refuse NaN as well.
        if (!Finite(v)) {
            return "a vertex is not a finite number";
        }
        if (!InWorld(v)) {
            return "a vertex lies further than " + std::to_string(int(NavMesh::MAX_COORDINATE)) + " m from the origin";
        }
    }
    for (std::size_t i = 0; i < g.triangles.size(); ++i) {
        for (int index : g.triangles[i]) {
            // WoundInside and Recast both use these indices unchecked, so negative ones have to be
            // caught here too.
            if (index < 0 || index >= vertexCount) {
                return "triangle " + std::to_string(i) + " refers to vertex " + std::to_string(index) + " of " +
                       std::to_string(vertexCount);
            }
        }
    }
    // Written as "not inside the range" rather than "outside it", because NaN fails every
    // comparison and is refused this way. The agent checks below use the same form.
    if (!(s.cellSize >= 0.1f && s.cellSize <= 1.0f) || !(s.cellHeight >= 0.05f && s.cellHeight <= 1.0f)) {
        return "cell size must lie in [0.1, 1] and cell height in [0.05, 1]";
    }
    constexpr float MOST = NavBuildSettings::MAX_AGENT_SIZE;
    // With the finest cells 12 m is 240 cells of height (12 / 0.05) and 120 cells of radius (12 /
    // 0.1). Erosion compares against twice the radius in 8 bits, and 2 * 120 = 240 still fits.
    if (!(s.agentRadius >= 0.0f && s.agentRadius <= MOST) || !(s.agentHeight > 0.0f && s.agentHeight <= MOST) ||
        !(s.agentClimb >= 0.0f && s.agentClimb <= MOST) || !(s.agentSlope > 0.0f && s.agentSlope < 90.0f)) {
        return "the agent needs a radius in [0, 12] m, a height in (0, 12] m, a climb in [0, 12] m and a slope in "
               "(0, 90) degrees";
    }
    // Volume i is marked with area id i + 1 and plain floor carries Recast's 63, so the limit has
    // to keep the highest volume id under 63.
    if (g.volumes.size() > static_cast<std::size_t>(NavMesh::MAX_VOLUMES)) {
        return std::to_string(g.volumes.size()) + " volumes given; at most " + std::to_string(NavMesh::MAX_VOLUMES);
    }
    for (const NavVolume& v : g.volumes) {
        // A zero half-extent would give a footprint without area or a height range without
        // thickness, so it is refused along with negative ones.
        if (!Finite(v.center) || !Finite(v.halfExtents) || !std::isfinite(v.yawDegrees) || v.halfExtents.x <= 0 ||
            v.halfExtents.y <= 0 || v.halfExtents.z <= 0) {
            return "a volume needs a finite centre and positive half-extents";
        }
        if (!InWorld(v.center) || !InWorld(v.halfExtents) || std::abs(v.yawDegrees) > 360.0f) {
            return "a volume lies outside the world or turns more than a full turn";
        }
    }
    return {};
}

// True when the input is wound clockwise seen from outside: the volume it encloses, measured from
// a point below everything so that open floors count too, comes out negative.
bool WoundInside(const NavInputGeometry& g) {
    // Needs at least one vertex and valid indices, which CheckInput has established.
    glm::vec3 low = g.vertices.front();
    for (const glm::vec3& v : g.vertices) {
        low = glm::min(low, v);
    }
    // Without this step a flat floor would lie in the same plane as the reference point and
    // enclose nothing, leaving its winding undecided. For a floor at y = 0 the point is at y = -1,
    // and upward-facing triangles add a positive volume.
    low.y -= 1.0f;
    double volume = 0.0;
    for (const auto& t : g.triangles) {
        const glm::dvec3 a = glm::dvec3(g.vertices[t[0]] - low);
        const glm::dvec3 b = glm::dvec3(g.vertices[t[1]] - low);
        const glm::dvec3 c = glm::dvec3(g.vertices[t[2]] - low);
        // Each term is six times the signed volume of the tetrahedron between the reference point
        // and the triangle. Only the sign of the sum is used, so the factor stays in. Doubles
        // limit the rounding error when large terms cancel.
        volume += glm::dot(a, glm::cross(b, c));
    }
    // A sum of exactly zero counts as wound outward, so such input is left as it is.
    return volume < 0.0;
}

// Hands Recast the turned rectangle as a convex outline seen from above, plus a height range.
// Recast changes only spans that are still walkable, so a volume never makes new floor. Where two
// volumes overlap, the one marked later keeps the shared spans.
void MarkVolume(const NavVolume& v, unsigned char area, rcContext& ctx, rcCompactHeightfield& chf) {
    const glm::quat turn = glm::angleAxis(glm::radians(v.yawDegrees), glm::vec3(0, 1, 0));
    // The corners go round the rectangle in order. Swapping two of them would make a crossed
    // outline, which is not convex.
    const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float corners[12];
    for (int i = 0; i < 4; ++i) {
        // The height offset is 0 because the turn is about +y and Recast takes the vertical range
        // separately, in the last call.
        const glm::vec3 p = v.center + turn * glm::vec3(signs[i].x * v.halfExtents.x, 0, signs[i].y * v.halfExtents.z);
        corners[i * 3 + 0] = p.x;
        corners[i * 3 + 1] = p.y;
        corners[i * 3 + 2] = p.z;
    }
    rcMarkConvexPolyArea(&ctx, corners, 4, v.center.y - v.halfExtents.y, v.center.y + v.halfExtents.y, area, chf);
}

// ---- saved form ----

constexpr char FILE_MAGIC[4] = {'F', 'C', 'N', 'M'};
// Load accepts exactly this number. The body holds NavBuildSettings as raw bytes, so a change to
// that struct changes the format as much as a change in Save does.
constexpr std::uint32_t FILE_VERSION = 1;
// Load finds the body at this offset, so it must match what Save puts in front of it: 16 bytes.
constexpr std::size_t FILE_HEADER = 4 + 4 + 8; // magic, version, checksum

// The multiplication wraps modulo 2^64, which is part of the hash. Save and Load must both run it
// over everything after the header and nothing else.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 14695981039346656037ULL; // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 1099511628211ULL;
    }
    return h;
}

// Appends values as their raw bytes in the machine's own byte order, without padding between them.
// It therefore suits only trivially copyable types, and Reader has to take the same types in the
// same order.
class Writer {
public:
    template <typename T> void Put(const T& value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const std::uint8_t* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<std::uint8_t> bytes;
};

// Walks over bytes it does not own, so the source must outlive it and any pointer from Take. _at
// never passes _size, and a read that does not fit returns failure without moving it.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    template <typename T> bool Get(T& value) {
        // Compares with what is left instead of adding to _at, since a huge size could make the
        // sum wrap. The subtraction cannot wrap because _at <= _size.
        if (_size - _at < sizeof(T)) {
            return false;
        }
        // Values in the file are not aligned: after a volume's one-byte blocked flag, its 32-bit
        // count starts at any address. Copying avoids a misaligned read.
        std::memcpy(&value, _data + _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }
    const std::uint8_t* Take(std::size_t n) {
        if (_size - _at < n) {
            return nullptr;
        }
        const std::uint8_t* p = _data + _at;
        _at += n;
        return p;
    }
    // Load uses this to refuse files with bytes left over after the tile.
    bool AtEnd() const { return _at == _size; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// Checks what Detour's addTile takes on trust: section sizes against the byte count, and every
// index that becomes a pointer offset. `data` is 4-byte aligned.
std::string CheckTile(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) {
        return "the tile is shorter than its header";
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "the tile is not a Detour tile of this version";
    }
    // 2^24 entries keep each section's byte size within an int, the type Detour computes it in.
    // For example, 2^24 polygons of 32 bytes make 2^29 bytes.
    constexpr int LIMIT = 1 << 24;
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount};
    for (int c : counts) {
        if (c < 0 || c > LIMIT) {
            return "the tile has an impossible count";
        }
    }
    // Detail meshes are looked up by polygon index, so there must be one for each polygon. Detour
    // writes the end of its free list into the last link, which needs at least one. Build creates
    // no off-mesh connections, so none are accepted.
    if (h.polyCount < 1 || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount ||
        h.maxLinkCount < 1) {
        return "the tile's polygon counts do not fit together";
    }
    // Queries find tiles by dividing by the tile's width and quantise positions to 16 bits.
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(h.bmin[axis]) || !std::isfinite(h.bmax[axis]) || !InWorld(h.bmin[axis]) ||
            !InWorld(h.bmax[axis]) || !(h.bmin[axis] <= h.bmax[axis])) {
            return "the tile bounds are not finite, in the world and in order";
        }
    }
    // Only x and z matter here, because Detour's tile grid is horizontal. A width of zero would
    // become a division by zero when a query looks up its tile.
    if (!(h.bmax[0] - h.bmin[0] >= MIN_TILE_SIDE) || !(h.bmax[2] - h.bmin[2] >= MIN_TILE_SIDE)) {
        return "the tile is narrower than a cell";
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Detour multiplies offsets from bmin by this factor and stores them as 16-bit numbers.
        // With the factor 1 / cellSize, a 300 m tile at 0.3 m cells reaches about 1000. The
        // negated comparisons refuse NaN as well.
        if (!(h.bvQuantFactor > 0.0f) || !(double(h.bvQuantFactor) * (double(h.bmax[axis]) - h.bmin[axis]) < 65535.0)) {
            return "the tile's bounding-volume scale does not fit its bounds";
        }
    }
    // Detour pads each section to a multiple of four bytes, so 5 becomes 8. The sizes must be
    // rounded the same way for the section starts to agree.
    auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::size_t headerSize = align(sizeof(dtMeshHeader));
    const std::size_t vertsSize = align(sizeof(float) * 3 * std::size_t(h.vertCount));
    const std::size_t polysSize = align(sizeof(dtPoly) * std::size_t(h.polyCount));
    const std::size_t linksSize = align(sizeof(dtLink) * std::size_t(h.maxLinkCount));
    const std::size_t detailMeshesSize = align(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
    const std::size_t detailVertsSize = align(sizeof(float) * 3 * std::size_t(h.detailVertCount));
    const std::size_t detailTrisSize = align(4 * std::size_t(h.detailTriCount));
    const std::size_t bvSize = align(sizeof(dtBVNode) * std::size_t(h.bvNodeCount));
    // Equality is required, not just enough room. Once it holds, each count from the header is
    // known to stay inside its own section and the pointers below can be formed.
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + bvSize !=
        size) {
        return "the tile's size does not match its counts";
    }
    // The sections follow each other in Detour's fixed order: vertices, polygons, links, detail
    // meshes, detail vertices, detail triangles, tree nodes.
    const std::uint8_t* at = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += vertsSize;
    const auto* polys = reinterpret_cast<const dtPoly*>(at);
    // The links are stepped over unread, because Detour rebuilds them when it adds the tile.
    at += polysSize + linksSize;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(at);
    at += detailMeshesSize;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += detailVertsSize;
    const auto* detailTris = at;
    at += detailTrisSize;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(at);

    // Within a cell of the bounds: Detour's own packing leaves vertices a rounding step outside.
    auto inTile = [&](const float* v) {
        for (int axis = 0; axis < 3; ++axis) {
            // The negated form makes a NaN coordinate fail, so this one test covers both halves of
            // the messages below.
            if (!(v[axis] >= h.bmin[axis] - TILE_SLACK && v[axis] <= h.bmax[axis] + TILE_SLACK)) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < h.vertCount; ++i) {
        if (!inTile(verts + 3 * i)) {
            return "a tile vertex is not finite or lies outside the tile";
        }
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        if (!inTile(detailVerts + 3 * i)) {
            return "a tile detail vertex is not finite or lies outside the tile";
        }
    }
    // Counts the edges shared by two polygons as seen from each side, because Detour stores one
    // link per side.
    long long linksNeeded = 0;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) {
            return "a tile polygon is malformed";
        }
        for (int j = 0; j < p.vertCount; ++j) {
            const bool external = (p.neis[j] & DT_EXT_LINK) != 0;
            // A neighbour entry is one-based: 0 means no neighbour and n means polygon n - 1, so n
            // may equal polyCount. With DT_EXT_LINK set, the entry names a side of the tile
            // instead, so the range test does not apply.
            if (p.verts[j] >= h.vertCount || (!external && p.neis[j] > h.polyCount)) {
                return "a tile polygon refers past the tile";
            }
            linksNeeded += (!external && p.neis[j] != 0) ? 1 : 0;
        }
        const dtPolyDetail& d = details[i];
        // The bases are 32-bit values from the data. Widening them to size_t before adding keeps a
        // huge base from wrapping round to a small sum.
        if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount)) {
            return "a tile detail mesh refers past the tile";
        }
        // Finding the closest point on a polygon walks its detail triangles' boundary edges and
        // assumes it meets at least one.
        if (d.triCount < 1) {
            return "a tile polygon has no detail triangles";
        }
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const std::uint8_t* tri = detailTris + 4 * (std::size_t(d.triBase) + t);
            for (int k = 0; k < 3; ++k) {
                // Indices below the polygon's vertex count mean its own corners and the rest mean
                // its detail vertices. With 4 corners and 2 detail vertices, 0 to 5 are valid.
                if (tri[k] >= p.vertCount + d.vertCount) {
                    return "a tile detail triangle refers past its polygon";
                }
                // The fourth byte of a detail triangle packs two flag bits for each of its three
                // edges.
                boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!boundary) {
            return "a tile polygon's detail triangles have no boundary edge";
        }
    }
    // When Detour runs out of links it leaves the connection out without an error, and paths would
    // then miss ways that exist.
    if (linksNeeded > h.maxLinkCount) {
        return "the tile has fewer links than its polygons need";
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A value from 0 up is a leaf's polygon index. A negative one says how many nodes to skip
        // when the box does not overlap, and the walk must not jump beyond the end. In a tree of 7
        // nodes, node 2 may skip at most 5.
        const int n = nodes[i].i;
        if (n >= h.polyCount || (n < 0 && n < -(h.bvNodeCount - i))) {
            return "a tile bounding-volume node refers past the tree";
        }
    }
    return {};
}

} // namespace

// One filter serves all queries of this mesh, and even the const ones write their area mask into
// it before searching. Two threads must therefore not query the same mesh at once.
NavMesh::NavMesh() : _filter(std::make_unique<dtQueryFilter>()) {}

// The query holds a pointer to the mesh and so goes first. Freeing the mesh also frees the tile
// bytes it owns. This is the cleanup after an Adopt that fails midway, too.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_navMesh);
}

// Returns null with `error` filled in, or a mesh with `error` empty. An earlier message in `error`
// is overwritten in either case.
std::unique_ptr<NavMesh> NavMesh::Build(const NavInputGeometry& g, const NavBuildSettings& s, std::string& error) {
    error = CheckInput(g, s);
    if (!error.empty()) {
        return nullptr;
    }
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.triangles.size());
    std::vector<float> verts(static_cast<std::size_t>(nv) * 3);
    std::memcpy(verts.data(), g.vertices.data(), verts.size() * sizeof(float));
    std::vector<int> tris(static_cast<std::size_t>(nt) * 3);
    // Recast judges walkability by the direction of a triangle's normal, so inward winding would
    // turn floors into ceilings. Swapping the last two corners reverses a triangle: (0, 1, 2)
    // becomes (0, 2, 1).
    const bool flip = WoundInside(g);
    for (int i = 0; i < nt; ++i) {
        const auto& t = g.triangles[static_cast<std::size_t>(i)];
        tris[i * 3 + 0] = t[0];
        tris[i * 3 + 1] = flip ? t[2] : t[1];
        tris[i * 3 + 2] = flip ? t[1] : t[2];
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Each value is rounded against the agent, so the mesh never promises more than it can do.
    // With the default settings, 2.0 m of height is 10 cells, 0.9 m of climb is 4 cells (0.8 m)
    // and 0.5 m of radius is 2 cells (0.6 m).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are in cells, so their size on the ground follows cellSize. At 0.3 m, isolated
    // patches under 64 cells (5.76 m²) are dropped, and regions under 400 cells (36 m²) are merged
    // into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    // Unlike the fields above, the two detail values are in metres, hence the multiplication by
    // the cell sizes.
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Recast stores a floor at the top of the cell it falls in. With the grid's base a cell under
    // the geometry on a whole multiple of the cell height (a hair above, against rounding up),
    // floors at such heights are stored where they are instead of up to a cell above.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / cfg.ch) - 1.0f + 0.001f) * cfg.ch;
    // Counted in double first: Recast's own count is a float-to-int conversion.
    const double width = (double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 0.5;
    // The added half matches the rounding in Recast's own count, so the limits below test the grid
    // it will really create.
    const double depth = (double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 0.5;
    const double tall = (double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch;
    // At 0.3 m cells the cell limit corresponds to a square level about 1229 m on a side.
    if (width > MAX_GRID_SIDE || depth > MAX_GRID_SIDE || width * depth > double(MAX_GRID_CELLS) ||
        tall > MAX_GRID_TALL) {
        error = "the level is too large for one navigation tile at cell size " + std::to_string(cfg.cs);
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Sizes are rounded to the nearest cell, so anything under half a cell wide ends up as zero:
    // 0.1 m at 0.3 m cells gives 0.83, cut to 0.
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the geometry is less than a cell wide, so nothing can stand on it";
        return nullptr;
    }

    rcContext ctx(false);
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    // Recast's marking call only sets triangles that are flat enough and leaves the others
    // untouched, so all have to start as not walkable.
    std::vector<unsigned char> triAreas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, triAreas.data());
    // Steep triangles are rasterised too. They are not floor, but they still block headroom and
    // movement.
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), triAreas.data(), nt, *solid, cfg.walkableClimb)) {
        error = "Recast could not rasterise the triangles";
        return nullptr;
    }
    // The order matters. The first filter makes low obstacles walkable that an agent can step
    // onto, and the next two then take away ledges and places without headroom, including any the
    // first has just added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "out of memory for the compact height field";
        return nullptr;
    }
    // The compact field holds all that later steps need, so the larger one is released early to
    // keep peak memory down.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "Recast could not erode the walkable area";
        return nullptr;
    }
    for (std::size_t i = 0; i < g.volumes.size(); ++i) {
        // Ids start at 1 because 0 is Recast's id for unwalkable spans. Marking has to come before
        // the regions are built, since they are what follows the area borders.
        MarkVolume(g.volumes[i], static_cast<unsigned char>(i + 1), ctx, *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "Recast could not build regions";
        return nullptr;
    }
    ContourSetPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "Recast could not trace contours";
        return nullptr;
    }
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        error = "Recast could not build polygons";
        return nullptr;
    }
    DetailMeshPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "Recast could not build the detail mesh";
        return nullptr;
    }
    // The detail mesh took its heights from the compact field, so this cannot be released any
    // earlier.
    chf.reset();
    contours.reset();
    // Detour would refuse an empty mesh as well, but only with a general failure. This names the
    // usual cause.
    if (pmesh->npolys == 0) {
        error = "the geometry has no walkable surface for this agent";
        return nullptr;
    }
    // Detour refers to vertices by 16-bit numbers and refuses a tile with this many.
    if (pmesh->nverts >= 0xffff) {
        error = "the level has too many polygon vertices for one navigation tile";
        return nullptr;
    }

    std::vector<std::vector<std::uint32_t>> volumePolys(g.volumes.size());
    for (int i = 0; i < pmesh->npolys; ++i) {
        const unsigned char area = pmesh->areas[i];
        // Plain floor has id 63, above any volume id, and so falls through. Detour keeps Recast's
        // polygon order, so index i stays valid after packing.
        if (area >= 1 && static_cast<std::size_t>(area) <= g.volumes.size()) {
            volumePolys[area - 1u].push_back(static_cast<std::uint32_t>(i));
        }
        // The volume id has been read above and is lost from here on, so volumePolys is its only
        // record. The flag must be set as well, since Detour's filter passes no polygon whose
        // flags are 0.
        pmesh->areas[i] = WALKABLE_AREA;
        pmesh->flags[i] = WALKABLE_FLAG;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's sizes in metres, so these come from the settings and not from the
    // cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // The polygon mesh stores vertices as cell counts from its own bounds, including the lowered
    // base, so these bounds and not the raw geometry's turn them back into positions.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        error = "Detour could not pack the navigation tile";
        return nullptr;
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = s;
    if (!mesh->Adopt(tileData, tileSize, error)) {
        return nullptr;
    }
    // The base holds the tile's part of a reference and exists only once Detour has added the
    // tile. OR-ing in a polygon index completes the reference.
    const dtPolyRef base = mesh->_navMesh->getPolyRefBase(SoleTile(*mesh->_navMesh));
    for (std::size_t v = 0; v < volumePolys.size(); ++v) {
        for (std::uint32_t& index : volumePolys[v]) {
            index |= base;
        }
        // An empty volume keeps its place in the list, so volume numbers continue to match the
        // order in the input.
        if (volumePolys[v].empty()) {
            Log::Warning("Navigation volume " + std::to_string(v) + " covers no walkable floor");
        }
    }
    mesh->_volumePolys = std::move(volumePolys);
    mesh->_volumeBlocked.assign(mesh->_volumePolys.size(), false);
    return mesh;
}

// Takes over tileData whatever the outcome, so callers must not free it afterwards. It has to come
// from dtAlloc, because Detour releases it with dtFree.
bool NavMesh::Adopt(std::uint8_t* tileData, int tileSize, std::string& error) {
    _navMesh = dtAllocNavMesh();
    _query = dtAllocNavMeshQuery();
    if (!_navMesh || !_query) {
        dtFree(tileData);
        error = "out of memory for the navigation mesh";
        return false;
    }
    if (dtStatusFailed(_navMesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData); // not taken: init refuses before adding the tile
        error = "Detour refused the navigation tile";
        return false;
    }
    // From here the mesh owns the tile bytes. A failure must not free them again, as the
    // destructor does that.
    if (dtStatusFailed(_query->init(_navMesh, MAX_QUERY_NODES))) {
        error = "out of memory for the navigation query";
        return false;
    }
    Summarise();
    return true;
}

// Counts from scratch, so it can run again whenever polygons are dropped. Blocked polygons still
// count, because blocking leaves the walkable flag set. The area is measured along slopes, not on
// the ground plan.
void NavMesh::Summarise() {
    const dtMeshTile* tile = SoleTile(*_navMesh);
    _polygonCount = 0;
    double area = 0.0;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& p = tile->polys[i];
        if (p.flags == 0) {
            continue; // dropped as unreachable
        }
        ++_polygonCount;
        auto vertex = [&](int k) { return glm::make_vec3(&tile->verts[p.verts[k] * 3]); };
        const glm::vec3 a = vertex(0);
        for (int k = 2; k < p.vertCount; ++k) {
            // Splits the convex polygon into a fan around its first corner: four corners give the
            // triangles (0, 1, 2) and (0, 2, 3).
            area += 0.5 * glm::length(glm::cross(vertex(k - 1) - a, vertex(k) - a));
        }
    }
    _walkableArea = static_cast<float>(area);
}

// Floods outward from the polygons nearest the seeds along Detour's links and clears the flags of
// those it never reaches. Seeds with no floor nearby are skipped, and if that is true of all of
// them the whole mesh is dropped. Returns how many polygons this call dropped.
int NavMesh::KeepReachableFrom(const std::vector<glm::vec3>& seeds) {
    const dtMeshTile* tile = SoleTile(*_navMesh);
    const dtPolyRef base = _navMesh->getPolyRefBase(tile);
    const int count = tile->header->polyCount;
    std::vector<char> reached(static_cast<std::size_t>(count), 0);
    std::vector<int> open;
    NavMeshRaw::SetAreaMask(*_filter, -1);
    for (const glm::vec3& seed : seeds) {
        const NavMeshRaw::Nearest nearest = NavMeshRaw::FindNearest(*this, seed, glm::vec3(SEARCH_EXTENT), *_filter);
        if (nearest.ref != 0) {
            const int index = static_cast<int>(_navMesh->decodePolyIdPoly(nearest.ref));
            // Marking a polygon when it is queued, not when it is handled, puts it in the list
            // once at most, even when seeds share it.
            if (!reached[static_cast<std::size_t>(index)]) {
                reached[static_cast<std::size_t>(index)] = 1;
                open.push_back(index);
            }
        }
    }
    // Closed doors still connect: reachability is about the level's shape, not its state.
    while (!open.empty()) {
        const dtPoly& poly = tile->polys[open.back()];
        open.pop_back();
        for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtPolyRef neighbour = tile->links[l].ref;
            if (neighbour == 0) {
                continue;
            }
            const auto index = static_cast<std::size_t>(_navMesh->decodePolyIdPoly(neighbour));
            if (!reached[index]) {
                reached[index] = 1;
                open.push_back(static_cast<int>(index));
            }
        }
    }
    int dropped = 0;
    for (int i = 0; i < count; ++i) {
        // Polygons dropped by an earlier call already have no flags and are not counted again.
        if (!reached[static_cast<std::size_t>(i)] && tile->polys[i].flags != 0) {
            _navMesh->setPolyFlags(base | static_cast<dtPolyRef>(i), 0);
            ++dropped;
        }
    }
    Summarise();
    return dropped;
}

void NavMesh::SetVolumeBlocked(int index, bool blocked) {
    // The index must be in range. The assert checks this only in builds that keep asserts.
    assert(index >= 0 && index < volumeCount() && "NavMesh::SetVolumeBlocked: no such volume");
    const auto i = static_cast<std::size_t>(index);
    // Leaving early keeps _blockedVersion unchanged when nothing changes.
    if (_volumeBlocked[i] == blocked) {
        return;
    }
    _volumeBlocked[i] = blocked;
    for (std::uint32_t ref : _volumePolys[i]) {
        unsigned short flags = 0;
        _navMesh->getPolyFlags(ref, &flags);
        // Only the blocked bit changes, so the walkable flag survives and unblocking restores the
        // polygon.
        _navMesh->setPolyFlags(ref, blocked ? (flags | BLOCKED_FLAG) : (flags & ~BLOCKED_FLAG));
    }
    // Goes up once per real change, so a remembered value shows whether any volume has changed
    // state since.
    ++_blockedVersion;
}

bool NavMesh::IsVolumeBlocked(int index) const {
    assert(index >= 0 && index < volumeCount() && "NavMesh::IsVolumeBlocked: no such volume");
    return _volumeBlocked[static_cast<std::size_t>(index)];
}

int NavMesh::VolumePolygonCount(int index) const {
    assert(index >= 0 && index < volumeCount() && "NavMesh::VolumePolygonCount: no such volume");
    return static_cast<int>(_volumePolys[static_cast<std::size_t>(index)].size());
}

NavMesh::NavSample NavMesh::SamplePosition(glm::vec3 point, float maxDistance, int areaMask) const {
    // This is also the answer on failure: no hit, the point as given and an infinite distance.
    NavSample sample{false, point, std::numeric_limits<float>::infinity()};
    // The negated comparison refuses a NaN distance as well as a negative one. Zero is allowed and
    // finds only a point lying on the mesh.
    if (!(maxDistance >= 0.0f) || !InWorld(point)) {
        return sample;
    }
    // A box wider than the world finds nothing more, and Detour walks tile cells across it.
    maxDistance = std::min(maxDistance, 2.0f * MAX_COORDINATE);
    NavMeshRaw::SetAreaMask(*_filter, areaMask);
    // The box holds the sphere, and the nearest point in the box is the only candidate for it.
    const NavMeshRaw::Nearest nearest = NavMeshRaw::FindNearest(*this, point, glm::vec3(maxDistance), *_filter);
    // The box reaches further at its corners than the sphere. With a distance of 1, a hit offset
    // by (0.9, 0, 0.9) is in the box but about 1.27 away, and is refused.
    if (nearest.ref != 0 && nearest.distanceSquared <= maxDistance * maxDistance) {
        sample = {true, nearest.position, std::sqrt(nearest.distanceSquared)};
    }
    return sample;
}

// Moves both ends onto the nearest polygons, lets Detour find the chain of polygons between them
// and has Straighten turn that into the result. If either end has no floor within SEARCH_EXTENT,
// the path comes back in its default state.
NavMesh::NavPath NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask) const {
    NavPath path;
    if (!InWorld(from) || !InWorld(to)) {
        return path;
    }
    NavMeshRaw::SetAreaMask(*_filter, areaMask);
    const glm::vec3 extents(SEARCH_EXTENT);
    const NavMeshRaw::Nearest start = NavMeshRaw::FindNearest(*this, from, extents, *_filter);
    const NavMeshRaw::Nearest end = NavMeshRaw::FindNearest(*this, to, extents, *_filter);
    if (start.ref == 0 || end.ref == 0) {
        return path;
    }
    dtPolyRef polys[NavMeshRaw::PATH_POLYS];
    int polyCount = 0;
    // The status goes on to Straighten because success alone does not mean arrival: Detour also
    // succeeds with a partial chain that ends at the polygon nearest the goal.
    const dtStatus found =
        _query->findPath(start.ref, end.ref, glm::value_ptr(start.position), glm::value_ptr(end.position),
                         _filter.get(), polys, &polyCount, NavMeshRaw::PATH_POLYS);
    return NavMeshRaw::Straighten(*_query, start, end, polys, polyCount, found);
}

// Writes the body first, since the header in front of it needs the body's checksum. Polygon flags
// live in the tile's own memory, so polygons dropped by KeepReachableFrom stay dropped after
// loading.
std::vector<std::uint8_t> NavMesh::Save() const {
    const dtMeshTile* tile = SoleTile(*_navMesh);
    Writer body;
    body.Put(_settings);
    body.Put(static_cast<std::uint32_t>(_volumePolys.size()));
    for (std::size_t v = 0; v < _volumePolys.size(); ++v) {
        body.Put(static_cast<std::uint8_t>(_volumeBlocked[v]));
        body.Put(static_cast<std::uint32_t>(_volumePolys[v].size()));
        for (std::uint32_t ref : _volumePolys[v]) {
            // Stores the bare polygon index, because the rest of a reference belongs to this mesh
            // in memory. Load adds the new mesh's base.
            body.Put(static_cast<std::uint32_t>(_navMesh->decodePolyIdPoly(ref)));
        }
    }
    body.Put(static_cast<std::uint32_t>(tile->dataSize));
    body.PutBytes(tile->data, static_cast<std::size_t>(tile->dataSize));

    Writer file;
    file.PutBytes(reinterpret_cast<const std::uint8_t*>(FILE_MAGIC), sizeof FILE_MAGIC);
    file.Put(FILE_VERSION);
    file.Put(Checksum(body.bytes.data(), body.bytes.size()));
    file.PutBytes(body.bytes.data(), body.bytes.size());
    // A member of a local object is not moved on return by itself, so without std::move the whole
    // file would be copied.
    return std::move(file.bytes);
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::vector<std::uint8_t>& bytes, std::string& error) {
    Reader head(bytes.data(), bytes.size());
    const std::uint8_t* magic = head.Take(sizeof FILE_MAGIC);
    std::uint32_t version = 0;
    std::uint64_t checksum = 0;
    if (!magic || std::memcmp(magic, FILE_MAGIC, sizeof FILE_MAGIC) != 0 || !head.Get(version) || !head.Get(checksum)) {
        error = "not a saved navigation mesh";
        return nullptr;
    }
    // Checked before the checksum, so a file of another version is reported as that and not as
    // damaged.
    if (version != FILE_VERSION) {
        error = "saved navigation mesh of version " + std::to_string(version) + ", expected " +
                std::to_string(FILE_VERSION);
        return nullptr;
    }
    const std::uint8_t* body = bytes.data() + FILE_HEADER;
    // Cannot wrap: the reads above succeeded, so there are at least 16 bytes.
    const std::size_t bodySize = bytes.size() - FILE_HEADER;
    if (Checksum(body, bodySize) != checksum) {
        error = "the saved navigation mesh is damaged (checksum mismatch)";
        return nullptr;
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    Reader in(body, bodySize);
    std::uint32_t volumeCount = 0;
    // The count is tested before it sizes the lists below. Once `ok` is false, the short-circuits
    // skip the remaining reads.
    bool ok = in.Get(mesh->_settings) && in.Get(volumeCount) && volumeCount <= MAX_VOLUMES;
    std::vector<std::vector<std::uint32_t>> volumes(ok ? volumeCount : 0);
    std::vector<bool> blocked(volumes.size(), false);
    for (std::size_t v = 0; ok && v < volumes.size(); ++v) {
        std::uint8_t isBlocked = 0;
        std::uint32_t count = 0;
        // The body cannot hold more indices than its size divided by four, so a 1000-byte body
        // allows 250. This limits the allocation before the indices are read.
        ok = in.Get(isBlocked) && in.Get(count) && count <= bodySize / sizeof(std::uint32_t);
        blocked[v] = isBlocked != 0;
        volumes[v].resize(ok ? count : 0);
        for (std::uint32_t& index : volumes[v]) {
            ok = ok && in.Get(index);
        }
    }
    std::uint32_t tileSize = 0;
    const std::uint8_t* tileBytes = nullptr;
    ok = ok && in.Get(tileSize) && (tileBytes = in.Take(tileSize)) != nullptr && in.AtEnd();
    if (!ok) {
        error = "the saved navigation mesh is cut short or malformed";
        return nullptr;
    }
    // Detour keeps the tile in place and reads it through typed pointers: give it aligned memory.
    auto* tileData = static_cast<std::uint8_t*>(dtAlloc(tileSize, DT_ALLOC_PERM));
    if (!tileData) {
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(tileData, tileBytes, tileSize);
    // Has to come before Adopt, where Detour starts turning the counts into pointers. On failure
    // the bytes are still owned here and are freed here.
    error = CheckTile(tileData, tileSize);
    if (!error.empty()) {
        dtFree(tileData);
        return nullptr;
    }
    if (!mesh->Adopt(tileData, static_cast<int>(tileSize), error)) {
        return nullptr;
    }
    const dtPolyRef base = mesh->_navMesh->getPolyRefBase(SoleTile(*mesh->_navMesh));
    for (auto& list : volumes) {
        for (std::uint32_t& index : list) {
            // Compared while it is still a bare index, before the base is added. Returning here
            // lets the mesh's destructor free the tile.
            if (index >= static_cast<std::uint32_t>(SoleTile(*mesh->_navMesh)->header->polyCount)) {
                error = "a saved navigation volume refers past the mesh";
                return nullptr;
            }
            index |= base;
        }
    }
    mesh->_volumePolys = std::move(volumes);
    // Every volume starts as unblocked, because SetVolumeBlocked does nothing when the state
    // already matches. The saved tile may carry the blocked flag already, and setting it again
    // changes nothing.
    mesh->_volumeBlocked.assign(mesh->_volumePolys.size(), false);
    for (std::size_t v = 0; v < blocked.size(); ++v) {
        mesh->SetVolumeBlocked(static_cast<int>(v), blocked[v]);
    }
    return mesh;
}

} // namespace engine
