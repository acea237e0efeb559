// Fuzz target: the paragraph record reader (tags 12 and 26, with the
// attribute record and the block records) and the field's per-card text
// records (tag 11). The first byte picks the file version (7000, 5500,
// 2700, 2400 or 1400) and whether the rest is a run of paragraph records
// or one card text record. Every paragraph that loads must have blocks
// covering its text without gaps, is copied, its attributes exported to a
// paragraph style and imported again, its text directions resolved, its
// words stepped through, and a copy split, joined, cut and inserted into
// with its runs still covering its text; in the versions the engine writes
// (2700, 5500, 7000) it is written and read back with the same text, and
// from the second writing on the bytes must not change.
//
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes
// paragraphs with every attribute in each written version.

#include "fuzz_support.h"

#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "text/field.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "script/exec_context.h"
#include "text/block.h"
#include "text/field_text.h"
#include "text/paragraph.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "paragraph_records: check at line %d failed\n", p_line);
    FILE *t_file = fopen("paragraph_records-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

const uint32_t kVersions[] = {7000, 5500, 2700, 2400, 1400};

typedef std::vector<uint8_t> Bytes;

bool Written(uint32_t p_version)
{
    return p_version == 7000 || p_version == 5500 || p_version == 2700;
}

Bytes TakeWritten(TsSystemFileHandle *p_out)
{
    const uint8_t *t_data = static_cast<const uint8_t *>(p_out->GetFilePointer());
    Bytes t_bytes(t_data, t_data + TsS_fsize(p_out));
    TsS_close(p_out);
    return t_bytes;
}

// Writes [p_paragraph]; false when the writer refuses it (a legacy text
// too long for its length).
bool Save(TsParagraph &p_paragraph, uint32_t p_version, Bytes &r_bytes)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    IO_stat t_stat = p_paragraph.save(t_out, 0);
    r_bytes = TakeWritten(t_out);
    Tsstackfileversion = 7000;
    return t_stat == IO_NORMAL;
}

// Reads one record of [p_bytes] (tag included) into [x_paragraph]; the
// bytes end with the next record's tag.
IO_stat Load(TsParagraph &x_paragraph, Bytes p_bytes, uint32_t p_version)
{
    p_bytes.push_back(0);
    TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
    uint8_t t_tag = 0;
    IO_stat t_stat = IO_read_uint1(t_tag, t_in);
    if (t_stat == IO_NORMAL)
        t_stat = x_paragraph.load(t_in, p_version, t_tag == kTsParagraphTagWithAttrs);
    // The whole record is read and the next tag given back.
    if (t_stat == IO_NORMAL && TsS_tell(t_in) != int64_t(p_bytes.size() - 1))
        Fail(__LINE__);
    TsS_close(t_in);
    return t_stat;
}

void CheckCoverage(TsParagraph &p_paragraph)
{
    TsBlock *t_first = p_paragraph.getblocks();
    if (t_first == nullptr)
        return;
    int32_t t_end = 0;
    TsBlock *t_block = t_first;
    do
    {
        if (t_block->GetOffset() != t_end || t_block->GetLength() < 0)
            Fail(__LINE__);
        t_end += t_block->GetLength();
        t_block = t_block->next();
    } while (t_block != t_first);
    if (t_end != p_paragraph.gettextlength())
        Fail(__LINE__);
}

