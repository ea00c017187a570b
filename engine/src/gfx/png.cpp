/*
 * Saves an image as a PNG by wrapping its RGBA bytes in a temporary SDL surface, returning false
 * with an optional message on failure.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "engine/image.h"

namespace eng {

bool writePng(const Image& img, const std::string& path, std::string* error) {
    auto fail = [&](std::string msg) {
        if (error) *error = std::move(msg);
        return false;
    };
    if (img.empty()) return fail("cannot write an empty image");
    // Four bytes per pixel, so 2x2 needs 16; casting first keeps the product out of int.
    if (img.pixels.size() < size_t(img.width) * img.height * 4)
        return fail("image has fewer pixels than its size says");
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(std::string("cannot wrap image: ") + SDL_GetError());
    int rc = IMG_SavePNG(s, path.c_str());
    // Released before rc is tested, so both outcomes free it; the pixels stay with img.
    SDL_FreeSurface(s);
    if (rc != 0) return fail("cannot write " + path + ": " + IMG_GetError());
    return true;
}

}  // namespace eng
