// The custom property sets in stack files: in the current format each set
// after its object's record as tag 24, name and typed value; in the legacy
// formats each set split into a flat part (non-array values; the unnamed
// set's inside the record, the named sets' after it) and a nested part
// (array values, inside the extended block), joined again on reading.

#include "objects/object.h"

#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "objects/typed_value.h"

// The version from which the sets are written whole.
constexpr uint32_t kTsPropSetsVersionWhole = 7000;

// A legacy nested-part number may skip this many sets (named sets without
// array values) and no more: each skipped set is made from nothing.
constexpr uint32_t kTsPropSetsMaxSkip = 65535;

// [SECTION] The legacy array forms over file handles and object streams

namespace
{

class TsFileLegacyOutput : public TsLegacyOutput
{
public:
    explicit TsFileLegacyOutput(TsSystemFileHandle *p_handle) : m_handle(p_handle) {}
    uint32_t Write(const void *p_bytes, uindex_t p_count) override
    {
        return p_count == 0 ? uint32_t(IO_NORMAL) : uint32_t(IO_write(p_bytes, 1, uint32_t(p_count), m_handle));
    }

private:
    TsSystemFileHandle *m_handle;
};

class TsFileLegacyInput : public TsLegacyInput
{
public:
    explicit TsFileLegacyInput(TsSystemFileHandle *p_handle) : m_handle(p_handle) {}
    uint32_t Read(void *r_bytes, uindex_t p_count) override
    {
        if (p_count == 0)
            return IO_NORMAL;
        if (uint64_t(p_count) > GetRemaining())
            return IO_EOF;
        return IO_read(r_bytes, uint32_t(p_count), m_handle);
    }
    uint64_t GetRemaining() override
    {
        int64_t t_size = TsS_fsize(m_handle), t_position = TsS_tell(m_handle);
        if (t_size < 0 || t_position < 0)
            return UINT32_MAX;
        return t_size > t_position ? uint64_t(t_size - t_position) : 0;
    }
    void TranslateChars(char_t *x_chars, uindex_t p_count) override
    {
        if (Tstranslatechars != 0)
            IO_iso_to_mac(reinterpret_cast<char *>(x_chars), uint32_t(p_count));
    }

private:
    TsSystemFileHandle *m_handle;
};

class TsStreamLegacyOutput : public TsLegacyOutput
{
public:
    explicit TsStreamLegacyOutput(TsObjectOutputStream &p_stream) : m_stream(p_stream) {}
    uint32_t Write(const void *p_bytes, uindex_t p_count) override
    {
        return p_count == 0 ? uint32_t(IO_NORMAL) : uint32_t(m_stream.Write(p_bytes, uint32_t(p_count)));
    }

private:
    TsObjectOutputStream &m_stream;
};

class TsStreamLegacyInput : public TsLegacyInput
{
public:
    explicit TsStreamLegacyInput(TsObjectInputStream &p_stream) : m_stream(p_stream) {}
    uint32_t Read(void *r_bytes, uindex_t p_count) override
    {
        if (p_count == 0)
            return IO_NORMAL;
        if (uint64_t(p_count) > m_stream.GetRemaining())
            return IO_EOF;
        return m_stream.Read(r_bytes, uint32_t(p_count));
    }
    uint64_t GetRemaining() override { return m_stream.GetRemaining(); }
    void TranslateChars(char_t *x_chars, uindex_t p_count) override
    {
        if (Tstranslatechars != 0)
            IO_iso_to_mac(reinterpret_cast<char *>(x_chars), uint32_t(p_count));
    }

private:
    TsObjectInputStream &m_stream;
};

// The foundation's statuses as the record's: a form that ended early is
// an error.
IO_stat TsPropSetsStatus(uint32_t p_status)
{
    return p_status == kTsLegacyStatusNormal ? IO_NORMAL : IO_ERROR;
}

} // namespace

// [SECTION] List helpers

// A new empty-named set at the end of [x_first]'s list (or as the whole
// list); null when memory runs out.
static TsObjectPropertySet *TsPropSetsAppend(TsObjectPropertySet *&x_first, TsNameRef p_name)
{
    TsObjectPropertySet *t_set = nullptr;
    if (!TsObjectPropertySet::createwithname(p_name, t_set))
        return nullptr;
    if (x_first == nullptr)
    {
        x_first = t_set;
        return t_set;
    }
    TsObjectPropertySet *t_last = x_first;
    while (t_last->getnext() != nullptr)
        t_last = t_last->getnext();
    t_last->setnext(t_set);
    return t_set;
}

// The empty-named set, or null.
static TsObjectPropertySet *TsPropSetsFindUnnamed(TsObjectPropertySet *p_first)
{
    for (TsObjectPropertySet *t_set = p_first; t_set != nullptr; t_set = t_set->getnext())
        if (TsNameIsEmpty(t_set->getname()))
            return t_set;
    return nullptr;
}

