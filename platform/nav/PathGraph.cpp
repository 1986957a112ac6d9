// Path searches over the flat polygon graph.

#include "platform/nav/detail/PathGraph.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::nav::detail {

// Copies the mesh into flat arrays. A polygon's index is base_ of its tile plus its number there,
// and its links are links_[first_[i]] up to first_[i + 1], with portals_ running parallel. The
// copy does not follow later changes to the mesh, its polygon flags or the filter: Build must run
// again for those.
void PathGraph::Build(const dtNavMesh& mesh, const dtQueryFilter& filter) {
  base_.assign(std::size_t(mesh.getMaxTiles()), -1);
  refs_.clear();
  first_.clear();
  links_.clear();
  portals_.clear();
  passes_.clear();
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // An empty tile slot keeps -1 in base_, which IndexOf reports as unknown.
    if (!tile || !tile->header) continue;
    base_[std::size_t(t)] = int(refs_.size());
    const dtPolyRef tileBase = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      refs_.push_back(tileBase | dtPolyRef(p));
      const unsigned short flags = tile->polys[p].flags;
      // One included flag is enough to pass and one excluded flag is enough to fail: with include
      // 1 and exclude 2, flags 1 pass and flags 3 do not.
      passes_.push_back((flags & filter.getIncludeFlags()) != 0 && (flags & filter.getExcludeFlags()) == 0);
    }
  }
  // A second pass, because a link may lead to a later tile, whose base_ and passes_ must be known
  // by then.
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      first_.push_back(int(links_.size()));
      for (unsigned i = poly.firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
        const dtLink& link = tile->links[i];
        if (!link.ref) continue;
        Link out;
        out.to = IndexOf(mesh, link.ref);
        // Links are dropped by the polygon they lead to, so the searches need no filter test as
        // they run.
        if (out.to < 0 || !passes_[std::size_t(out.to)]) continue;
        const int crossSide = link.side != 0xff ? link.side >> 1 : 0;
        // A polygon entered over different tile sides gets separate search nodes, each with its
        // own entry point. With 100 polygons, polygon 7 entered over side 4 has the key 7 + 2 *
        // 100 = 207; links inside a tile count as side 0.
        out.key = out.to + crossSide * int(refs_.size());
        // The portal as the mesh query takes it: the first link from this polygon to that one.
        const dtLink* portal = &link;
        for (unsigned j = poly.firstLink; j != DT_NULL_LINK; j = tile->links[j].next) {
          if (tile->links[j].ref == link.ref) { portal = &tile->links[j]; break; }
        }
        const float* v0 = &tile->verts[poly.verts[portal->edge] * 3];
        // The remainder takes the last edge back to vertex 0.
        const float* v1 = &tile->verts[poly.verts[(portal->edge + 1) % int(poly.vertCount)] * 3];
        float left[3] = {v0[0], v0[1], v0[2]}, right[3] = {v1[0], v1[1], v1[2]};
        // Across a tile border only part of the edge may be shared, given in 255ths: bmin 51 and
        // bmax 204 keep the stretch from 0.2 to 0.8.
        if (portal->side != 0xff && (portal->bmin != 0 || portal->bmax != 255)) {
          const float s = 1.0f / 255.0f;
          dtVlerp(left, v0, v1, portal->bmin * s);
          dtVlerp(right, v0, v1, portal->bmax * s);
        }
        for (int k = 0; k < 3; ++k) out.mid[k] = (left[k] + right[k]) * 0.5f;
        links_.push_back(out);
        Portal crossing;
        dtVcopy(crossing.left, left);
        dtVcopy(crossing.right, right);
        portals_.push_back(crossing);
      }
    }
  }
  // A closing entry, so that first_[i + 1] also exists for the last polygon.
  first_.push_back(int(links_.size()));
  // Connected parts over links between walkable polygons.
  part_.resize(refs_.size());
  // Each polygon starts as a part of its own, and the links then merge parts. `root` shortens the
  // chains as it climbs them.
  for (std::size_t i = 0; i < part_.size(); ++i) part_[i] = int(i);
  auto root = [this](int i) {
    while (part_[std::size_t(i)] != i) i = part_[std::size_t(i)] = part_[std::size_t(part_[std::size_t(i)])];
    return i;
  };
  for (std::size_t from = 0; from + 1 < first_.size(); ++from) {
    if (!passes_[from]) continue;
    for (int l = first_[from]; l < first_[from + 1]; ++l) {
      // Joining ignores a link's direction, so one part can hold polygons with a way in one
      // direction only.
      part_[std::size_t(root(int(from)))] = root(links_[std::size_t(l)].to);
    }
  }
  // Every entry now names its root directly, which lets MayConnect compare two numbers without
  // climbing.
  for (std::size_t i = 0; i < part_.size(); ++i) part_[i] = root(int(i));
  // Four marks per polygon, one for each value crossSide can take in a link's key.
  marks_.assign(refs_.size() * 4, Mark{});
  pool_.assign(std::size_t(kMostNodes), Node{});
  stamp_ = 0;
}

