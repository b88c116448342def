// Fills the treemap's tiles, continuous rounded rectangles on axis-aligned rectangles, straight into the pixels of
// the image being painted. A map paints fifteen hundred tiles at once, and the general path filler spends more on
// setting up each small shape than on its pixels. Each corner is copied from a coverage mask that the painter
// itself rendered once from the product's one continuous corner (ContinuousCorners) at every eighth of a pixel of
// offset; the straight edges and the inside are filled with their exact coverage.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quarrow::TileRaster {

// Fills `rect` (in the painter's coordinates) with its continuous rounded outline of `radius` in `color`, at the
// painter's opacity, antialiased, positions rounded to an eighth of a pixel. Returns false without painting when
// it cannot: the painter does not draw into a 32-bit premultiplied image under a plain, even scale and
// translation with no clip, or the tile is too small for its corners' masks. The caller then fills it otherwise.
bool fill(QPainter& painter, const QRectF& rect, double radius, const QColor& color);

} // namespace quarrow::TileRaster
