/*
 * Turns an RGBA image into a static SDL texture for blended, linearly filtered drawing. The pixels
 * are copied, hidden colours are spread outwards in the copy, and the result is uploaded. The
 * caller's image stays unchanged, and the caller owns the returned texture.
 */
#include "texture_upload.h"

#include <vector>

namespace eng::gfx {
namespace {

// Each transparent texel takes the average colour of its coloured neighbours; alpha
// stays 0. Two passes cover every texel bilinear filtering can reach from the edge.
void bleedOnce(Image& img, std::vector<uint8_t>& src) {
    // Reads come from this snapshot; reading img directly would let colours written earlier in the
    // pass spread further right and down.
    src = img.pixels;
    int w = img.width, h = img.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t i = (size_t(y) * w + x) * 4;
            if (src[i + 3] != 0) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    size_t j = (size_t(ny) * w + nx) * 4;
                    // Only transparent black is skipped. Opaque black counts, and so do
                    // transparent texels coloured by the first pass, which lets the second reach
                    // one texel further.
                    if (src[j + 3] == 0 && !(src[j] | src[j + 1] | src[j + 2])) continue;
                    sum[0] += src[j], sum[1] += src[j + 1], sum[2] += src[j + 2];
                    ++n;
                }
            }
            if (n == 0) continue;
            // Division truncates: neighbours of 255 and 0 give 127.
            for (int c = 0; c < 3; ++c) img.pixels[i + c] = uint8_t(sum[c] / n);
        }
    }
}

}  // namespace

SDL_Texture* uploadImage(SDL_Renderer* renderer, const Image& img) {
    // Widening before multiplying keeps large dimensions from overflowing int.
    if (img.empty() || img.pixels.size() < size_t(img.width) * img.height * 4) return nullptr;
    Image bled = img;
    std::vector<uint8_t> scratch;
    for (int pass = 0; pass < 2; ++pass) bleedOnce(bled, scratch);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, bled.pixels.data(), img.width * 4) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace eng::gfx