int PathGraph::IndexOf(const dtNavMesh& mesh, dtPolyRef ref) const {
  unsigned salt, tile, poly;
  mesh.decodePolyId(ref, salt, tile, poly);
  // The salt is not compared; -1 stands for a tile out of range or empty at Build.
  if (tile >= base_.size() || base_[tile] < 0) return -1;
  return base_[tile] + int(poly);
}

bool PathGraph::MayConnect(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to) const {
  const int a = IndexOf(mesh, from), b = IndexOf(mesh, to);
  // False is the firm answer: the polygons lie in different parts. True only means that a search
  // is worth making, and an unknown reference gives true as well.
  return a < 0 || b < 0 || part_[std::size_t(a)] == part_[std::size_t(b)];
}

// An A* search from startRef to endRef. If the end is not reached, the path leads to the polygon
// whose entry point came nearest to endPos, and `partial` is set. The result is the number of
// polygons written, 0 for an unknown reference. It overwrites the nodes of the search before it.
int PathGraph::FindPath(const dtNavMesh& mesh, dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
             dtPolyRef* path, int maxPath, bool& partial) {
  partial = false;
  const int start = IndexOf(mesh, startRef), end = IndexOf(mesh, endRef);
  if (start < 0 || end < 0 || maxPath <= 0) return 0;
  if (startRef == endRef) {
    path[0] = startRef;
    return 1;
  }
  // Raising the stamp makes all old marks stale without touching them. When it wraps round to 0
  // the marks are cleared once, or very old ones could match again.
  if (++stamp_ == 0) {
    for (Mark& mark : marks_) mark.stamp = 0;
    stamp_ = 1;
  }
  open_ = 0;
  used_ = 0;
  // Holds the estimate just under the straight distance: 10 units count as 9.99.
  constexpr float kHeuristicScale = 0.999f;
  Node& startNode = Take(start, start);
  for (int k = 0; k < 3; ++k) startNode.pos[k] = startPos[k];
  startNode.parent = -1;
  startNode.cost = 0;
  startNode.toEnd = dtVdist(startPos, endPos);
  startNode.total = startNode.toEnd * kHeuristicScale;
  startNode.flags = kOpen;
  // used_ was just set to 0, so the start is node 0 of the pool.
  Push(0);
  int lastBest = 0;
  // Only a node nearer to the end than the start replaces it as the partial goal; if none is, the
  // path is the start polygon alone.
  float lastBestCost = startNode.total;
  while (open_ > 0) {
    const int bestNode = Pop();
    Node& best = pool_[std::size_t(bestNode)];
    best.flags = std::uint8_t((best.flags & ~kOpen) | kClosed);
    const int bestPoly = best.poly;
    // Tested when the end is taken from the queue, not when first seen, since a cheaper way in may
    // still turn up until then.
    if (bestPoly == end) {
      lastBest = bestNode;
      break;
    }
    const int parentPoly = best.parent >= 0 ? pool_[std::size_t(best.parent)].poly : -1;
    for (int l = first_[std::size_t(bestPoly)], lEnd = first_[std::size_t(bestPoly) + 1]; l < lEnd; ++l) {
      const Link& link = links_[std::size_t(l)];
      if (link.to == parentPoly) continue;
      Node* neighbour = Find(link.key);
      if (!neighbour) {
        // With the pool used up no new nodes are opened, but known ones are still improved. The
        // result may then be partial although a way exists.
        if (used_ >= kMostNodes) continue;
        neighbour = &Take(link.key, link.to);
        // The position stays at the middle of the portal first used for this key, even if a
        // cheaper parent is found later.
        for (int k = 0; k < 3; ++k) neighbour->pos[k] = link.mid[k];
        neighbour->toEnd = dtVdist(neighbour->pos, endPos);
      }
      const int node = int(neighbour - pool_.data());
      float cost, heuristic;
      if (link.to == end) {
        // The last stretch to endPos is a real cost here, so nothing is left to estimate. The
        // heuristic of 0 also makes the end the best goal at 946.
        cost = best.cost + dtVdist(best.pos, neighbour->pos) + neighbour->toEnd;
        heuristic = 0;
      } else {
        cost = best.cost + dtVdist(best.pos, neighbour->pos);
        heuristic = neighbour->toEnd * kHeuristicScale;
      }
      const float total = cost + heuristic;
      if ((neighbour->flags & kOpen) && total >= neighbour->total) continue;
      // A closed node reached more cheaply is opened again, so its neighbours get the better cost.
      if ((neighbour->flags & kClosed) && total >= neighbour->total) continue;
      neighbour->parent = bestNode;
      neighbour->flags = std::uint8_t(neighbour->flags & ~kClosed);
      neighbour->cost = cost;
      neighbour->total = total;
      if (neighbour->flags & kOpen) {
        Modify(node);
      } else {
        neighbour->flags |= kOpen;
        Push(node);
      }
      if (heuristic < lastBestCost) {
        lastBestCost = heuristic;
        lastBest = node;
      }
    }
  }
  partial = pool_[std::size_t(lastBest)].poly != end;
  return WriteWay(lastBest, path, maxPath);
}

