// The classic stack importer: the picture decoder against an independent
// decoder in Python (pixel for pixel), the stacks our own writer makes in
// every container and both versions checked field by field, and bad input
// (cut files, lying sizes, repeated ids, repeated page entries, overrunning
// rows) refused with a clear error and never read past its end.

#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/card_layer.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/hc_import.h"
#include "objects/hc_stak.h"
#include "objects/rings.h"
#include "objects/stack.h"

namespace
{

using objects_test::Bytes;

std::string RunPython(const std::string &p_args)
{
    // The exit status isn't looked at. A script that fails gives little or no output, and the
    // callers notice through their count of cases or through a file that reads as empty.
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

Bytes FromHex(const std::string &p_hex)
{
    Bytes t_bytes;
    // The scripts print fields separated by blanks, and an empty field would vanish when read with
    // >>, so "-" stands for no bytes.
    if (p_hex == "-")
        return t_bytes;
    // Two digits make a byte, so "12ab01" gives 12 AB 01. The bound i + 1 leaves out a single
    // digit left at the end.
    for (size_t i = 0; i + 1 < p_hex.size(); i += 2)
        t_bytes.push_back(uint8_t(std::stoi(p_hex.substr(i, 2), nullptr, 16)));
    return t_bytes;
}

Bytes ReadFile(const std::string &p_path)
{
    // A file that can't be opened gives empty bytes, not an error, so callers that need the
    // content check for that first.
    std::ifstream t_in(p_path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(t_in)), std::istreambuf_iterator<char>());
}

std::string NameOf(const TsObject *p_object)
{
    // The null check matters because building a std::string from a null pointer is undefined; an
    // unnamed object compares as "".
    if (p_object->getname() == nullptr)
        return "";
    return TsStringGetCString(TsNameGetString(p_object->getname()));
}

std::string ScriptOf(const TsObject *p_object)
{
    return p_object->getscript() == nullptr ? "" : TsStringGetCString(p_object->getscript());
}

std::string LogText(TsStringRef p_log)
{
    return p_log == nullptr ? "" : TsStringGetCString(p_log);
}

class HcImportTest : public objects_test::ObjectsTest
{
protected:
    // Imports [p_bytes] from an exact-size heap copy, so that a read past
    // the end shows under the address sanitizer.
    IO_stat Import(const Bytes &p_bytes, TsStack *&r_stack, std::string *r_log = nullptr)
    {
        // Empty input still gets a block of one byte to point at, while the size handed to the
        // importer stays 0.
        uint8_t *t_copy = new uint8_t[p_bytes.size() == 0 ? 1 : p_bytes.size()];
        if (!p_bytes.empty())
            memcpy(t_copy, p_bytes.data(), p_bytes.size());
        TsStringRef t_path = nullptr;
        // 17 is the length of the path without its final zero. For a raw stack the last part of
        // this path, "Home.stak", becomes the stack's name, and the log's first line quotes the
        // whole path.
        EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>("/stacks/Home.stak"), 17, t_path));
        TsStringRef t_log = nullptr;
        IO_stat t_stat = TsHcImportBytes(t_path, t_copy, uint32_t(p_bytes.size()), r_stack, t_log);
        if (r_log != nullptr)
            *r_log = LogText(t_log);
        TsValueRelease(t_log);
        TsValueRelease(t_path);
        // The input is gone before the caller looks at the stack, so names, scripts and texts that
        // still pointed into it would show up under the address sanitizer.
        delete[] t_copy;
        return t_stat;
    }
    // Takes null as well, so tests of refused input can call it without asking whether a stack was
    // made; the freeing of deleted objects runs in either case.
    void Drop(TsStack *p_stack)
    {
        if (p_stack != nullptr)
            p_stack->destroy();
        (void)TsObjectFreeDeleted();
    }
    // The folder of the written stacks, made once and removed at exit.
    static std::string &FolderName()
    {
        // Kept apart from Folder so that the exit handler, a lambda that can capture nothing, can
        // reach the name. The string is built before the handler is registered, and exit undoes
        // things in reverse order, so it still exists when the handler runs.
        static std::string s_folder;
        return s_folder;
    }
    static std::string Folder()
    {
        std::string &t_folder = FolderName();
        if (t_folder.empty())
        {
            // mkdtemp writes the chosen name over the six X's, so this must be a writable array
            // and not a pointer to a literal.
            char t_template[] = "/tmp/hc_stacks_XXXXXX";
            const char *t_dir = mkdtemp(t_template);
            // On failure the name stays empty, so the next call tries again, and the files asked
            // for under the returned folder read as empty.
            if (t_dir == nullptr)
                return "/nonexistent";
            t_folder = t_dir;
            RunPython(std::string(TS_TEST_DATA_DIR) + "/gen_hc_stacks.py stacks " + t_folder);
            atexit([] {
                std::string t_command = "rm -rf '" + FolderName() + "'";
                if (system(t_command.c_str()) != 0)
                    fprintf(stderr, "could not remove %s\n", FolderName().c_str());
            });
        }
        return t_folder;
    }
};

// [SECTION] The picture decoder