void Check(TsParagraph &p_paragraph, uint32_t p_version)
{
    CheckCoverage(p_paragraph);
    TsParagraph t_copy(p_paragraph);
    CheckCoverage(t_copy);
    TsFieldParagraphStyle t_style = {};
    p_paragraph.exportattrs(t_style);
    TsParagraph t_imported;
    t_imported.importattrs(t_style);
    (void)p_paragraph.measureattrs();
    (void)p_paragraph.gettablewidth();
    (void)p_paragraph.getlistlabelwidth();
    char t_label[kTsParagraphListLabelBufferSize];
    const char *t_text = nullptr;
    uint32_t t_length = 0;
    p_paragraph.computeliststyleindex(nullptr, t_label, t_text, t_length);
    if (t_text < t_label || t_text + t_length > t_label + sizeof(t_label))
        Fail(__LINE__);
    // Breaks step forward to the end.
    int32_t t_text_length = p_paragraph.gettextlength();
    if (t_text_length < 512)
    {
        for (int32_t i = 0, n = 0; i < t_text_length && n <= t_text_length; n++)
        {
            int32_t t_next = t_copy.NextWord(i);
            if (t_next <= i || t_next > t_text_length)
                Fail(__LINE__);
            i = t_next;
        }
        t_copy.resolvetextdirections();
        CheckCoverage(t_copy);
        // Edits keep the runs covering the text: a split in the middle and
        // the join back, a copy of a range, a deletion and an insertion.
        int32_t t_middle = t_text_length / 2;
        TsParagraph *t_tail = t_copy.split(t_middle);
        if (t_tail != nullptr)
        {
            CheckCoverage(t_copy);
            CheckCoverage(*t_tail);
            t_copy.join(true);
            CheckCoverage(t_copy);
        }
        TsParagraph *t_part = t_copy.copystring(t_middle / 2, t_middle);
        if (t_part != nullptr)
        {
            CheckCoverage(*t_part);
            while (t_part->next() != t_part)
                delete t_part->next();
            delete t_part;
        }
        t_copy.deletestring(t_middle / 2, t_middle);
        CheckCoverage(t_copy);
        TsStringRef t_insert = nullptr;
        if (TsStringCreateWithCString("x\ny", t_insert))
        {
            t_copy.setfocusedindex(t_copy.gettextlength() / 2);
            t_copy.finsertnew(t_insert);
            TsValueRelease(t_insert);
            CheckCoverage(t_copy);
            while (t_copy.next() != &t_copy)
            {
                CheckCoverage(*t_copy.next());
                delete t_copy.next();
            }
        }
    }
    if (!Written(p_version))
        return;
    // Written, the paragraph reads back with the same text; marks that are
    // not stored (a visited link, a run's stored form) may let runs merge
    // once, so from the second writing on the bytes must not change.
    Bytes t_first;
    if (!Save(p_paragraph, p_version, t_first))
        return;
    TsParagraph t_again;
    if (Load(t_again, t_first, p_version) != IO_NORMAL)
        Fail(__LINE__);
    if (!TsStringIsEqualTo(t_again.GetInternalStringRef(), p_paragraph.GetInternalStringRef(),
                           kTsUnicodeCompareOptionExact))
        Fail(__LINE__);
    Bytes t_second;
    if (!Save(t_again, p_version, t_second))
        Fail(__LINE__);
    TsParagraph t_third;
    if (Load(t_third, t_second, p_version) != IO_NORMAL)
        Fail(__LINE__);
    Bytes t_third_bytes;
    if (!Save(t_third, p_version, t_third_bytes) || t_third_bytes != t_second)
        Fail(__LINE__);
}

void WriteSeeds(const char *p_folder)
{
    int t_index = 0;
    for (uint32_t t_version : {7000u, 5500u, 2700u})
    {
        TsParagraph t_paragraph;
        TsExecContext t_ctxt;
        TsStringRef t_text = nullptr;
        if (!TsStringCreateWithCString("seed\ttext with words", t_text) || !t_paragraph.settext(t_text))
            abort();
        TsValueRelease(t_text);
        uint32_t t_align = 1 << 9, t_width = 2, t_index_value = 3;
        int32_t t_indent = -12, t_space = 4;
        bool t_true = true;
        uint16_t t_stops[] = {40, 80};
        t_paragraph.SetTextAlign(t_ctxt, &t_align);
        t_paragraph.setliststyle(kTsParagraphListStyleDecimal);
        t_paragraph.SetFirstIndent(t_ctxt, &t_indent);
        t_paragraph.SetLeftIndent(t_ctxt, &t_space);
        t_paragraph.SetSpaceAbove(t_ctxt, &t_space);
        t_paragraph.SetTabStops(t_ctxt, t_stops, 2, false);
        t_paragraph.SetBackColor(t_ctxt, &t_align);
        t_paragraph.SetBorderWidth(t_ctxt, &t_width);
        t_paragraph.SetHGrid(t_ctxt, &t_true);
        t_paragraph.SetDontWrap(t_ctxt, &t_true);
        t_paragraph.SetPadding(t_ctxt, &t_width);
        t_paragraph.SetInvisible(t_ctxt, &t_true);
        t_paragraph.SetListIndex(t_ctxt, &t_index_value);
        TsStringRef t_meta = nullptr;
        if (!TsStringCreateWithCString("meta", t_meta))
            abort();
        t_paragraph.setmetadata(t_meta);
        TsValueRelease(t_meta);
        t_paragraph.getblocks()->split(4)->setshift(1);
        Bytes t_bytes;
        if (!Save(t_paragraph, t_version, t_bytes))
            abort();
        t_bytes.insert(t_bytes.begin(), uint8_t(t_version == 7000 ? 0 : t_version == 5500 ? 1 : 2));
        std::string t_path = std::string(p_folder) + "/paragraph-" + std::to_string(t_index++);
        FILE *t_file = fopen(t_path.c_str(), "wb");
        if (t_file != nullptr)
        {
            fwrite(t_bytes.data(), 1, t_bytes.size(), t_file);
            fclose(t_file);
        }
    }
}