int PathGraph::WriteWay(int node, dtPolyRef* path, int maxPath) const {
  int length = 0;
  // Parents lead from the goal back to the start, so the chain is counted first and then written
  // from the back.
  for (int at = node; at >= 0; at = pool_[std::size_t(at)].parent) ++length;
  int write = length;
  // A way that is too long loses its far end, not its start: of 5 polygons with room for 3, the
  // last two are skipped and the first three written.
  for (; write > maxPath; --write) node = pool_[std::size_t(node)].parent;
  for (int i = write - 1; i >= 0; --i) {
    path[i] = refs_[std::size_t(pool_[std::size_t(node)].poly)];
    node = pool_[std::size_t(node)].parent;
  }
  return std::min(length, maxPath);
}

// Collects the polygons reachable from startRef through portals that touch the circle, nearest
// first by distance walked between portal middles. Gives -1 if the start is unknown or not
// walkable, otherwise the number written. Its nodes stay in place for WayTo.
int PathGraph::FindAround(const dtNavMesh& mesh, dtPolyRef startRef, const float* centre, float radius,
                          dtPolyRef* result, int maxResult) {
  const int start = IndexOf(mesh, startRef);
  if (start < 0 || !passes_[std::size_t(start)]) return -1;
  if (++stamp_ == 0) {
    for (Mark& mark : marks_) mark.stamp = 0;
    stamp_ = 1;
  }
  open_ = 0;
  used_ = 0;
  // One node per polygon, whatever side it is entered from: the key is the polygon.
  Node& startNode = Take(start, start);
  dtVcopy(startNode.pos, centre);
  startNode.flags = kOpen;
  Push(0);
  const float radiusSqr = radius * radius;
  int count = 0;
  while (open_ > 0) {
    const int bestNode = Pop();
    Node& best = pool_[std::size_t(bestNode)];
    best.flags = std::uint8_t((best.flags & ~kOpen) | kClosed);
    const int bestPoly = best.poly;
    if (count < maxResult) result[count] = refs_[std::size_t(bestPoly)];
    // Counts on past maxResult and lets the search finish, so WayTo also knows polygons that did
    // not fit; the return value is cut back to what was written.
    ++count;
    const int parentPoly = best.parent >= 0 ? pool_[std::size_t(best.parent)].poly : -1;
    for (int l = first_[std::size_t(bestPoly)], lEnd = first_[std::size_t(bestPoly) + 1]; l < lEnd; ++l) {
      const Link& link = links_[std::size_t(l)];
      if (link.to == parentPoly) continue;
      const Portal& portal = portals_[std::size_t(l)];
      float along;
      // Measured from the circle's centre to the nearest point of the portal, with height ignored,
      // however long the way walked to it is.
      if (dtDistancePtSegSqr2D(centre, portal.left, portal.right, along) > radiusSqr) continue;
      Node* neighbour = Find(link.to);
      if (!neighbour) {
        if (used_ >= kMostNodes) continue;
        neighbour = &Take(link.to, link.to);
        dtVlerp(neighbour->pos, portal.left, portal.right, 0.5f);
      }
      // The queue gives the smallest total first and steps never cost less than 0, so a closed
      // polygon is not looked at again.
      if (neighbour->flags & kClosed) continue;
      const float total = best.total + dtVdist(best.pos, neighbour->pos);
      if ((neighbour->flags & kOpen) && total >= neighbour->total) continue;
      const int node = int(neighbour - pool_.data());
      neighbour->parent = bestNode;
      neighbour->total = total;
      if (neighbour->flags & kOpen) {
        Modify(node);
      } else {
        neighbour->flags = kOpen;
        Push(node);
      }
    }
  }
  return std::min(count, maxResult);
}