TEST_F(HcImportTest, DecoderMatchesTheIndependentDecoderOnRandomStreams)
{
    // Each output line is one case: width, height, the encoded stream and the expected plane, the
    // last two in hex. The 400 asked for here is the number checked after the loop.
    std::istringstream t_cases(RunPython(std::string(TS_TEST_DATA_DIR) + "/hc_woba.py cases 400 45"));
    std::string t_line;
    int t_count = 0;
    while (std::getline(t_cases, t_line))
    {
        std::istringstream t_fields(t_line);
        uint32_t t_width = 0, t_height = 0;
        std::string t_stream, t_plane;
        t_fields >> t_width >> t_height >> t_stream >> t_plane;
        Bytes t_data = FromHex(t_stream), t_expected = FromHex(t_plane);
        // Made anew for each case, so pattern bytes read in by one stream can't colour the rows of
        // the next.
        TsHcPattern t_pattern;
        uint8_t *t_out = nullptr;
        TsStringRef t_log = nullptr;
        ASSERT_TRUE(TsStringCreateMutable(0, t_log));
        ASSERT_TRUE(TsHcBitmapDecode(TsHcSpan{t_data.data(), uint32_t(t_data.size())}, t_width, t_height, t_pattern,
                                     t_log, t_out));
        // Takes as many bytes as the other decoder gave. The decoder's own block may hold spare
        // rows behind the picture, and these aren't compared.
        Bytes t_got(t_out, t_out + t_expected.size());
        EXPECT_EQ(t_got, t_expected) << "case " << t_count << ": " << t_line.substr(0, 200);
        TsMemoryDeleteArray(t_out);
        TsValueRelease(t_log);
        t_count++;
    }
    // Without this check a script that printed nothing would leave the loop unentered and the test
    // would pass.
    EXPECT_EQ(t_count, 400);
}

TEST_F(HcImportTest, DecoderCases)
{
    // A width of 32 makes a row 4 bytes, or 8 hex digits in rows. In the copy case 86 takes the
    // row two above and 85 the row one above: zero, 11223344, its copy, 55667788, then 86 fetches
    // 11223344 and 85 repeats it. The last 85 comes when all six rows are full and changes
    // nothing. In the pattern case A2 runs 84 twice, giving AA and 55 rows, and 83 12 fills the
    // third row with 12.
    const struct
    {
        const char *stream;
        uint32_t width, height;
        const char *rows;
    } t_cases[] = {
        // two zero bytes, one data byte, then one zero byte
        {"12ab01", 32, 1, "0000ab00"},
        // transform 8C on the completed row 80 00 00 00
        {"8c4080000000", 32, 1, "ffffffff"},
        // a repeat count of three, then one
        {"a38282", 32, 5, "ffffffffffffffffffffffffffffffff00000000"},
        // a zero byte introduces the opcode
        {"0082", 32, 1, "ffffffff"},
        // transform 8A: each row XORed with the one above
        {"8a400f0f0f0f40f0f0f0f0", 32, 2, "0f0f0f0fffffffff"},
        // copies of the rows one and two above; above the first, zero
        {"864011223344854055667788868585", 32, 6, "000000001122334411223344556677881122334411223344"},
        // the default pattern bytes, then one read in
        {"a2848312", 32, 3, "aaaaaaaa5555555512121212"},
        // an unknown opcode stops decoding: the rest is zero
        {"8287ff", 32, 2, "ffffffff00000000"},
        // data that ends early leaves the rest zero
        {"1011", 32, 2, "1100000000000000"},
        // a copy longer than the data left stops without reading on
        {"2011", 32, 2, "0000000000000000"},
        // a row copy longer than the data left stops without reading on
        {"80aabb", 32, 1, "00000000"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.stream);
        Bytes t_data = FromHex(t_case.stream);
        TsHcPattern t_pattern;
        uint8_t *t_out = nullptr;
        // The log is null here, so these cases also show that the decoder works without one, even
        // for the streams that stop early.
        ASSERT_TRUE(TsHcBitmapDecode(TsHcSpan{t_data.data(), uint32_t(t_data.size())}, t_case.width, t_case.height,
                                     t_pattern, nullptr, t_out));
        Bytes t_expected = FromHex(t_case.rows);
        EXPECT_EQ(Bytes(t_out, t_out + t_expected.size()), t_expected);
        TsMemoryDeleteArray(t_out);
    }
}

TEST_F(HcImportTest, OverrunningRowsAreLoggedAndBounded)
{
    // 31 black rows asked for, again and again, on a plane of two rows: the
    // extra rows absorb what fits and the rest is refused with a log line.
    Bytes t_data;
    // BF asks for 31 repeats just as A3 above asks for 3, and 82 is a black row, so the 20 pairs
    // ask for 620 rows where the plane has two.
    for (int i = 0; i < 20; i++)
    {
        t_data.push_back(0xBF);
        t_data.push_back(0x82);
    }
    TsHcPattern t_pattern;
    uint8_t *t_out = nullptr;
    TsStringRef t_log = nullptr;
    ASSERT_TRUE(TsStringCreateMutable(0, t_log));
    ASSERT_TRUE(TsHcBitmapDecode(TsHcSpan{t_data.data(), uint32_t(t_data.size())}, 32, 2, t_pattern, t_log, t_out));
    // Two rows of 4 bytes: the picture itself must come out complete and black although the stream
    // ran far beyond it.
    EXPECT_EQ(Bytes(t_out, t_out + 8), Bytes(8, 0xFF));
    EXPECT_NE(LogText(t_log).find("ran off end of image"), std::string::npos) << LogText(t_log);
    TsMemoryDeleteArray(t_out);
    TsValueRelease(t_log);
}

