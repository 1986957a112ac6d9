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

  // False when no chain of links joins the two polygons, so that no search from one reaches the
  // other (true for references not of the mesh: the search itself tells).
  bool MayConnect(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to) const;

 private:
  int IndexOf(const dtNavMesh& mesh, dtPolyRef ref) const;
  static constexpr std::uint8_t kOpen = 1, kClosed = 2;
  struct Link {
    int to;
    std::uint8_t crossSide;
    float mid[3];
  };
  struct Node {
    float pos[3];
    float cost, total;
    int parent;
    int heapIndex;  // where it stands in the open list while open
    std::uint32_t stamp;
    std::uint8_t flags;
  };
  Node* Find(int key) {
    Node& node = nodes_[std::size_t(key)];
    return node.stamp == stamp_ ? &node : nullptr;
  }
  Node& Take(int key) {
    Node& node = nodes_[std::size_t(key)];
    node.stamp = stamp_;
    node.flags = 0;
    node.parent = -1;
    node.cost = node.total = 0;
    ++used_;
    return node;
  }
  // The open list: a binary heap of (total, node) ordered as the mesh query orders its own.
  struct Open {
    float total;
    int key;
  };
  void Place(int i, Open entry) {
    heap_[std::size_t(i)] = entry;
    nodes_[std::size_t(entry.key)].heapIndex = i;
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
  void Push(int key) {
    heap_.push_back({});
    BubbleUp(int(heap_.size()) - 1, {nodes_[std::size_t(key)].total, key});
  }
  int Pop() {
    const int result = heap_.front().key;
    const Open last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
      const int size = int(heap_.size());
      int i = 0, child = 1;
      while (child < size) {
        if (child + 1 < size && heap_[std::size_t(child)].total > heap_[std::size_t(child) + 1].total) ++child;
        Place(i, heap_[std::size_t(child)]);
        i = child;
        child = i * 2 + 1;
      }
      BubbleUp(i, last);
    }
    return result;
  }
  void Modify(int key) { BubbleUp(nodes_[std::size_t(key)].heapIndex, {nodes_[std::size_t(key)].total, key}); }

  std::vector<int> base_;
  std::vector<dtPolyRef> refs_;
  std::vector<int> first_;
  std::vector<Link> links_;
  std::vector<std::uint8_t> passes_;
  std::vector<int> part_;  // the connected part of the walkable polygons each polygon is in
  std::vector<Node> nodes_;
  std::vector<Open> heap_;
  std::uint32_t stamp_ = 0;
  int used_ = 0;
};

}  // namespace engine::nav::detail
