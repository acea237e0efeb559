// Compound forms of property rows: lists of points with their break
// points, lists of doubles and numbers, optional values that an empty
// untyped value clears, and mixed forms that read as "mixed".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/property.h"

#include "../foundation_support.h"

using namespace script_test;

namespace
{

// Runs property stores and fetches against a small table of rows whose getters and setters work on
// static variables, so a test can see exactly what reached a setter. Store wraps text in a value,
// sends it through a row and returns the errors; Fetch goes the other way and returns text. A
// counter of setter calls tells a refused store from an accepted one. The statics outlive each
// test, so SetUp resets them first.
std::vector<TsPoint> s_points;
std::vector<double> s_doubles;
bool s_mixed;
bool s_has_value;
// Shared by the optional row and the mixed row; SetBool records true as 1.
uint32_t s_value;
int s_set_calls;

// Hands out a newly allocated copy, not the vector's own storage. An empty list gives a count of 0
// and a null pointer without allocating.
template <typename T> void GetList(std::vector<T> &p_list, uindex_t &r_count, T *&r_elements)
{
    r_count = uindex_t(p_list.size());
    r_elements = nullptr;
    if (r_count != 0 && TsMemoryNewArray(r_count, r_elements))
        for (uindex_t i = 0; i < r_count; i++)
            r_elements[i] = p_list[i];
}

void GetPoints(TsExecContext &, uindex_t &r_count, TsPoint *&r_points) { GetList(s_points, r_count, r_points); }
void SetPoints(TsExecContext &, uindex_t p_count, const TsPoint *p_points)
{
    // Replaces the whole list; a count of 0 is an empty range and clears it.
    s_points.assign(p_points, p_points + p_count);
    s_set_calls++;
}
void GetDoubles(TsExecContext &, uindex_t &r_count, double *&r_doubles) { GetList(s_doubles, r_count, r_doubles); }
void SetDoubles(TsExecContext &, uindex_t p_count, const double *p_doubles)
{
    s_doubles.assign(p_doubles, p_doubles + p_count);
    s_set_calls++;
}
// On entry r_value points at storage supplied by the caller. A present value is written through
// it, while an absent one is signalled by setting the pointer itself to null.
void GetOptional(TsExecContext &, uint32_t *&r_value)
{
    if (s_has_value)
        *r_value = s_value;
    else
        r_value = nullptr;
}
void SetOptional(TsExecContext &, uint32_t *p_value)
{
    // A null pointer means "no value"; s_value then falls back to 0, so an old number cannot be
    // mistaken for a current one.
    s_has_value = p_value != nullptr;
    s_value = p_value != nullptr ? *p_value : 0;
    s_set_calls++;
}
// The value is true in both cases, so s_mixed alone decides whether Fetch reads "true" or "mixed".
void GetMixedBool(TsExecContext &, void *, bool &r_mixed, bool &r_value)
{
    r_mixed = s_mixed;
    r_value = true;
}
void SetBool(TsExecContext &, bool p_value)
{
    s_value = p_value;
    s_set_calls++;
}

// Tests pick rows by index, which is one less than the first field. The mixed row casts its getter
// by hand, as GetMixedBool takes an extra pointer and a mixed flag besides the value.
const TsPropertyInfo kRows[] = {
    {1, false, kTsPropertyTypeLinesOfPoint, nullptr, TS_PROPERTY_LIST_GETTER(TsPoint, uindex_t, GetPoints),
     TS_PROPERTY_LIST_SETTER(TsPoint, uindex_t, SetPoints), false, false, 0},
    {2, false, kTsPropertyTypeLinesOfDouble, nullptr, TS_PROPERTY_LIST_GETTER(double, uindex_t, GetDoubles),
     TS_PROPERTY_LIST_SETTER(double, uindex_t, SetDoubles), false, false, 0},
    {3, false, kTsPropertyTypeOptionalUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t *, GetOptional),
     TS_PROPERTY_SETTER(uint32_t *, SetOptional), false, false, 0},
    {4, false, kTsPropertyTypeMixedBool, nullptr, reinterpret_cast<TsPropertyThunk>(&GetMixedBool),
     TS_PROPERTY_SETTER(bool, SetBool), false, false, 0},
};

class PropertyFormsTest : public ErrorListsTest
{
protected:
    void SetUp() override
    {
        ErrorListsTest::SetUp();
        s_points.clear();
        s_doubles.clear();
        s_mixed = false;
        s_has_value = false;
        s_value = 0;
        s_set_calls = 0;
    }

