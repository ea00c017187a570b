// Scan conversion of polygons into per-pixel coverage. Each pixel row is sampled on
// kSubScanlines horizontal lines; along each line the covered length is exact, so edges
// get smooth anti-aliasing without a full supersampled buffer.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/painter.h"
#include "engine/path.h"
#include "pixel_box.h"

namespace eng::gfx {

// Receives rows of coverage in 0..1; cov[i] belongs to pixel x0 + i of row y.
class CoverageSink {
public:
    virtual ~CoverageSink() = default;
    virtual void row(int y, int x0, int count, const float* cov) = 0;
};

class Rasterizer {
public:
    static constexpr int kSubScanlines = 16;

    void clear();
    void addPolygon(const std::vector<Vec2>& points);  // implicitly closed
    void addPolylines(const std::vector<Polyline>& polys);
    bool empty() const { return edges_.empty(); }
    // Pixels any edge touches, unclipped.
    PixelBox bounds() const;
    void render(const PixelBox& clip, FillRule rule, CoverageSink& sink);

private:
    struct Edge {
        float x0, y0, y1, slope;  // y0 < y1; x at y is x0 + (y - y0) * slope
        int dir;                  // +1 when the outline runs down, -1 up
    };
    struct Crossing {
        float x;
        int dir;
    };

    void addEdge(Vec2 a, Vec2 b);
    void addSpan(float xa, float xb, float weight);

    std::vector<Edge> edges_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    // Scratch, reused between renders.
    std::vector<const Edge*> active_;
    std::vector<Crossing> crossings_;
    std::vector<float> area_, delta_, cov_;
    int spanX0_ = 0, spanX1_ = 0;  // clip columns of the scratch rows
    int touchedLo_ = 0, touchedHi_ = -1;
};

// A cleared rasterizer whose buffers stay allocated between uses on this thread.
Rasterizer& threadRasterizer();

}  // namespace eng::gfx