TEST_F(HcImportTest, PictureBlocksMatchTheIndependentDecoderPixelForPixel)
{
    // Each line holds a version, a whole picture block in hex, the size, and one letter a pixel.
    // The last argument is the number of cases checked at the end.
    std::istringstream t_cases(RunPython(std::string(TS_TEST_DATA_DIR) + "/gen_hc_stacks.py bmaps 7 150"));
    std::string t_line;
    int t_count = 0;
    while (std::getline(t_cases, t_line))
    {
        std::istringstream t_fields(t_line);
        uint32_t t_version = 0, t_width = 0, t_height = 0;
        std::string t_block, t_pixels;
        t_fields >> t_version >> t_block >> t_width >> t_height >> t_pixels;
        Bytes t_bytes = FromHex(t_block);
        TsHcPattern t_pattern;
        TsHcbmap t_bmap;
        ASSERT_TRUE(TsHcBitmapParse(TsHcSpan{t_bytes.data(), uint32_t(t_bytes.size())}, t_version, t_pattern, nullptr,
                                    t_bmap));
        uint32_t *t_out = nullptr, w = 0, h = 0;
        ASSERT_TRUE(TsHcBitmapPixels(t_bmap, t_out, w, h));
        EXPECT_EQ(w, t_width);
        EXPECT_EQ(h, t_height);
        std::string t_got;
        // B is opaque black, W opaque white and a dot fully transparent. The question mark stands
        // for any other value, so a wrong colour shows in the failure message. The loop uses the
        // decoder's own size, so a wrong size also changes the length of the string.
        for (uint32_t i = 0; i < w * h; i++)
            t_got += t_out[i] == 0xFF000000u ? 'B' : t_out[i] == 0xFFFFFFFFu ? 'W' : t_out[i] == 0 ? '.' : '?';
        // An empty picture is printed as "-" by the script, for the same reason as in FromHex.
        EXPECT_EQ(t_got.empty() ? "-" : t_got, t_pixels) << "case " << t_count;
        TsMemoryDeleteArray(t_out);
        t_count++;
    }
    EXPECT_EQ(t_count, 150);
}

// [SECTION] Texts, styles, icons, parts and sounds

TEST_F(HcImportTest, TextConversions)
{
    // The literals are split because a hex escape takes in every hex digit after it: "\xB2b" would
    // be read as one number. The signs become operators only in scripts, while a carriage return
    // becomes a newline in both kinds of text.
    const struct
    {
        const char *in;
        bool script;
        const char *out;
    } t_cases[] = {
        {"x\xADy", true, "x<>y"},
        {"a\xB2" "b\xB3" "c\xC2" "d\re", true, "a<=b>=c\\d\ne"},
        {"x\xADy\rz", false, "x\xADy\nz"},
    };
    for (const auto &t_case : t_cases)
    {
        char *t_out = nullptr;
        ASSERT_TRUE(TsHcConvertText(reinterpret_cast<const uint8_t *>(t_case.in), uint32_t(strlen(t_case.in)),
                                    t_case.script, t_out));
        EXPECT_STREQ(t_out, t_case.out);
        TsMemoryDeallocate(t_out);
    }
    // The bits add up on the plain value 0x55: 0x0100 adds 2, 0x0200 adds 0x100 and 0x0400 adds
    // 0x1000, so 0x0700 gives 0x1157. 0x0800 adds nothing, and 0xFFFF gives the plain style
    // instead of every bit at once.
    const uint16_t t_styles[][2] = {{0xFFFF, 0x55}, {0, 0x55},       {0x0100, 0x57},  {0x0200, 0x155},
                                    {0x0400, 0x1055}, {0x8000, 0x4055}, {0x0800, 0x55}, {0x0700, 0x1157}};
    for (const auto &t_style : t_styles)
        EXPECT_EQ(TsHcConvertTextStyle(t_style[0]), t_style[1]) << std::hex << t_style[0];
    // With false an id goes through the map, so 1000 becomes 344; with true it comes back
    // unchanged. Zero stays zero even when mapping.
    EXPECT_EQ(TsHcMapIcon(1000, false), 344u);
    EXPECT_EQ(TsHcMapIcon(12345, false), 330u);
    EXPECT_EQ(TsHcMapIcon(24694, false), 330u); // the first of its two entries
    EXPECT_EQ(TsHcMapIcon(1000, true), 1000u);
    EXPECT_EQ(TsHcMapIcon(0, false), 0u);
}

