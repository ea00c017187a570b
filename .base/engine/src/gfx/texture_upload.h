// Textures made from straight-alpha images.
#pragma once

#include <SDL.h>

#include "engine/image.h"

namespace eng::gfx {

// Owns one SDL texture.
struct Texture {
    SDL_Texture* sdl = nullptr;
    explicit Texture(SDL_Texture* t) : sdl(t) {}
    ~Texture() {
        if (sdl) SDL_DestroyTexture(sdl);
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};

// Fully transparent texels first take the colour of their visible neighbours, so linear
// filtering does not pull dark fringes into the edges. Null on failure.
SDL_Texture* uploadImage(SDL_Renderer* renderer, const Image& img);

}  // namespace eng::gfx
