#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace engine {

// Convex polygons cut to rectangles, and handed to SDL as fans of triangles
// that no SDL renderer mishandles. SDL 2.26's software renderer fills a
// triangle in int arithmetic: once the triangle's area in pixels times the side
// of its texture passes about 2^28 it reads outside the texture and crashes (a
// turned icon on a 2500-pixel screen was enough). So the parts it gets lie in
// cells small enough for their texture, and inside the picture being painted.
class PolygonClip {
 public:
  // The side of the square cells a polygon with a texture of that SIDE (in
  // texels; 1 for none) is cut into for the software renderer.
  static float cellFor(int textureSide);

  // The part of the convex POLYGON (vertices in order, at most 8) inside AREA,
  // cut along CELL-sized squares from AREA's corner (CELL 0: uncut), appended to
  // VERTICES and INDICES as triangles. Positions, texture coordinates and
  // colours are followed along the edges; a vertex on a cut lies exactly on it,
  // so the parts of neighbouring cells meet without a seam.
  static void cut(std::span<const SDL_Vertex> polygon, const SDL_FRect& area, float cell,
                  std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
};

}  // namespace engine