TEST_F(HcImportTest, PartRectangleAndSoundRate)
{
    // size 34; id 7; field; top 10, left 20, bottom 29, right 119; name "f".
    Bytes t_part = {0, 34, 0, 7, 2, 0, 0, 10, 0, 20, 0, 29, 0, 119};
    // Zeros fill the record up to the name at offset 30; the four bytes added next bring it to the
    // 34 that its size field claims.
    t_part.resize(30, 0);
    t_part.insert(t_part.end(), {'f', 0, 0, 0});
    TsHcpart t_record;
    uint16_t t_size = 0;
    ASSERT_TRUE(TsHcPartParse(TsHcSpan{t_part.data(), uint32_t(t_part.size())}, 0, t_record, t_size));
    EXPECT_EQ(t_record.left, 20);
    EXPECT_EQ(t_record.top, 10);
    // The right and bottom edges belong to the part, so one is added: 119 - 20 + 1 = 100 wide and
    // 29 - 10 + 1 = 20 high.
    EXPECT_EQ(t_record.width, 100);
    EXPECT_EQ(t_record.height, 20);
    EXPECT_STREQ(t_record.name, "f");
    // A size that claims more than the block holds is refused.
    t_part[1] = 36;
    // The claimed size of 36 is two more than the 34 bytes present. A fresh record keeps the first
    // parse's values out of this one.
    TsHcpart t_lying;
    EXPECT_FALSE(TsHcPartParse(TsHcSpan{t_part.data(), uint32_t(t_part.size())}, 0, t_lying, t_size));

    // Format 1, header at 20: 4 samples at rate 22254, base note 72.
    Bytes t_sound(42, 0);
    t_sound[1] = 1;
    // The low byte of the header's offset, so the fields below count from 20: length at 24 to 27,
    // rate from 28, the kind of samples at 40, base note at 41. The samples begin at 42, right
    // behind the header.
    t_sound[19] = 20;
    t_sound[27] = 4;
    t_sound[28] = 22254 >> 8;
    t_sound[29] = 22254 & 0xFF;
    t_sound[41] = 72;
    t_sound.insert(t_sound.end(), {0x80, 0x00, 0xFF, 0x7F});
    TsHcsnd t_snd;
    ASSERT_TRUE(TsHcSoundParse(TsHcSpan{t_sound.data(), uint32_t(t_sound.size())}, t_snd));
    // A base note of 72 is 12 semitones above 60, one octave, so the rate is halved: 22254 / 2 =
    // 11127.
    EXPECT_EQ(t_snd.rate, 11127);
    ASSERT_EQ(t_snd.count, 4u);
    // The source samples are unsigned around 80 and the result is signed around 0, so each top bit
    // is flipped: 80 becomes 00 and FF becomes 7F.
    EXPECT_EQ(Bytes(t_snd.samples, t_snd.samples + 4), (Bytes{0x00, 0x80, 0x7F, 0xFF}));
    t_sound[40] = 1; // not plain samples
    TsHcsnd t_refused;
    EXPECT_FALSE(TsHcSoundParse(TsHcSpan{t_sound.data(), uint32_t(t_sound.size())}, t_refused));
}

// [SECTION] Whole stacks

TsControl *FindControl(TsControl *p_ring, const std::string &p_name)
{
    // Searches depth first: a group's children come before the control after the group, and the
    // first match wins. Callers cast the result to the kind they expect, so the names in the
    // written stacks must tell the controls apart.
    TsControl *t_control = p_ring;
    if (t_control == nullptr)
        return nullptr;
    // The list is a ring without a null end, so the head is visited first and meeting it again
    // ends the walk; testing before the first step would end it at once.
    do
    {
        if (NameOf(t_control) == p_name)
            return t_control;
        if (t_control->gettype() == kTsObjectTypeGroup)
        {
            TsControl *t_inner = FindControl(static_cast<TsGroup *>(t_control)->getcontrols(), p_name);
            if (t_inner != nullptr)
                return t_inner;
        }
        t_control = static_cast<TsControl *>(t_control->next());
    } while (t_control != p_ring);
    return nullptr;
}

std::map<uint32_t, std::string> CardTexts(TsOpaqueControl *p_control)
{
    // Keyed by card id, with 0 for text shared by all cards. The map sorts its keys, so the order
    // of the ring isn't checked.
    std::map<uint32_t, std::string> t_texts;
    TsCdata *t_data = p_control->getcarddata();
    if (t_data == nullptr)
        return t_texts;
    TsCdata *t_node = t_data;
    do
    {
        // An entry without text carries only an on or off state, as the check box below does, and
        // is shown by a word in angle brackets so that it can't be taken for an empty text.
        t_texts[t_node->getid()] = t_node->gettext() != nullptr ? t_node->gettext() : (t_node->getset() ? "<set>" : "<clear>");
        t_node = t_node->next();
    } while (t_node != t_data);
    return t_texts;
}

