#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/image.h"

namespace eng {
namespace {

// An SDL stream that collects what is written into memory. The PNG is encoded there
// first and then written with every error checked: the file stream SDL would use
// reports success even when the disk is full.
SDL_RWops* memorySink(std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        // Only telling the position is needed.
        auto* b = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        return offset == 0 && whence != RW_SEEK_SET ? Sint64(b->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
        auto* b = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        const auto* from = static_cast<const uint8_t*>(p);
        b->insert(b->end(), from, from + size * num);
        return num;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool writePng(const Image& img, const std::string& path, std::string* error) {
    auto fail = [&](std::string msg) {
        if (error) *error = std::move(msg);
        return false;
    };
    if (img.empty()) return fail("cannot write an empty image");
    if (img.pixels.size() < size_t(img.width) * img.height * 4)
        return fail("image has fewer pixels than its size says");
    // The surface only borrows the pixels; IMG_SavePNG_RW does not write to them.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(std::string("cannot wrap image: ") + SDL_GetError());
    std::vector<uint8_t> bytes;
    SDL_RWops* sink = memorySink(bytes);
    int rc = sink ? IMG_SavePNG_RW(s, sink, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || bytes.empty()) return fail("cannot encode " + path + ": " + IMG_GetError());

    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + path + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("cannot write " + path + ": " + std::strerror(err));
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) return fail("cannot write " + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace eng
