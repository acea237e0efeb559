// Fuzz target: the field's record (common record, margins and first
// indent, tab stops, property sets, card data records with their
// paragraphs or legacy text, the field's own scrollbars and the extended
// block) over memory. The first byte picks the file version. A record that
// reads is written again and must read back, and what was read back writes
// as many bytes; each card's text is then counted, resolved, read and
// edited through the field's own text operations.
// Seeds: run with TS_FUZZ_WRITE_SEEDS=FOLDER to write field records of
// several shapes (tab stops, scrollbars, shared text, legacy and styled
// text, a text direction) in the forms of 2400 and 7000 into FOLDER.

#include "fuzz_support.h"
#include "record_fuzz.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "objects/card_data.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "text/field.h"
#include "text/paragraph.h"

namespace
{

using fuzz_support::Fail;

const uint32_t kVersions[] = {1300, 2000, 2400, 2700, 5500, 6999, 7000, 8000};

// The record with its tag, and the tag of a record after it.
bool Write(TsField *p_field, uint32_t p_version, void *&r_bytes, size_t &r_length)
{
    return fuzz_support::WriteRecord(p_field, p_version, kTsFieldRecordTag, "a field", r_bytes, r_length);
}

// The text of each card: characters counted and resolved back to the
// same indices, the text read, a range replaced and the text still
// consistent.
void WorkTheText(TsField *p_field)
{
    TsCdata *t_ring = p_field->getcarddata();
    if (t_ring == nullptr)
        return;
    std::vector<uint32_t> t_ids;
    TsCdata *t_data = t_ring;
    do
    {
        t_ids.push_back(t_data->getid());
        t_data = t_data->next();
    } while (t_data != t_ring && t_ids.size() < 8);
    for (uint32_t t_id : t_ids)
    {
        TsParagraph *t_pgs = p_field->resolveparagraphs(t_id);
        if (t_pgs == nullptr)
            continue;
        int64_t t_total = 0;
        TsParagraph *t_pg = t_pgs;
        do
        {
            t_total += t_pg->gettextlength() + 1;
            t_pg = t_pg->next();
        } while (t_pg != t_pgs);
        int32_t t_chars = p_field->countchars(t_id, 0, INT32_MAX);
        if (t_chars < 0 || t_chars > t_total)
            Fail("more characters than code units");
        int32_t t_start = 0, t_end = INT32_MAX;
        p_field->resolvechars(t_id, t_start, t_end, 0, t_chars);
        if (t_start != 0 || t_end > t_total || t_end < 0)
            Fail("the characters resolve outside the text");
        TsStringRef t_text = p_field->gettextofpart(t_id);
        if (t_text == nullptr)
            continue;
        if (int64_t(TsStringGetLength(t_text)) != t_total - 1)
            Fail("the text and the paragraphs differ in length");
        // Replace the middle third by a line break and read it again.
        int32_t t_from = int32_t(t_total / 3), t_to = int32_t(2 * t_total / 3);
        TsStringRef t_break = nullptr;
        if (TsStringCreateWithCString("x\ny", t_break))
        {
            if (!p_field->settextindex(t_id, t_from, t_to, t_break, false))
                Fail("a range of the text cannot be replaced");
            TsValueRelease(t_break);
            TsStringRef t_after = p_field->gettextofpart(t_id);
            if (t_after == nullptr ||
                int64_t(TsStringGetLength(t_after)) != int64_t(TsStringGetLength(t_text)) - (t_to - t_from) + 3)
            {
                if (getenv("TS_FUZZ_DEBUG") != nullptr)
                {
                    auto t_dump = [](TsStringRef p_s) {
                        for (uindex_t i = 0; p_s != nullptr && i < TsStringGetLength(p_s); i++)
                            fprintf(stderr, "%04x ", TsStringGetCharAtIndex(p_s, i));
                        fprintf(stderr, "\n");
                    };
                    fprintf(stderr, "total %lld from %d to %d\n", (long long)t_total, t_from, t_to);
                    t_dump(t_text);
                    t_dump(t_after);
                }
                Fail("the replaced text has the wrong length");
            }
            TsValueRelease(t_after);
        }
        TsValueRelease(t_text);
    }
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_grid = false;
    p_field->gettabs(t_stops, t_count, t_grid);
    if (t_count == 0 || t_stops == nullptr)
        Fail("no tab stops");
}

void WriteSeeds(const char *p_folder)
{
    int t_index = 0;
    for (uint32_t t_shape = 0; t_shape < 6; t_shape++)
        for (uint8_t t_pick : {uint8_t(2), uint8_t(6)})
        {
            uint32_t t_version = kVersions[t_pick];
            TsField *t_field = new TsField;
            TsExecContext ctxt;
            t_field->setrect(TsRectangle{10, 10, 200, 120});
            if (t_shape == 1 || t_shape == 5)
            {
                const uint32_t t_stops[] = {12, 40, 90};
                t_field->SetTabStops(ctxt, 3, t_stops);
            }
            if (t_shape == 2)
                t_field->SetVScrollbar(ctxt, true);
            if (t_shape == 3)
            {
                t_field->SetHScrollbar(ctxt, true);
                t_field->SetVScrollbar(ctxt, true);
            }
            if (t_shape == 4)
                t_field->SetSharedText(ctxt, true);
            if (t_shape == 5 && t_version >= 7000)
                t_field->SetTextDirection(ctxt, 1);
            for (uint32_t t_card = 1; t_card <= 2; t_card++)
            {
                TsStringRef t_text = nullptr;
                if (!TsStringFormat(t_text, "card %u line one\nline two\ttab\n\nend", t_card))
                    abort();
                if (t_shape % 2 == 0)
                {
                    TsCdata *t_data = new TsCdata(t_shape == 4 ? 0 : t_card * 1000);
                    char *t_native = nullptr;
                    if (!TsStringConvertToCString(t_text, t_native) || !t_data->setlegacytext(t_native))
                        abort();
                    TsMemoryDeallocate(t_native);
                    t_field->appendcarddata(t_data);
                }
                else
                    t_field->settext(t_card * 1000, t_text, false);
                TsValueRelease(t_text);
                if (t_shape == 4)
                    break;
            }
            void *t_bytes = nullptr;
            size_t t_length = 0;
            if (!TsLogicalFontTableBuild(t_field, 0) || !Write(t_field, t_version, t_bytes, t_length))
                abort();
            TsLogicalFontTableFinish();
            std::string t_path = std::string(p_folder) + "/field-" + std::to_string(t_index++);
            if (FILE *t_file = fopen(t_path.c_str(), "wb"))
            {
                // The version byte, then the record after its tag.
                fputc(t_pick, t_file);
                fwrite(static_cast<uint8_t *>(t_bytes) + 1, 1, t_length - 1, t_file);
                fclose(t_file);
            }
            TsMemoryDeallocate(t_bytes);
            t_field->destroy();
        }
}

// A copy of the record read first is made, and its text is worked.
void CloneAndWork(TsField *p_field)
{
    TsField *t_clone = static_cast<TsField *>(p_field->clone(false, 0, false));
    WorkTheText(p_field);
    if (t_clone != nullptr)
        t_clone->destroy();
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
        s_started = true;
        if (const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS"))
            WriteSeeds(t_seeds);
    }
    fuzz_support::RoundTripRecord<TsField>("field_records", p_data, p_size, kVersions, kTsFieldRecordTag, "a field",
                                           nullptr, CloneAndWork);
    return 0;
}