TEST_F(HcImportTest, WrittenStacksImportFieldByField)
{
    // The same content in three containers and two versions. A raw file has no name inside, so the
    // path gives it; the others carry their own name and also resources.
    const struct
    {
        const char *file;
        uint32_t version;
        const char *name;
        bool resources;
    } t_files[] = {
        {"raw1.stak", 1, "Home.stak", false},     {"raw2.stak", 2, "Home.stak", false},
        {"macbinary1.bin", 1, "Home MB", true},   {"macbinary2.bin", 2, "Home MB", true},
        {"binhex1.hqx", 1, "Home BH", true},      {"binhex2.hqx", 2, "Home BH", true},
    };
    for (const auto &t_file : t_files)
    {
        SCOPED_TRACE(t_file.file);
        Bytes t_bytes = ReadFile(Folder() + "/" + t_file.file);
        // Tells a generator that made no file apart from an importer that refused one.
        ASSERT_FALSE(t_bytes.empty());
        TsStack *t_stack = nullptr;
        std::string t_log;
        ASSERT_EQ(Import(t_bytes, t_stack, &t_log), IO_NORMAL) << t_log;
        ASSERT_NE(t_stack, nullptr);
        EXPECT_EQ(NameOf(t_stack), t_file.name);
        EXPECT_EQ(ScriptOf(t_stack), "on openStack\n  if x <> y then beep\nend openStack");
        // Version 1 cards are always 512 by 342.
        EXPECT_EQ(t_stack->getrect().width, t_file.version == 1 ? 512 : 640);
        EXPECT_EQ(t_stack->getrect().height, t_file.version == 1 ? 342 : 400);
        EXPECT_TRUE(t_stack->hcaddress());
        EXPECT_TRUE(t_stack->hcstack());

        // Cards in page order; the card no page keeps is left out.
        std::vector<std::string> t_names;
        std::vector<uint32_t> t_ids;
        std::vector<bool> t_marks;
        TsCard *t_card = t_stack->getcards();
        ASSERT_NE(t_card, nullptr);
        do
        {
            t_names.push_back(NameOf(t_card));
            t_ids.push_back(t_card->getid());
            t_marks.push_back(t_card->getmark());
            t_card = static_cast<TsCard *>(t_card->next());
        } while (t_card != t_stack->getcards());
        // The order is neither that of the ids nor that of the names, so cards sorted by id would
        // fail here. Id 102 is absent from the list that follows.
        EXPECT_EQ(t_names, (std::vector<std::string>{"Fourth", "First", "Second"}));
        EXPECT_EQ(t_ids, (std::vector<uint32_t>{103, 100, 101}));
        EXPECT_EQ(t_marks, (std::vector<bool>{false, false, true}));
        // The ring's head is "Fourth", so the card named "First", id 100, is the one after it. The
        // layers and texts checked below belong to that card.
        TsCard *t_first = static_cast<TsCard *>(t_stack->getcards()->next());
        TsCard *t_second = static_cast<TsCard *>(t_first->next());
        EXPECT_EQ(ScriptOf(t_first), "on y\nend y");
        EXPECT_TRUE((t_second->getflags() & kTsCardFlagDontSearch) != 0);

        // The first card's layers: background, hidden picture, field, button.
        std::vector<uint32_t> t_layers;
        TsObjptr *t_entry = t_first->getlayers();
        ASSERT_NE(t_entry, nullptr);
        do
        {
            t_layers.push_back(t_entry->getid());
            t_entry = t_entry->next();
        } while (t_entry != t_first->getlayers());
        // Ids after the highest read (the card picture 3001): card parts
        // first, then the background's.
        EXPECT_EQ(t_layers, (std::vector<uint32_t>{2000, 3001, 3002, 3003}));

        // The first card's picture is hidden; the background's is shown.
        TsControl *t_picture = t_stack->getcontrolid(kTsObjectTypeImage, 3001, false);
        ASSERT_NE(t_picture, nullptr);
        EXPECT_EQ(t_picture->getflags() & kTsObjectFlagVisible, 0u);
        // The edges move outwards to multiples of 32: left 40 goes down to 32, and a width of 96,
        // three words, puts the right edge at 128.
        EXPECT_EQ(t_picture->getrect().x, 32); // left 40 widened to a whole word
        EXPECT_EQ(t_picture->getrect().width, 96);

        TsGroup *t_bg = static_cast<TsGroup *>(FindControl(t_stack->getcontrols(), "Main bg"));
        ASSERT_NE(t_bg, nullptr);
        EXPECT_EQ(t_bg->getid(), 2000u);
        EXPECT_TRUE(t_bg->isbackground());
        EXPECT_TRUE(t_bg->isshared());
        EXPECT_TRUE((t_bg->getflags() & kTsGroupFlagCantDelete) != 0);
        EXPECT_EQ(ScriptOf(t_bg), "on x\nend x");
        // The background's picture is its bottom child.
        ASSERT_NE(t_bg->getcontrols(), nullptr);
        EXPECT_EQ(t_bg->getcontrols()->gettype(), kTsObjectTypeImage);
        EXPECT_EQ(t_bg->getcontrols()->getid(), 3000u);
        // Shown, unlike the card's picture above, so the visible flag must come from each picture
        // and can't be one fixed value.
        EXPECT_NE(t_bg->getcontrols()->getflags() & kTsObjectFlagVisible, 0u);

        auto *t_title = static_cast<TsOpaqueControl *>(FindControl(t_stack->getcontrols(), "Title"));
        ASSERT_NE(t_title, nullptr);
        EXPECT_EQ(t_title->gettype(), kTsObjectTypeField);
        EXPECT_EQ(t_title->getid(), 3004u);
        EXPECT_EQ(t_title->getaltid(), 1);
        EXPECT_EQ(t_title->getrect().x, 20);
        EXPECT_EQ(t_title->getrect().y, 10);
        EXPECT_EQ(t_title->getrect().width, 100);
        EXPECT_EQ(t_title->getrect().height, 20);
        // Masking first and then comparing with the same mask asks that all four bits be on, and
        // leaves the other flags free.
        EXPECT_EQ(t_title->getflags() & 0x800160u, 0x800160u); // scrolling: vScrollbar, border, opaque, 3-D
        EXPECT_EQ(t_title->getleftmargin(), 14);
        // The background's own text and the first card's text for it.
        EXPECT_EQ(CardTexts(t_title),
                  (std::map<uint32_t, std::string>{{0, "shared text"}, {100, "Card 100 title"}}));

        auto *t_notes = static_cast<TsOpaqueControl *>(FindControl(t_stack->getcontrols(), "Notes"));
        ASSERT_NE(t_notes, nullptr);
        EXPECT_EQ(t_notes->getid(), 3002u);
        EXPECT_EQ(t_notes->getflags() & 0x40160u, 0x40160u); // lockText, rectangle style
        EXPECT_EQ(t_notes->getleftmargin(), 8);
        ASSERT_NE(t_notes->getfontattrs(), nullptr);
        EXPECT_EQ(TsStringGetCString(TsNameGetString(t_notes->getfontattrs()->name)), std::string("Geneva"));
        EXPECT_EQ(t_notes->getfontattrs()->size, 9);
        EXPECT_EQ(t_notes->getfontattrs()->style, 0x57);
        // This field belongs to the card and not to the background, so its text stands under card
        // 100 alone and there is no shared entry for 0.
        EXPECT_EQ(CardTexts(t_notes), (std::map<uint32_t, std::string>{{100, "Line one\nLine two"}}));

        auto *t_check = static_cast<TsOpaqueControl *>(FindControl(t_stack->getcontrols(), "Check"));
        ASSERT_NE(t_check, nullptr);
        EXPECT_EQ(t_check->gettype(), kTsObjectTypeButton);
        // The low three bits hold the style as one number, so the whole value is compared; testing
        // for single bits would also accept other styles.
        EXPECT_EQ(t_check->getflags() & 0x7u, 3u);     // check box
        EXPECT_EQ(t_check->getflags() & 0x600u, 0u);   // left-aligned
        EXPECT_EQ(t_check->getflags() & 0x20000u, 0u); // no icon
        EXPECT_EQ(CardTexts(t_check), (std::map<uint32_t, std::string>{{100, "<set>"}}));

        auto *t_next = static_cast<TsOpaqueControl *>(FindControl(t_stack->getcontrols(), "Next"));
        ASSERT_NE(t_next, nullptr);
        EXPECT_EQ(t_next->getid(), 3005u);
        EXPECT_EQ(ScriptOf(t_next), "on mouseUp\n  go next\nend mouseUp");
        EXPECT_TRUE((t_next->getflags() & 0x20000u) != 0); // shows its icon
        EXPECT_EQ(t_next->gettextheight(), 12);

        // Icons and cursors come from a resource fork only.
        EXPECT_EQ(FindControl(t_stack->getcontrols(), "HC Icons") != nullptr, t_file.resources);
        EXPECT_EQ(FindControl(t_stack->getcontrols(), "HC cursors") != nullptr, t_file.resources);
        if (t_file.resources)
        {
            EXPECT_NE(FindControl(t_stack->getcontrols(), "hand"), nullptr);
            EXPECT_NE(t_log.find("Not converting STR  id     7 \"hello\""), std::string::npos) << t_log;
            // The sound "beep" (format 1, rate 22254, base note 72, samples
            // 80 00 FF 7F) is an audio clip of signed samples an octave
            // lower: size 4, the samples with their top bits flipped, then
            // format 0, 1 channel, 1 byte a sample, rate 11127.
            TsObject *t_clip = t_stack->getaclips();
            ASSERT_NE(t_clip, nullptr);
            // An object that is its own neighbour is alone in its ring, so exactly one clip was
            // made.
            EXPECT_EQ(TsRingNext(t_clip), t_clip);
            EXPECT_EQ(TsStringGetCString(TsNameGetString(t_clip->getname())), std::string("beep"));
            // The clip is checked through the bytes it saves to a stream in memory. Closing the
            // stream hands its buffer to the test, which copies it and then frees it.
            TsSystemFileHandle *t_stream = TsS_fakeopenwrite();
            ASSERT_EQ(t_clip->save(t_stream, 0, false), IO_NORMAL);
            void *t_buffer = nullptr;
            size_t t_length = 0;
            ASSERT_EQ(TsS_closetakingbuffer(t_stream, t_buffer, t_length), IO_NORMAL);
            const Bytes t_tail = {0, 0, 0, 4, 0x00, 0x80, 0x7F, 0xFF, 0, 0, 0, 1, 0, 1, 11127 >> 8, 11127 & 0xFF};
            std::string t_record(static_cast<char *>(t_buffer), t_length);
            TsMemoryDeallocate(t_buffer);
            EXPECT_EQ(t_record[0], 20); // the audio clip's tag
            // Both strings are built from a range of bytes, not from a C string, so the zeros
            // inside them are compared and don't end them.
            EXPECT_NE(t_record.find(std::string(t_tail.begin(), t_tail.end())), std::string::npos);
        }
        else
            EXPECT_EQ(t_stack->getaclips(), nullptr);
        // 3005 is the id of "Next", the last part numbered. With resources the stack's own id ends
        // two higher, so objects made from them draw on the same numbering.
        EXPECT_EQ(t_stack->getid(), t_file.resources ? 3007u : 3005u);
        // rfind with position 0 can match only at the start, so this asks that the log begin with
        // the line.
        EXPECT_EQ(t_log.rfind("Loading stack /stacks/Home.stak...", 0), 0u) << t_log;
        EXPECT_NE(t_log.find("Error: Unknown object type 3"), std::string::npos) << t_log;
        // An unknown block is logged and passed over in the raw and MacBinary forms, and the
        // import still succeeds. In BinHex form it ends the import, which the next test checks.
        if (std::string(t_file.file).find("binhex") == std::string::npos)
        {
            EXPECT_NE(t_log.find("Error: unknown section type -> 58545241"), std::string::npos) << t_log;
        }
        Drop(t_stack);
    }
}