    // Stores [p_text] through [p_row], as a string or, with [p_untyped], as
    // an untyped value; answers the error list.
    std::string Store(const TsPropertyInfo &p_row, const char *p_text, bool p_untyped = false)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        t_value.stringref_value = t_string;
        // The string itself is the same either way; only the type tag changes how the store treats
        // it.
        t_value.type = p_untyped ? kTsExecValueTypeValueRef : kTsExecValueTypeStringRef;
        TsExecStoreProperty(t_ctxt, &p_row, nullptr, t_value);
        std::string t_errors = ExecutionErrors();
        // Marks a store that failed in its context but left nothing in the error list, so that it
        // does not look like a success.
        if (t_ctxt.HasError() && t_errors.empty())
            t_errors = "status error";
        Tseerror->clear();
        return t_errors;
    }

    std::string Fetch(const TsPropertyInfo &p_row)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        TsExecFetchProperty(t_ctxt, &p_row, nullptr, t_value);
        TsStringRef t_string = nullptr;
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
        std::string t_text = Text(t_string);
        TsValueRelease(t_string);
        return t_text;
    }
};

TEST_F(PropertyFormsTest, LinesOfPointsKeepTheirBreaksBothWays)
{
    EXPECT_EQ(Store(kRows[0], "1,2\n\n3,4\n"), "");
    ASSERT_EQ(s_points.size(), 3u);
    // The blank line becomes a point with -32768 in both coordinates, making three points in all;
    // the final line end adds none. Fetch turns that point back into a blank line.
    EXPECT_EQ(s_points[1].x, -32768);
    EXPECT_EQ(s_points[1].y, -32768);
    EXPECT_EQ(Fetch(kRows[0]), "1,2\n\n3,4");
    EXPECT_EQ(Store(kRows[0], "1,2\nx"), "784,0,0");
    // Still 1 from the first store: the bad second line stops the setter from being called, so the
    // old points remain.
    EXPECT_EQ(s_set_calls, 1);
}

TEST_F(PropertyFormsTest, ListsEndAtTheFirstEmptyPiece)
{
    struct Case
    {
        const char *text;
        size_t count;
        // In "1.5\n\n2" the empty piece ends the list, so the 2 after it is ignored and the count
        // is 1.
        const char *errors;
    } const kCases[] = {{"1.5\n2", 2, ""}, {"1.5\n\n2", 1, ""}, {"", 0, ""}, {"1\nabc", 1, "453,0,0"}};
    for (const Case &t_case : kCases)
    {
        // Starts from one element, so the empty text must really clear the list to reach a count
        // of 0.
        s_doubles.assign(1, 9.0);
        EXPECT_EQ(Store(kRows[1], t_case.text), t_case.errors) << t_case.text;
        if (*t_case.errors == 0)
            EXPECT_EQ(s_doubles.size(), t_case.count) << t_case.text;
    }
    s_doubles = {0.5, 2};
    EXPECT_EQ(Fetch(kRows[1]), "0.500000\n2.000000");
}

TEST_F(PropertyFormsTest, OptionalValuesAreClearedByAnEmptyUntypedValue)
{
    EXPECT_EQ(Fetch(kRows[2]), "");
    EXPECT_EQ(Store(kRows[2], "12"), "");
    EXPECT_TRUE(s_has_value);
    EXPECT_EQ(Fetch(kRows[2]), "12");
    EXPECT_EQ(Store(kRows[2], "", true), "");
    EXPECT_FALSE(s_has_value);
    // 65536 is one past the largest unsigned 16-bit value and lists error 453, while "x" is no
    // number and fails with an empty error list.
    EXPECT_EQ(Store(kRows[2], "65536"), "453,0,0");
    EXPECT_EQ(Store(kRows[2], "x"), "status error");
    // Still the 0 left by the clearing store, so neither refused text got through.
    EXPECT_EQ(s_value, 0u);
}

TEST_F(PropertyFormsTest, MixedFormsReadAsMixedAndStoreAsTheirPlainTwin)
{
    EXPECT_EQ(Fetch(kRows[3]), "true");
    s_mixed = true;
    EXPECT_EQ(Fetch(kRows[3]), "mixed");
    EXPECT_EQ(Store(kRows[3], "true"), "");
    // The store goes through the plain bool setter, which has no notion of mixed.
    EXPECT_EQ(s_value, 1u);
}

} // namespace
