#pragma once
// The polygons of a navigation mesh as a flat graph for path searches: each polygon's links
// with the point where a path crosses into the neighbour (the middle of their shared edge, as
// the mesh query takes it). A search over it gives the same polygons, in the same order, as the
// mesh query's own A* search (the same costs, heuristic, node limit and open-list order), at a
// fraction of the cost, because no link or edge is looked up again during the search.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

namespace engine::nav::detail {

class PathGraph {
 public:
  // As many search nodes as the mesh query gets (SurfaceMesh), so that long searches end alike.
  static constexpr int kMostNodes = 4096;

  // Takes the mesh's polygons and links; the polygons `filter` lets through are walkable.
  void Build(const dtNavMesh& mesh, const dtQueryFilter& filter);

  // The polygons from `startRef` toward `endRef` (positions on them), at most `maxPath`; when
  // the end cannot be reached, the way to the polygon whose crossing came nearest to it, with
  // `partial` set. 0 when a reference is not of the mesh.
  int FindPath(const dtNavMesh& mesh, dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
               dtPolyRef* path, int maxPath, bool& partial);

  // The walkable polygons reached from `startRef` across portals that come within `radius` of
  // `centre` on the ground plane, nearest first by the distance walked, as the mesh query's own
  // circle search gives them (the same order, node limit and ways); at most `maxResult` written,
  // the count found returned, -1 when the start is not of the mesh.
  int FindAround(const dtNavMesh& mesh, dtPolyRef startRef, const float* centre, float radius, dtPolyRef* result,
                 int maxResult);
  // After FindAround: the polygons from its start to `ref` (one it reached), at most `maxPath`; 0
  // when the search did not reach it.
  int WayTo(const dtNavMesh& mesh, dtPolyRef ref, dtPolyRef* path, int maxPath) const;

  // The corners of the straight way along `path` from `startPos` to `endPos`, each taken to its
  // polygon's boundary when outside it, as the mesh query's own corner search gives them (the
  // same funnel over the same portals): x, y, z each, at most `maxCorners`, the count returned;
  // -1 when the path is empty or its ends are not of the mesh. A polygon not linked to the one
  // before it ends the way there.
  int Corners(const dtNavMesh& mesh, const dtNavMeshQuery& query, const float* startPos, const float* endPos,
              const dtPolyRef* path, int pathSize, float* corners, int maxCorners);

  // False when no chain of links joins the two polygons, so that no search from one reaches the
  // other (true for references not of the mesh: the search itself tells).
  bool MayConnect(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to) const;

 private:
  int IndexOf(const dtNavMesh& mesh, dtPolyRef ref) const;
  // Writes the polygons from the search's start to `node`, at most `maxPath` (the last ones when
  // the way is longer), and gives how many.
  int WriteWay(int node, dtPolyRef* path, int maxPath) const;
  // Where a link crosses into its polygon: the shared edge, within the tile side's limits.
  struct Portal {
    float left[3], right[3];
  };
  // The portal from one polygon (index) into another; null when they are not linked.
  const Portal* PortalBetween(int from, int to) const;
  static constexpr std::uint8_t kOpen = 1, kClosed = 2;
  // Only links into walkable polygons are kept.
  struct Link {
    int to;
    int key;  // the search node of `to` entered across this link
    float mid[3];
  };
  // A search has one node per polygon and tile side it is entered from (its key: the polygon,
  // plus the polygon count times the side). Nodes are taken from a pool in the order the search
  // meets them, so that a search works on a few kilobytes whatever the size of the mesh.
  struct Node {
    float pos[3];
    float cost, total;
    float toEnd;    // the straight distance from pos to the search's end (FindPath)
    int parent;     // in the pool, -1 for the start
    int heapIndex;  // where it stands in the open list while open
    int poly;
    std::uint8_t flags;
  };
  // Which node of the pool a key has in the search under way.
  struct Mark {
    std::uint32_t stamp = 0;
    int node = -1;
  };
  Node* Find(int key) {
    const Mark& mark = marks_[std::size_t(key)];
    return mark.stamp == stamp_ ? &pool_[std::size_t(mark.node)] : nullptr;
  }
  // The new node's pool index is used_ - 1.
  Node& Take(int key, int poly) {
    marks_[std::size_t(key)] = {stamp_, used_};
    Node& node = pool_[std::size_t(used_++)];
    node.poly = poly;
    node.flags = 0;
    node.parent = -1;
    node.cost = node.total = 0;
    return node;
  }
  // The open list: a binary heap of (total, node) ordered as the mesh query orders its own.
  struct Open {
    float total;
    int node;
  };
  void Place(int i, Open entry) {
    heap_[std::size_t(i)] = entry;
    pool_[std::size_t(entry.node)].heapIndex = i;
  }
  void BubbleUp(int i, Open entry) {
    int parent = (i - 1) / 2;
    while (i > 0 && heap_[std::size_t(parent)].total > entry.total) {
      Place(i, heap_[std::size_t(parent)]);
      i = parent;
      parent = (i - 1) / 2;
    }
    Place(i, entry);
  }
  void Push(int node) {
    BubbleUp(open_++, {pool_[std::size_t(node)].total, node});
  }
  int Pop() {
    const int result = heap_.front().node;
    const Open last = heap_[std::size_t(--open_)];
    if (open_ > 0) {
      // The entry past the end is still the one just taken off, so that the pick of the lesser
      // child reads no further than the table and needs no branch.
      int i = 0, child = 1;
      while (child < open_) {
        child += int((child + 1 < open_) & (heap_[std::size_t(child)].total > heap_[std::size_t(child) + 1].total));
        Place(i, heap_[std::size_t(child)]);
        i = child;
        child = i * 2 + 1;
      }
      BubbleUp(i, last);
    }
    return result;
  }
  void Modify(int node) { BubbleUp(pool_[std::size_t(node)].heapIndex, {pool_[std::size_t(node)].total, node}); }

  std::vector<int> base_;
  std::vector<dtPolyRef> refs_;
  std::vector<int> first_;
  std::vector<Link> links_;
  std::vector<Portal> portals_;  // of links_
  std::vector<std::uint8_t> passes_;
  std::vector<int> part_;  // the connected part of the walkable polygons each polygon is in
  std::vector<Mark> marks_;  // by key
  std::vector<Node> pool_;
  std::vector<const Portal*> wayPortals_;  // Corners' portals along its path
  std::vector<Open> heap_ = std::vector<Open>(std::size_t(kMostNodes) + 1);  // open_ of them in use
  int open_ = 0;
  std::uint32_t stamp_ = 0;
  int used_ = 0;
};

}  // namespace engine::nav::detail