TEST_F(HcImportTest, UnknownBlockInBinHexFormEndsTheImport)
{
    TsStack *t_stack = nullptr;
    std::string t_log;
    EXPECT_EQ(Import(ReadFile(Folder() + "/binhex_unknown.hqx"), t_stack, &t_log), IO_ERROR);
    EXPECT_EQ(t_stack, nullptr);
    EXPECT_NE(t_log.find("unknown section type -> 58545241"), std::string::npos) << t_log;
}

// [SECTION] Bad input

// The offsets of the blocks of a raw stack.
std::vector<uint32_t> BlockOffsets(const Bytes &p_bytes)
{
    // Each block starts with a big-endian size of 4 bytes that counts its own header, then a type
    // of 4 bytes. A size of 0x100 at offset 0 puts the next block at 256.
    std::vector<uint32_t> t_offsets;
    uint32_t t_at = 0;
    while (t_at + 8 <= p_bytes.size())
    {
        t_offsets.push_back(t_at);
        uint32_t t_size = uint32_t(p_bytes[t_at] << 24 | p_bytes[t_at + 1] << 16 | p_bytes[t_at + 2] << 8 |
                                   p_bytes[t_at + 3]);
        // A size under 8 can't cover its own header, and a size of 0 would leave t_at in place and
        // the loop would never end. The offset has been noted by then, so such a block is still
        // listed.
        if (t_size < 8)
            break;
        t_at += t_size;
    }
    return t_offsets;
}

