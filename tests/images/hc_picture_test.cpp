// Classic stack pictures become images holding their pixels: the sample
// stacks gen_hc_stacks.py writes are imported with the image kind installed
// and each picture's pixels compared with what the independent decoder
// (hc_woba.py) gives for the same data: black, white where the mask lets
// it show, clear elsewhere.

#include "images/image_control.h"

#include "images/image_rep_kinds.h"
#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/hc_import.h"
#include "objects/hooks.h"
#include "objects/stack.h"
#include "startup/clear_globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Runs through the shell and gathers standard output until end of file. A pipe that cannot be
// opened gives an empty string, and the exit status is not passed on, so callers notice a failed
// script by absent files or output.
std::string RunPython(const std::string &p_args)
{
    std::string t_command = "python3 " + p_args;
    FILE *t_pipe = popen(t_command.c_str(), "r");
    std::string t_out;
    if (t_pipe == nullptr)
        return t_out;
    char t_buffer[65536];
    size_t n;
    while ((n = fread(t_buffer, 1, sizeof(t_buffer), t_pipe)) > 0)
        t_out.append(t_buffer, n);
    pclose(t_pipe);
    return t_out;
}

// The picture's pixels as letters: B opaque black, W opaque white, . clear.
std::string Letters(const TsImageBitmap *p_bitmap)
{
    std::string t_out;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            // The stride counts bytes while the pixels are 32-bit words, hence the division by 4:
            // a stride of 64 steps 16 words per row, even when the width is smaller.
            uint32_t t_pixel = p_bitmap->pixels[size_t(y) * (p_bitmap->stride / 4) + x];
            // Alpha is tested first, so 0x00FFFFFF is clear whatever its colour bits say. Any
            // other colour or a partial alpha becomes a question mark.
            t_out += (t_pixel >> 24) == 0 ? '.' : t_pixel == 0xFF000000u ? 'B' : t_pixel == 0xFFFFFFFFu ? 'W' : '?';
        }
    return t_out;
}

// Each test runs with the global object hooks pointing at the real image functions and a fresh
// folder of generated stacks; the previous hooks are kept in members and put back afterwards.
class HcPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        X_clear_globals();
        m_create = Tsobjectcreateimagehook;
        m_pixels = Tsobjectsetimagepixelshook;
        Tsobjectcreateimagehook = TsImageCreateControl;
        Tsobjectsetimagepixelshook = TsImageSetControlPixels;
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        // Its result points into this local, which is why the name is copied into m_folder.
        char t_template[] = "/tmp/hc_pictures_XXXXXX";
        const char *t_dir = mkdtemp(t_template);
        ASSERT_NE(t_dir, nullptr);
        m_folder = t_dir;
        RunPython(std::string(TS_TEST_DATA_DIR) + "/gen_hc_stacks.py stacks " + m_folder);
    }
    void TearDown() override
    {
        Tsobjectcreateimagehook = m_create;
        Tsobjectsetimagepixelshook = m_pixels;
        std::string t_command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(system(t_command.c_str()), 0);
        X_clear_globals();
    }

    TsObjectCreateImageHook m_create = nullptr;
    TsObjectSetImagePixelsHook m_pixels = nullptr;
    std::string m_folder;
};

TEST_F(HcPictureTest, ImportedPicturesHoldTheIndependentDecodersPixels)
{
    for (uint32_t t_version : {1u, 2u})
    {
        SCOPED_TRACE(t_version);
        std::ifstream t_in(m_folder + "/raw" + std::to_string(t_version) + ".stak", std::ios::binary);
        std::vector<uint8_t> t_bytes((std::istreambuf_iterator<char>(t_in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(t_bytes.empty());
        TsStringRef t_path = nullptr, t_log = nullptr;
        // Only a name for the import: the data comes from the bytes already read out of m_folder.
        ASSERT_TRUE(TsStringCreateWithCString("/stacks/Home.stak", t_path));
        TsStack *t_stack = nullptr;
        ASSERT_EQ(TsHcImportBytes(t_path, t_bytes.data(), uint32_t(t_bytes.size()), t_stack, t_log), IO_NORMAL);
        TsValueRelease(t_path);
        if (t_log != nullptr)
            TsValueRelease(t_log);
        ASSERT_NE(t_stack, nullptr);

        // Each record is id, width, height and the letters row by row, separated by white space.
        // The loop ends at the first record that does not parse.
        std::istringstream t_expected(RunPython(std::string(TS_TEST_DATA_DIR) + "/gen_hc_stacks.py pictures " +
                                                std::to_string(t_version)));
        uint32_t t_id = 0, t_width = 0, t_height = 0;
        std::string t_pixels;
        int t_count = 0;
        while (t_expected >> t_id >> t_width >> t_height >> t_pixels)
        {
            SCOPED_TRACE(t_id);
            TsControl *t_control = t_stack->getcontrolid(kTsObjectTypeImage, t_id, false);
            if (t_control == nullptr)
                t_control = static_cast<TsControl *>(t_stack->getobjid(kTsObjectTypeImage, t_id));
            ASSERT_NE(t_control, nullptr);
            // The property table shows that the control really is a TsImage, which the static_cast
            // below relies on.
            ASSERT_EQ(t_control->getpropertytable(), &TsImage::kPropertyTable);
            TsImage *t_image = static_cast<TsImage *>(t_control);
            EXPECT_EQ(t_image->getrect().width, t_width);
            EXPECT_EQ(t_image->getrect().height, t_height);
            TsImageBitmap *t_bitmap = nullptr;
            // The bitmap belongs to the caller after a successful decode and is released at the
            // end of each round.
            ASSERT_TRUE(t_image->decodebitmap(t_bitmap));
            EXPECT_EQ(t_bitmap->width, t_width);
            EXPECT_EQ(t_bitmap->height, t_height);
            EXPECT_EQ(Letters(t_bitmap), t_pixels);
            TsImageFreeBitmap(t_bitmap);
            t_count++;
        }
        // Without this count, empty script output would skip the loop and the test would pass with
        // nothing compared.
        EXPECT_EQ(t_count, 2);
        t_stack->destroy();
    }
}

} // namespace
