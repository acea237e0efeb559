// Compositing a 1920x1080 frame from 32-pixel tiles with the engine's row
// compositors (the opaque-surface table the tile compositor uses) beside
// pixman_image_composite32 doing the same operation on the same buffers.

#include "graphics/graphics-pixels.h"

#include <pixman.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Lays 32-pixel tiles over a full frame, once with the engine's row compositors and once with
// pixman, and reports pixels per second. Frame holds the random pixels, built on first use and
// shared by both sides through TheFrame; Engine and Pixman walk the same grid in the same order
// and composite in place. The frame is not reset between passes or benchmarks, so each pass starts
// from what the last one left. The small functions at the end pair an ink number with a pixman
// operator.
constexpr int kFrameWidth = 1920, kFrameHeight = 1080, kTile = 32;
// 1920 / 32 is 60 columns; the rows round up, (1080 + 31) / 32 = 34, which makes 2,040 tiles.
constexpr int kTilesX = kFrameWidth / kTile, kTilesY = (kFrameHeight + kTile - 1) / kTile;

struct Frame
{
    std::vector<uint32_t> frame;
    std::vector<std::vector<uint32_t>> tiles;
    Frame()
    {
        std::mt19937 t_rng(1080);
        frame.resize(kFrameWidth * kFrameHeight);
        for (uint32_t &p : frame)
            p = 0xff000000u | (t_rng() & 0xffffff);
        // Tiles as a card's layers give them: mostly opaque, some clear,
        // some translucent (antialiased edges, shadows).
        for (int t = 0; t < kTilesX * kTilesY; t++)
        {
            std::vector<uint32_t> t_tile(kTile * kTile);
            for (uint32_t &p : t_tile)
            {
                // Out of eight kinds five are opaque, one is clear and two take a random alpha.
                // The choice is made for each pixel, not for a whole tile.
                uint32_t t_kind = t_rng() % 8, a = t_kind < 5 ? 255 : t_kind < 6 ? 0 : t_rng() % 256;
                p = a << 24;
                // The colours are premultiplied, so no channel may exceed the alpha: with an alpha
                // of 128 each is drawn from 0 to 128, and a clear pixel is all zero.
                for (int c = 0; c < 3; c++)
                    p |= (a ? t_rng() % (a + 1) : 0) << (8 * c);
            }
            tiles.push_back(std::move(t_tile));
        }
    }
};

Frame &TheFrame()
{
    static Frame s_frame;
    return s_frame;
}

void Engine(benchmark::State &state, int p_ink)
{
    Frame &f = TheFrame();
    TsGSurfaceCombiner t_combine = s_surface_combiners_nda[p_ink];
    for (auto _ : state)
    {
        for (int ty = 0; ty < kTilesY; ty++)
            for (int tx = 0; tx < kTilesX; tx++)
            {
                // The last row of tiles hangs over the frame's edge: 1080 - 33 * 32 leaves 24
                // lines, and a full 32 would write past the buffer.
                int t_height = kFrameHeight - ty * kTile < kTile ? kFrameHeight - ty * kTile : kTile;
                // The offset counts pixels, while the strides passed below are in bytes (7,680 for
                // the frame, 128 for a tile). Tile (1, 1) starts at pixel 32 * 1920 + 32 = 61,472.
                uint32_t *t_dst = f.frame.data() + (size_t)ty * kTile * kFrameWidth + tx * kTile;
                t_combine(t_dst, kFrameWidth * 4, f.tiles[ty * kTilesX + tx].data(), kTile * 4, kTile, t_height, 255);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}

void Pixman(benchmark::State &state, pixman_op_t p_op)
{
    Frame &f = TheFrame();
    // The images wrap the shared buffers without copying them. The x8 format makes pixman take the
    // frame as opaque, whatever its top byte holds.
    pixman_image_t *t_frame = pixman_image_create_bits(PIXMAN_x8r8g8b8, kFrameWidth, kFrameHeight, f.frame.data(), kFrameWidth * 4);
    std::vector<pixman_image_t *> t_tiles;
    for (std::vector<uint32_t> &t_tile : f.tiles)
        t_tiles.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kTile, kTile, t_tile.data(), kTile * 4));
    for (auto _ : state)
    {
        for (int ty = 0; ty < kTilesY; ty++)
            for (int tx = 0; tx < kTilesX; tx++)
            {
                int t_height = kFrameHeight - ty * kTile < kTile ? kFrameHeight - ty * kTile : kTile;
                pixman_image_composite32(p_op, t_tiles[ty * kTilesX + tx], nullptr, t_frame, 0, 0, 0, 0, tx * kTile, ty * kTile, kTile, t_height);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
    for (pixman_image_t *t_tile : t_tiles)
        pixman_image_unref(t_tile);
    pixman_image_unref(t_frame);
}
} // namespace

// Source-over: ink 29 against PIXMAN_OP_OVER.
static void BM_EngineSourceOver(benchmark::State &state) { Engine(state, 29); }
static void BM_PixmanSourceOver(benchmark::State &state) { Pixman(state, PIXMAN_OP_OVER); }
// A blend mode: ink 40 (blendScreen) against PIXMAN_OP_SCREEN.
static void BM_EngineScreen(benchmark::State &state) { Engine(state, 40); }
static void BM_PixmanScreen(benchmark::State &state) { Pixman(state, PIXMAN_OP_SCREEN); }
// An ink operation: ink 37 (blendXor) against PIXMAN_OP_XOR.
static void BM_EngineXor(benchmark::State &state) { Engine(state, 37); }
// Over an opaque destination XOR loses its source term and leaves the destination times (1 -
// source alpha), so an opaque tile pixel turns the frame black there.
static void BM_PixmanXor(benchmark::State &state) { Pixman(state, PIXMAN_OP_XOR); }
// A raster ink, srcXor (ink 6), which pixman has no operator for.
static void BM_EngineSrcXor(benchmark::State &state) { Engine(state, 6); }
// Registered in pairs so that each engine row in the report is followed by its peer; srcXor stands
// alone at the end.
BENCHMARK(BM_EngineSourceOver);
BENCHMARK(BM_PixmanSourceOver);
BENCHMARK(BM_EngineScreen);
BENCHMARK(BM_PixmanScreen);
BENCHMARK(BM_EngineXor);
BENCHMARK(BM_PixmanXor);
BENCHMARK(BM_EngineSrcXor);