// One card text record: read with the field as owner, its paragraphs
// checked, written and read again to the same bytes.
void CheckCardText(TsSystemFileHandle *p_in, uint32_t p_version, size_t p_size)
{
    TsField *t_field = new TsField;
    TsCdata *t_data = new TsCdata;
    IO_stat t_stat = t_data->load(p_in, t_field, p_version);
    if (TsS_tell(p_in) > int64_t(p_size))
        Fail(__LINE__);
    if (t_stat == IO_NORMAL)
    {
        TsDLlist *t_ring = t_data->getparagraphs(t_field);
        TsParagraph *t_first = static_cast<TsParagraph *>(t_ring);
        if (t_first == nullptr)
            Fail(__LINE__);
        TsParagraph *t_paragraph = t_first;
        do
        {
            CheckCoverage(*t_paragraph);
            t_paragraph = t_paragraph->next();
        } while (t_paragraph != t_first);
        if (Written(p_version))
        {
            Tsstackfileversion = p_version;
            TsSystemFileHandle *t_out = TsS_fakeopenwrite();
            IO_stat t_written = t_data->save(t_out, kTsObjectRecordFieldData, 0);
            Bytes t_first_bytes = TakeWritten(t_out);
            // Read back and written again twice: from the second writing
            // on the bytes must not change (see Check).
            Bytes t_previous = t_first_bytes;
            for (int t_round = 0; t_written == IO_NORMAL && t_round < 2; t_round++)
            {
                t_previous.push_back(0);
                TsSystemFileHandle *t_again_in = TsS_fakeopen(t_previous.data() + 1, uint32_t(t_previous.size() - 1));
                TsCdata t_again;
                if (t_again.load(t_again_in, t_field, p_version) != IO_NORMAL)
                    Fail(__LINE__);
                TsS_close(t_again_in);
                t_previous.pop_back();
                TsSystemFileHandle *t_out_again = TsS_fakeopenwrite();
                if (t_again.save(t_out_again, kTsObjectRecordFieldData, 0) != IO_NORMAL)
                    Fail(__LINE__);
                Bytes t_next = TakeWritten(t_out_again);
                if (t_round == 1 && t_next != t_previous)
                    Fail(__LINE__);
                t_previous = t_next;
            }
            Tsstackfileversion = 7000;
        }
    }
    delete t_data;
    t_field->destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    if (!s_started)
    {
        fuzz_support::Start();
        if (!TsLogicalFontTableInitialize())
            abort();
        TsFieldTextInstallHooks();
        s_started = true;
        const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS");
        if (t_seeds != nullptr)
            WriteSeeds(t_seeds);
    }
    if (p_size < 1)
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    uint32_t t_version = kVersions[p_data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    bool t_card_text = (p_data[0] & 0x80) != 0;

    TsLogicalFontTableFinish();
    TsLogicalFontTableLookupEntry(TsNAME("Times"), 0x57, 14, true, true);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x55, 9, true, true);

    TsSystemFileHandle *t_in = TsS_fakeopen(p_data + 1, uint32_t(p_size - 1));
    if (t_card_text)
        CheckCardText(t_in, t_version, p_size - 1);
    else
        for (int t_count = 0; t_count < 16; t_count++)
        {
            int64_t t_start = TsS_tell(t_in);
            uint8_t t_tag;
            if (IO_read_uint1(t_tag, t_in) != IO_NORMAL)
                break;
            if (t_tag != kTsParagraphTag && t_tag != kTsParagraphTagWithAttrs)
                break;
            TsParagraph t_paragraph;
            if (t_paragraph.load(t_in, t_version, t_tag == kTsParagraphTagWithAttrs) != IO_NORMAL)
                break;
            // The reader never reads past what it was given.
            if (TsS_tell(t_in) > int64_t(p_size - 1) || TsS_tell(t_in) <= t_start)
                Fail(__LINE__);
            Check(t_paragraph, t_version);
        }
    TsS_close(t_in);
    TsLogicalFontTableFinish();
    fuzz_support::Reset();
    return 0;
}
