// A picture's header is checked before it is decoded: a 30000x30000 PNG of a few hundred
// kilobytes made the decoder allocate 3.5 GB and write out of bounds.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/PictureBook.h"

namespace {

// PNG stores its integers most significant byte first, so the shift runs from 24 down to 0: 30000
// is 0x7530 and goes out as 00 00 75 30.
void Big32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xff);
}

// The length field counts the data alone, while the checksum covers the type letters and the data,
// so both are joined in `body` first. An empty `data`, as for IEND, still gives a full chunk.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Big32(png, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    Big32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A grey PNG of `width` x `height` black pixels, deflated row by row: never held whole.
std::string BlackPng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8), header;
    Big32(header, width);
    Big32(header, height);
    // The explicit length 5 keeps the zero bytes; without it the string would end after \x08.
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    z_stream z{};
    deflateInit(&z, 9);
    // One row serves for the whole picture, since each pass only points the stream back at its
    // start.
    const std::vector<Bytef> row(width + 1, 0);  // the filter byte, then the pixels
    std::string compressed;
    std::vector<Bytef> out(1 << 16);
    for (uint32_t y = 0; y < height; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row asks zlib to finish the stream, so `height` must be at least 1.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means that more output may be waiting, so deflate is called
        // again until it leaves room.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            compressed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
    }
    deflateEnd(&z);
    Chunk(png, "IDAT", compressed);
    Chunk(png, "IEND", "");
    return png;
}

TEST(PictureBounds, APictureWhoseHeaderClaimsTooMuchIsRefusedWithItsName) {
    Engine::Context game;
    std::vector<std::string> warnings;
    Engine::Log::SetEchoToStderr(false);
    // The level is ignored, so the count below takes in messages of every level.
    Engine::Connection listening = Engine::Log::MessageReceived().Connect(
        [&](const std::string& m, const std::string&, Engine::LogLevel) { warnings.push_back(m); });
    TempFolder dir;
    struct Case {
        uint32_t width, height;
        // 9000x10 has only 90,000 pixels and so tries the length of a side; 5000x5000 has shorter
        // sides but 25 million pixels.
        bool decoded;
    } cases[] = {{64, 32, true}, {30000, 30000, false}, {9000, 10, false}, {5000, 5000, false}};
    for (const Case& c : cases) {
        const std::string path = dir.File(std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Decode opens it.
        std::ofstream(path, std::ios::binary) << BlackPng(c.width, c.height);
        warnings.clear();
        SDL_Surface* surface = Engine::PictureBook::Decode(path);
        EXPECT_EQ(surface != nullptr, c.decoded) << path;
        if (surface) {
            EXPECT_EQ(surface->w, static_cast<int>(c.width));
            SDL_FreeSurface(surface);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << path;
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(std::to_string(c.width) + "x" + std::to_string(c.height) + " pixels"), std::string::npos)
            << warnings[0];
    }
}

}  // namespace