// Reads the way out of the last FindAround, so it must be called before another search or Build.
// It looks marks up by plain polygon index, as FindAround keys them, whereas FindPath may key the
// same polygon by side.
int PathGraph::WayTo(const dtNavMesh& mesh, dtPolyRef ref, dtPolyRef* path, int maxPath) const {
  const int poly = IndexOf(mesh, ref);
  if (poly < 0 || maxPath <= 0) return 0;
  const Mark& mark = marks_[std::size_t(poly)];
  // A mark from an older search, or a polygon seen but not closed, counts as not reached and gives
  // 0.
  if (mark.stamp != stamp_ || !(pool_[std::size_t(mark.node)].flags & kClosed)) return 0;
  return WriteWay(mark.node, path, maxPath);
}

const PathGraph::Portal* PathGraph::PortalBetween(int from, int to) const {
  if (from < 0 || to < 0) return nullptr;
  for (int l = first_[std::size_t(from)], lEnd = first_[std::size_t(from) + 1]; l < lEnd; ++l) {
    // The first link to the polygon decides, even if the two share several.
    if (links_[std::size_t(l)].to == to) return &portals_[std::size_t(l)];
  }
  return nullptr;
}

// Pulls the way through the polygons tight into corners with a funnel: left and right narrow
// portal by portal, and where one crosses the other a corner is set. Gives the number of corners,
// or -1 for a bad path or an end that cannot be worked out.
int PathGraph::Corners(const dtNavMesh& mesh, const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                       const dtPolyRef* path, int pathSize, float* corners, int maxCorners) {
  if (!path || pathSize <= 0 || !path[0] || maxCorners <= 0) return -1;
  float start[3], end[3];
  // Start and end are first brought onto the first and last polygon, so a point off the way does
  // not bend it.
  if (dtStatusFailed(query.closestPointOnPolyBoundary(path[0], startPos, start)) ||
      dtStatusFailed(query.closestPointOnPolyBoundary(path[pathSize - 1], endPos, end))) {
    return -1;
  }
  // The funnel goes back over portals after each corner: look each up once.
  wayPortals_.resize(std::size_t(pathSize));
  for (int i = 0, from = IndexOf(mesh, path[0]); i + 1 < pathSize; ++i) {
    const int to = IndexOf(mesh, path[i + 1]);
    wayPortals_[std::size_t(i)] = PortalBetween(from, to);
    from = to;
  }
  int count = 0;
  // Adds a corner, or takes the place of the last when both are the same point; false once the
  // corners are full or the end was added.
  auto add = [&](const float* at, bool isEnd) {
    if (count > 0 && dtVequal(&corners[(count - 1) * 3], at)) return true;
    dtVcopy(&corners[count * 3], at);
    ++count;
    return count < maxCorners && !isEnd;
  };
  // With room for a single corner the result is the start alone.
  if (!add(start, false)) return count;
  if (pathSize > 1) {
    float apex[3], left[3], right[3];
    dtVcopy(apex, start);
    // Both sides begin at the apex; the dtVequal tests below read that as a funnel still to be
    // opened.
    dtVcopy(left, apex);
    dtVcopy(right, apex);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    // Whether the funnel's side stands on the way's end rather than on a portal.
    bool leftIsEnd = false, rightIsEnd = false;
    for (int i = 0; i < pathSize; ++i) {
      float nextLeft[3], nextRight[3];
      if (i + 1 < pathSize) {
        const Portal* portal = wayPortals_[std::size_t(i)];
        if (!portal) {
          // Two neighbours in the path without a link: the way ends at the point of the last
          // joined polygon nearest to the end, rather than failing.
          if (dtStatusFailed(query.closestPointOnPolyBoundary(path[i], endPos, end))) return -1;
          add(end, false);
          return count;
        }
        dtVcopy(nextLeft, portal->left);
        dtVcopy(nextRight, portal->right);
        // Starting right at the first portal: go on to the next.
        if (i == 0) {
          float along;
          if (dtDistancePtSegSqr2D(apex, nextLeft, nextRight, along) < dtSqr(0.001f)) continue;
        }
      } else {
        // The last round treats the end as a portal of no width, which forces out any corner still
        // hidden in the funnel.
        dtVcopy(nextLeft, end);
        dtVcopy(nextRight, end);
      }
      const bool atEnd = i + 1 >= pathSize;
      if (dtTriArea2D(apex, right, nextRight) <= 0.0f) {
        // The right side moves inward only if the funnel is still a point or the new spot has not
        // crossed the left side.
        if (dtVequal(apex, right) || dtTriArea2D(apex, left, nextRight) > 0.0f) {
          dtVcopy(right, nextRight);
          rightIsEnd = atEnd;
          rightIndex = i;
        } else {
          // The right side crossed the left: the left is a corner and the funnel starts again there.
          dtVcopy(apex, left);
          apexIndex = leftIndex;
          // If the left side stood on the end itself, `add` returns false and the way is done.
          if (!add(apex, leftIsEnd)) return count;
          dtVcopy(left, apex);
          dtVcopy(right, apex);
          leftIndex = rightIndex = apexIndex;
          // Goes back to the portal where the corner was found: if it was set at portal 2 while i
          // was 5, the loop goes on with portal 3.
          i = apexIndex;
          continue;
        }
      }
      if (dtTriArea2D(apex, left, nextLeft) >= 0.0f) {
        if (dtVequal(apex, left) || dtTriArea2D(apex, right, nextLeft) < 0.0f) {
          dtVcopy(left, nextLeft);
          leftIsEnd = atEnd;
          leftIndex = i;
        } else {
          // The mirror case: the left side crossed the right, so the right point becomes the
          // corner.
          dtVcopy(apex, right);
          apexIndex = rightIndex;
          if (!add(apex, rightIsEnd)) return count;
          dtVcopy(left, apex);
          dtVcopy(right, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }
  // There is room for the end, because a full array has already returned above; an end equal to
  // the last corner is not added twice.
  add(end, true);
  return count;
}

}  // namespace engine::nav::detail