TEST_F(HcImportTest, FilesCutAtEveryBlockBoundaryAndInsideBlocksAreRefused)
{
    for (const char *t_name : {"raw1.stak", "raw2.stak", "macbinary2.bin", "binhex2.hqx"})
    {
        SCOPED_TRACE(t_name);
        Bytes t_whole = ReadFile(Folder() + "/" + t_name);
        std::vector<uint32_t> t_cuts;
        // Only the raw files, whose names start with r, have blocks from offset 0; the other forms
        // wrap them, so they get just the evenly spaced cuts.
        if (t_name[0] == 'r')
            for (uint32_t t_at : BlockOffsets(t_whole))
            {
                t_cuts.push_back(t_at);
                // Five bytes in, the size is complete but only one byte of the type is there, so
                // the cut falls inside the header.
                t_cuts.push_back(t_at + 5);
            }
        // and every 37th byte through the file
        for (uint32_t t_at = 0; t_at < t_whole.size(); t_at += 37)
            t_cuts.push_back(t_at);
        // A MacBinary file ends in padding after its forks.
        uint64_t t_end = t_whole.size();
        if (t_name[0] == 'm')
        {
            // The two fork lengths stand in the 128-byte header, 4 bytes each and big-endian, the
            // data fork's first.
            uint32_t t_data = uint32_t(t_whole[83] << 24 | t_whole[84] << 16 | t_whole[85] << 8 | t_whole[86]);
            uint32_t t_rsrc = uint32_t(t_whole[87] << 24 | t_whole[88] << 16 | t_whole[89] << 8 | t_whole[90]);
            // The data fork is padded to a multiple of 128 before the resource fork begins: a
            // length of 300 takes (300 + 127) / 128 = 3 units, or 384. The sum is done in 64 bits
            // so that adding 127 can't wrap.
            t_end = 128 + (uint64_t(t_data) + 127) / 128 * 128 + t_rsrc;
        }
        for (uint32_t t_cut : t_cuts)
        {
            // A cut at or after the end of the last fork takes away nothing but padding, so the
            // file would still be whole and need not be refused.
            if (t_cut >= t_end)
                continue;
            TsStack *t_stack = nullptr;
            Bytes t_part(t_whole.begin(), t_whole.begin() + t_cut);
            IO_stat t_stat = Import(t_part, t_stack);
            // The cuts include 0, so an empty file must give the same error as one that stops
            // halfway.
            EXPECT_EQ(t_stat, IO_ERROR) << "cut at " << t_cut;
            Drop(t_stack);
        }
    }
}