// [SECTION] After the record

IO_stat TsObject::savepropsets(TsSystemFileHandle *p_handle)
{
    bool t_whole = Tsstackfileversion >= kTsPropSetsVersionWhole;
    TsFileLegacyOutput t_output(p_handle);
    for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_set = t_set->getnext())
    {
        if (!t_whole && TsNameIsEmpty(t_set->getname()))
            continue;
        IO_stat t_stat = IO_write_uint1(kTsObjectTypePropertySetTag, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_stringref_new(TsNameGetString(t_set->getname()), t_whole, 2, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = t_whole ? IO_write_valueref_new(t_set->m_values, p_handle)
                             : TsPropSetsStatus(TsArraySaveToHandleLegacy(t_set->m_values, t_output));
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    return IO_NORMAL;
}

// Reads the tag of the next set; false (the byte given back) when another
// record follows.
static IO_stat TsPropSetsReadTag(TsSystemFileHandle *p_handle, bool &r_is_set)
{
    r_is_set = false;
    uint8_t t_tag = 0;
    IO_stat t_stat = IO_read_uint1(t_tag, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (t_tag == kTsObjectTypePropertySetTag)
    {
        r_is_set = true;
        return IO_NORMAL;
    }
    return TsS_seek_cur(p_handle, -1);
}

IO_stat TsObject::loadpropsets(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    bool t_whole = p_version >= kTsPropSetsVersionWhole;
    TsFileLegacyInput t_input(p_handle);
    // Legacy entries go to the sets after the unnamed one, in order.
    TsObjectPropertySet *t_cursor = m_props;
    for (;;)
    {
        bool t_is_set = false;
        IO_stat t_stat = TsPropSetsReadTag(p_handle, t_is_set);
        if (t_stat != IO_NORMAL || !t_is_set)
            return t_stat;
        TsStringRef t_string = nullptr;
        TsNameRef t_name = nullptr;
        t_stat = IO_read_stringref_new(t_string, t_whole, 2, p_handle);
        t_stat = IO_name_from_string(t_stat, t_string, t_name);
        if (t_stat != IO_NORMAL)
            return t_stat == IO_EOF ? IO_ERROR : t_stat;

        if (t_whole)
        {
            TsValueRef t_value = nullptr;
            t_stat = IO_read_valueref_new(t_value, p_handle);
            TsArrayRef t_array = nullptr;
            if (t_stat == IO_NORMAL)
            {
                if (TsValueGetTypeCode(t_value) != kTsValueTypeCodeArray ||
                    !TsArrayMutableCopy(static_cast<TsArrayRef>(t_value), t_array))
                    t_stat = IO_ERROR;
            }
            TsValueRelease(t_value);
            if (t_cursor != nullptr)
                while (t_cursor->getnext() != nullptr)
                    t_cursor = t_cursor->getnext();
            TsObjectPropertySet *t_set = nullptr;
            if (t_stat == IO_NORMAL)
                t_set = t_cursor != nullptr ? TsPropSetsAppend(t_cursor, t_name) : TsPropSetsAppend(m_props, t_name);
            if (t_set != nullptr)
                t_cursor = t_set;
            TsValueRelease(t_name);
            if (t_set == nullptr)
            {
                TsValueRelease(t_array);
                return IO_ERROR;
            }
            TsValueRelease(t_set->m_values);
            t_set->m_values = t_array;
            continue;
        }

        // A record that carried no unnamed set still gets one first, so
        // that named entries never take the default set's place.
        if (m_props == nullptr)
        {
            if (TsPropSetsAppend(m_props, kTsEmptyName) == nullptr)
            {
                TsValueRelease(t_name);
                return IO_ERROR;
            }
            t_cursor = m_props;
        }
        TsObjectPropertySet *t_set = t_cursor != nullptr ? t_cursor->getnext() : nullptr;
        if (t_set != nullptr)
        {
            TsValueRelease(t_set->m_name);
            t_set->m_name = t_name;
        }
        else
        {
            // The cursor is the last set here: appending after it is at once.
            t_set = t_cursor != nullptr ? TsPropSetsAppend(t_cursor, t_name) : TsPropSetsAppend(m_props, t_name);
            TsValueRelease(t_name);
            if (t_set == nullptr)
                return IO_ERROR;
        }
        t_cursor = t_set;
        t_stat = TsPropSetsStatus(TsArrayLoadFromHandleLegacy(t_set->m_values, t_input));
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
}

// [SECTION] Inside the legacy record

IO_stat TsObject::saveunnamedpropset_legacy(TsSystemFileHandle *p_handle)
{
    TsObjectPropertySet *t_set = TsPropSetsFindUnnamed(m_props);
    TsFileLegacyOutput t_output(p_handle);
    return TsPropSetsStatus(TsArraySaveToHandleLegacy(t_set != nullptr ? t_set->m_values : kTsEmptyArray, t_output));
}

IO_stat TsObject::loadunnamedpropset_legacy(TsSystemFileHandle *p_handle)
{
    if (m_props == nullptr && TsPropSetsAppend(m_props, kTsEmptyName) == nullptr)
        return IO_ERROR;
    TsFileLegacyInput t_input(p_handle);
    return TsPropSetsStatus(TsArrayLoadFromHandleLegacy(m_props->m_values, t_input));
}

bool TsObject::hasarraypropsets_legacy() const
{
    TsObjectPropertySet *t_unnamed = TsPropSetsFindUnnamed(m_props);
    for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_set = t_set->getnext())
        if ((t_set == t_unnamed || !TsNameIsEmpty(t_set->getname())) && TsArrayIsNestedLegacy(t_set->m_values))
            return true;
    return false;
}

uint32_t TsObject::measurearraypropsets_legacy() const
{
    // Exactly what savearraypropsets_legacy writes: the first empty-named
    // set and the named sets (a file may have left more empty-named sets;
    // they have no number of their own).
    uint64_t t_size = 0;
    TsObjectPropertySet *t_unnamed = TsPropSetsFindUnnamed(m_props);
    for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_set = t_set->getnext())
    {
        if (t_set != t_unnamed && TsNameIsEmpty(t_set->getname()))
            continue;
        uindex_t t_nested = TsArrayMeasureForStreamLegacy(t_set->m_values, true);
        if (t_nested != 0)
            t_size += uint64_t(t_nested) + 4;
    }
    return t_size > UINT32_MAX ? UINT32_MAX : uint32_t(t_size);
}

IO_stat TsObject::savearraypropsets_legacy(TsObjectOutputStream &p_stream)
{
    TsStreamLegacyOutput t_output(p_stream);
    IO_stat t_stat = IO_NORMAL;
    TsObjectPropertySet *t_unnamed = TsPropSetsFindUnnamed(m_props);
    if (t_unnamed != nullptr && TsArrayIsNestedLegacy(t_unnamed->m_values))
    {
        t_stat = p_stream.WriteU32(1);
        if (t_stat == IO_NORMAL)
            t_stat = TsPropSetsStatus(TsArraySaveToStreamLegacy(t_unnamed->m_values, true, t_output));
    }
    // Every named set takes a number, whether it has a nested part or not,
    // so that numbers match the order of the entries after the record.
    uint32_t t_number = 2;
    for (TsObjectPropertySet *t_set = m_props; t_stat == IO_NORMAL && t_set != nullptr; t_set = t_set->getnext())
    {
        if (TsNameIsEmpty(t_set->getname()))
            continue;
        if (TsArrayIsNestedLegacy(t_set->m_values))
        {
            t_stat = p_stream.WriteU32(t_number);
            if (t_stat == IO_NORMAL)
                t_stat = TsPropSetsStatus(TsArraySaveToStreamLegacy(t_set->m_values, true, t_output));
        }
        t_number++;
    }
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteU32(0);
    return t_stat;
}

IO_stat TsObject::loadarraypropsets_legacy(TsObjectInputStream &p_stream)
{
    if (m_props == nullptr && TsPropSetsAppend(m_props, kTsEmptyName) == nullptr)
        return IO_ERROR;
    TsStreamLegacyInput t_input(p_stream);
    TsObjectPropertySet *t_current = m_props;
    uint32_t t_running = 1;
    uint32_t t_previous = 0;
    for (;;)
    {
        uint32_t t_number = 0;
        IO_stat t_stat = p_stream.ReadU32(t_number);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_number == 0)
            return IO_NORMAL;
        // Numbers rise (the writer numbers the sets in order), and a gap
        // stands for named sets without array values.
        if (t_number <= t_previous || t_number - t_running > kTsPropSetsMaxSkip)
            return IO_ERROR;
        t_previous = t_number;
        if (t_running < t_number)
        {
            // Appended at the end, one after another.
            TsObjectPropertySet *t_last = m_props;
            while (t_last->getnext() != nullptr)
                t_last = t_last->getnext();
            while (t_running < t_number)
            {
                TsObjectPropertySet *t_new = TsPropSetsAppend(t_last, kTsEmptyName);
                if (t_new == nullptr)
                    return IO_ERROR;
                t_last = t_current = t_new;
                t_running++;
            }
        }
        t_stat = TsPropSetsStatus(TsArrayLoadFromStreamLegacy(t_current->m_values, t_input));
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
}
