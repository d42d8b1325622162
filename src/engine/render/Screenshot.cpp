/*
 * Encodes a surface as PNG into a string through a custom SDL stream, then hands the finished
 * bytes to the output file writer. A failure at any step comes back as text, and nothing goes to
 * the writer unless encoding succeeded.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/OutputFile.h"

namespace Engine {
namespace {

// An SDL_RWops that appends into a std::string, so the PNG is encoded in memory and written
// in one atomic step.
struct Sink {
    std::string bytes;
};

size_t SinkWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    auto* sink = static_cast<Sink*>(ctx->hidden.unknown.data1);
    sink->bytes.append(static_cast<const char*>(ptr), size * num);
    // SDL expects the number of objects written, not bytes.
    return num;
}
Sint64 SinkSize(SDL_RWops* ctx) { return static_cast<Sint64>(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size()); }
// The stream only appends, so its position is always the end, whatever offset is asked for.
Sint64 SinkSeek(SDL_RWops* ctx, Sint64, int) { return SinkSize(ctx); }
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SinkClose(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

}  // namespace

std::string WritePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return "nothing has been drawn";
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return SDL_GetError();
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 has the stream closed through SinkClose; the sink is a local here and outlives
    // it.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return std::string("PNG encoding failed: ") + IMG_GetError();
    if (sink.bytes.empty()) return "PNG encoding produced nothing";
    return WriteOutputFile(path, sink.bytes);
}

}  // namespace Engine