// Writes big-endian [p_value] of [p_bytes] bytes at [p_at].
void Poke(Bytes &x_bytes, uint32_t p_at, uint32_t p_value, int p_bytes)
{
    // The highest byte goes first: 100 in 4 bytes is written as 00 00 00 64, in 2 bytes as 00 64.
    // Bits that don't fit into p_bytes are dropped.
    for (int i = 0; i < p_bytes; i++)
        x_bytes[p_at + i] = uint8_t(p_value >> (8 * (p_bytes - 1 - i)));
}

uint32_t FindBlock(const Bytes &p_bytes, const char *p_type, int p_nth = 0)
{
    // p_nth goes down only for blocks whose type matches, because && stops at the first false
    // part; 0 finds the first such block and 1 the second. Not found is UINT32_MAX, since 0 is a
    // real offset.
    for (uint32_t t_at : BlockOffsets(p_bytes))
        if (memcmp(p_bytes.data() + t_at + 4, p_type, 4) == 0 && p_nth-- == 0)
            return t_at;
    return UINT32_MAX;
}

TEST_F(HcImportTest, LyingSizesRepeatedIdsAndRepeatedPagesAreRefused)
{
    Bytes t_good = ReadFile(Folder() + "/raw2.stak");
    uint32_t t_card = FindBlock(t_good, "CARD"), t_second_card = FindBlock(t_good, "CARD", 1);
    uint32_t t_page = FindBlock(t_good, "PAGE"), t_bmap = FindBlock(t_good, "BMAP");
    uint32_t t_stbl = FindBlock(t_good, "STBL"), t_list = FindBlock(t_good, "LIST");
    ASSERT_NE(t_card, UINT32_MAX);
    ASSERT_NE(t_page, UINT32_MAX);
    // Each case changes one field of an otherwise good stack. The ids used are ones the stack
    // really holds: 100 is given to the second card block as well, and 103, which the pages
    // already list, is written over another entry. The offset 108 is absolute because the stack's
    // own block comes first.
    const struct
    {
        const char *what;
        uint32_t at;
        uint32_t value;
        int bytes;
        const char *log;
    } t_cases[] = {
        {"block size past the end", t_card, 0x7FFFFFFF, 4, "past the data"},
        {"block size under 8", t_card, 4, 4, "past the data"},
        {"stack version 3", 108, 3, 1, "version 3"},
        {"card id repeated", t_second_card + 8, 100, 4, "card id 100 used twice"},
        {"card listed twice in the pages", t_page + 24 + 8, 103, 4, "listed twice"},
        {"part count past the block", t_card + 40, 200, 2, "runs past its block"},
        {"content count past the block", t_card + 48, 200, 2, "runs past its block"},
        {"style table count past the block", t_stbl + 18, 5000, 2, "style table"},
        {"page entry size too small", t_list + 28, 2, 2, "too small"},
        {"mask data size past the block", t_bmap + 56, 0x10000, 4, "past its block"},
        {"picture rectangle upside down", t_bmap + 40, 100, 2, "out of order"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // A new copy each time, so the changes of earlier cases don't add up.
        Bytes t_bytes = t_good;
        Poke(t_bytes, t_case.at, t_case.value, t_case.bytes);
        TsStack *t_stack = nullptr;
        std::string t_log;
        EXPECT_EQ(Import(t_bytes, t_stack, &t_log), IO_ERROR);
        EXPECT_EQ(t_stack, nullptr);
        // Checking the message as well as the status shows that the stack was refused for the
        // field changed here and not for some other reason.
        EXPECT_NE(t_log.find(t_case.log), std::string::npos) << t_log;
        Drop(t_stack);
    }
    // Not a stack at all.
    TsStack *t_stack = nullptr;
    // Four x's read as a size give 0x78787878, far more than the 4096 bytes present. The line
    // after it covers input with no bytes at all.
    EXPECT_EQ(Import(Bytes(4096, 'x'), t_stack), IO_ERROR);
    EXPECT_EQ(Import(Bytes(), t_stack), IO_ERROR);
}

TEST_F(HcImportTest, ImportReadsThroughAFileHandle)
{
    Bytes t_bytes = ReadFile(Folder() + "/raw1.stak");
    TsStringRef t_path = nullptr;
    // The path has no folder and no ending, so the whole of it becomes the name of this raw stack.
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>("Home"), 4, t_path));
    TsStack *t_stack = nullptr;
    TsStringRef t_log = nullptr;
    // The other way in: this takes a file handle where the tests above hand over bytes in memory.
    // It fills the stack and the log in the same way, and the caller releases the log.
    EXPECT_EQ(TsHcImport(t_path, Reader(t_bytes), t_stack, t_log), IO_NORMAL);
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(NameOf(t_stack), "Home");
    Drop(t_stack);
    TsValueRelease(t_log);
    TsValueRelease(t_path);
}

} // namespace
