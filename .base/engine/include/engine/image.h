// CPU-side RGBA images: what procedural art produces and what textures are made from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

// Straight (not premultiplied) RGBA8, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// A picture that renderers draw. Shared and immutable once made; `version` lets a
// backend know when to re-upload. pixelsPerUnit maps image pixels to world units for
// world-space sprites (UI images are sized by their rect instead).
struct Sprite {
    std::string name;
    Image image;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the image, origin bottom-left
    uint64_t id = 0;         // unique per sprite, assigned at creation

    static std::shared_ptr<Sprite> make(std::string name, Image img, float ppu = 100.0f);
    Vec2 worldSize() const { return {image.width / pixelsPerUnit, image.height / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

bool writePng(const Image& img, const std::string& path, std::string* error = nullptr);

}  // namespace eng
