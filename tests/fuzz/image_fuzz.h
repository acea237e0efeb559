// The image readers' fuzz targets share this: the input as a memory stream,
// read by one format's loader (header, then every frame), the first frame
// written again by that format's writer and read back. Images whose header
// claims more than a million pixels are read for their header only, so that
// runs stay fast and within the fuzzer's memory limit.

#ifndef TS_TESTS_FUZZ_IMAGE_FUZZ_H
#define TS_TESTS_FUZZ_IMAGE_FUZZ_H

#include "fuzz_support.h"

#include "images/image_codecs.h"
#include "images/image_loader.h"

#include <cstdio>
#include <unistd.h>

namespace image_fuzz
{

// The input being run, written out by Fail: the engine's own SIGABRT
// handler stands in front of libFuzzer's, which then saves nothing.
inline const uint8_t *s_input = nullptr;
inline size_t s_input_size = 0;

[[noreturn]] inline void Fail(const char *p_what)
{
    fprintf(stderr, "image fuzz failure: %s\n", p_what);
    char t_name[64];
    snprintf(t_name, sizeof t_name, "crash-image-%d", int(getpid()));
    if (FILE *t_file = fopen(t_name, "wb"))
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
        fprintf(stderr, "input written to %s\n", t_name);
    }
    abort();
}

// Writes [p_frame] with [p_write], then reads the bytes back with [p_format]'s loader.
template <typename Write>
inline void WriteAndReread(TsImageLoaderFormat p_format, Write p_write)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    uint32_t t_count = 0;
    bool t_written = p_write(t_out, t_count);
    void *t_block = nullptr;
    size_t t_length = 0;
    if (TsS_closetakingbuffer(t_out, t_block, t_length) != IO_NORMAL)
        Fail("the written bytes cannot be taken");
    if (t_written && t_count != t_length)
        Fail("the reported count is not what reached the stream");
    if (t_written)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_block, uint32_t(t_length));
        TsImageLoader *t_loader = nullptr;
        if (!TsImageLoader::LoaderForStreamWithFormat(t_in, p_format, t_loader))
            Fail("no loader for the written bytes");
        TsBitmapFrame *t_frames = nullptr;
        uint32_t t_frame_count = 0;
        if (!t_loader->GetFrames(t_frames, t_frame_count) || t_frame_count != 1)
            Fail("what the engine wrote does not read again");
        delete t_loader;
        TsS_close(t_in);
    }
    TsMemoryDeallocate(t_block);
}

template <typename Rewrite>
inline void Run(const uint8_t *p_data, size_t p_size, TsImageLoaderFormat p_format, Rewrite p_rewrite)
{
    fuzz_support::Start();
    if (p_size > (16u << 20))
        return;
    s_input = p_data;
    s_input_size = p_size;
    TsSystemFileHandle *t_stream = TsS_fakeopen(p_data, uint32_t(p_size));
    TsImageLoader *t_loader = nullptr;
    if (!TsImageLoader::LoaderForStreamWithFormat(t_stream, p_format, t_loader))
        Fail("no loader");
    uint32_t t_width = 0, t_height = 0;
    if (t_loader->GetGeometry(t_width, t_height) && uint64_t(t_width) * t_height <= (1u << 20))
    {
        TsBitmapFrame *t_frames = nullptr;
        uint32_t t_count = 0;
        if (t_loader->TakeFrames(t_frames, t_count))
        {
            for (uint32_t i = 0; i < t_count; i++)
                if (t_frames[i].image == nullptr || t_frames[i].image->stride != t_frames[i].image->width * 4)
                    Fail("a frame without a whole bitmap");
            // An image without pixels (a side of 0) is not written again.
            if (t_count != 0 && t_frames[0].image->width != 0 && t_frames[0].image->height != 0)
                p_rewrite(t_frames[0].image);
            TsImageFreeFrames(t_frames, t_count);
        }
    }
    delete t_loader;
    TsS_close(t_stream);
}

} // namespace image_fuzz

#endif
