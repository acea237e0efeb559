// The Arrays module: combine and split in every form with their round
// trips, union and intersection (nested and shared arrays), keys, extents,
// the matrix product and transpose, and the operator tests is-an-array (an
// empty array is not) and is-among-the-keys-of under the case-sensitive
// flag.

#include "exec/exec_arrays.h"
#include "support.h"

#include <algorithm>
#include <cmath>

using namespace exec_test;

namespace
{
// Fixture for the array tests. Describe and DescribeValue call each other to turn an array of any
// nesting into one string, so a test can compare a whole result at once. The other helpers build
// inputs and pass them to Keep, so the tests hold plain references and never release them.
class ArraysTest : public ExecTest
{
protected:
    // [p_array] as "key=value" entries sorted by key and joined by ";",
    // nested arrays in braces; numbers in %g form.
    std::string Describe(TsArrayRef p_array)
    {
        std::vector<std::string> t_entries;
        // The walk keeps its place in t_position, which has to start at 0 for TsArrayIterate to
        // begin with the first element.
        uintptr_t t_position = 0;
        TsNameRef t_key;
        TsValueRef t_value;
        while (TsArrayIterate(p_array, t_position, t_key, t_value))
            t_entries.push_back(Text(TsNameGetString(t_key)) + "=" + DescribeValue(t_value));
        // Sorting makes the text independent of iteration order. It compares whole entries, and
        // expected strings must follow that: "10=a" comes before "1=a", because "0" sorts below
        // "=".
        std::sort(t_entries.begin(), t_entries.end());
        std::string t_text;
        // Each entry holds at least its "=", so t_text is empty only before the first one and no
        // separator leads the text. An empty array gives "".
        for (const std::string &t_entry : t_entries)
            t_text += (t_text.empty() ? "" : ";") + t_entry;
        return t_text;
    }
    std::string DescribeValue(TsValueRef p_value)
    {
        switch (TsValueGetTypeCode(p_value))
        {
        case kTsValueTypeCodeArray:
            // The braces keep a nested empty array visible as "{}", where an empty array at the
            // top level is just "".
            return "{" + Describe(TsArrayRef(p_value)) + "}";
        case kTsValueTypeCodeNumber:
        {
            char t_buffer[32];
            // %g prints a whole real without decimals, so 58.0 and the integer 58 both read "58".
            // It also keeps only six significant digits, so a smaller difference goes unnoticed.
            // The text "1" and the number 1 look alike as well.
            snprintf(t_buffer, sizeof(t_buffer), "%g", TsNumberFetchAsReal(TsNumberRef(p_value)));
            return t_buffer;
        }
        case kTsValueTypeCodeBoolean:
            return p_value == kTsTrue ? "true" : "false";
        case kTsValueTypeCodeString:
            return Text(TsStringRef(p_value));
        case kTsValueTypeCodeName:
            return Text(TsNameGetString(TsNameRef(p_value)));
        default:
            return "?";
        }
    }
    // A mutable copy of [p_array] that lives until the end of the test.
    TsArrayRef Mutable(TsArrayRef p_array)
    {
        // Union and intersect write into their first array argument, so a test hands them a copy
        // made here.
        TsArrayRef t_copy = nullptr;
        EXPECT_TRUE(TsArrayMutableCopy(p_array, t_copy));
        return Keep(t_copy);
    }
    // A matrix keyed "r,c" from the given offsets, values in row order.
    TsArrayRef Matrix(int p_rows, int p_columns, int p_row_offset, int p_column_offset, std::vector<double> p_values)
    {
        TsArrayRef t_array = nullptr;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        for (int r = 0; r < p_rows; r++)
            for (int c = 0; c < p_columns; c++)
            {
                // p_values needs p_rows * p_columns entries, which is not checked. With 2 rows, 3
                // columns and both offsets 1, the cell r = 1, c = 0 gets the key "2,1" and the
                // value at index 1 * 3 + 0 = 3, the fourth one.
                std::string t_key = std::to_string(r + p_row_offset) + "," + std::to_string(c + p_column_offset);
                EXPECT_TRUE(TsArrayStoreValue(t_array, true, Name(t_key.c_str()), Num(p_values[size_t(r * p_columns + c)])));
            }
        return Keep(t_array);
    }
    // Returns the extents text of an array that has p_keys as its keys, not the keys themselves.
    // Each value is 1, since only the keys matter here. The text has one "lowest,highest" line for
    // each dimension, or is empty when the keys do not form a consistent set of integer indexes.
    std::string Keys(std::initializer_list<const char *> p_keys)
    {
        TsArrayRef t_array = nullptr;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        for (const char *t_key : p_keys)
            EXPECT_TRUE(TsArrayStoreValue(t_array, true, Name(t_key), Int(1)));
        Keep(t_array);
        TsExecContext ctxt;
        TsAutoStringRef t_extents;
        TsArraysEvalExtents(ctxt, t_array, t_extents.Out());
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        return Text(t_extents);
    }
    // A context with the row delimiter "/" and the column delimiter ",".
    void SetDelimiters(TsExecContext &ctxt)
    {
        ctxt.SetRowDelimiter(Str("/"));
        ctxt.SetColumnDelimiter(Str(","));
    }
};
} // namespace

TEST_F(ArraysTest, CombineOrdersKeysAsText)
{
    // As text the keys run "1", "10", "2", which gives c,a,b. Numeric order would give c,b,a.
    TsArrayRef t_array = Array({{"2", Str("b")}, {"10", Str("a")}, {"1", Str("c")}});
    TsExecContext ctxt;
    TsAutoStringRef t_text;
    TsArraysExecCombine(ctxt, t_array, Str(","), nullptr, t_text.Out());
    EXPECT_EQ(Text(t_text), "c,a,b");
    TsArraysExecCombine(ctxt, t_array, Str(";"), Str("="), t_text.Out());
    EXPECT_EQ(Text(t_text), "1=c;10=a;2=b");
    TsArraysExecCombine(ctxt, kTsEmptyArray, Str(","), Str("="), t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    // Numbers are converted under the context's number format.
    TsArraysExecCombine(ctxt, Array({{"x", Num(1.5)}, {"y", Int(2)}}), Str("|"), nullptr, t_text.Out());
    EXPECT_EQ(Text(t_text), "1.5|2");
    SetDelimiters(ctxt);
    // This form takes its delimiter from the context and not from an argument, so SetDelimiters
    // has to come first.
    TsArraysExecCombineByRow(ctxt, t_array, t_text.Out());
    EXPECT_EQ(Text(t_text), "c/a/b");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ArraysTest, CombineGivesNestedArraysAsEmpty)
{
    TsExecContext ctxt;
    TsAutoStringRef t_text;
    // The nested array adds no text but keeps its place, so the delimiter after it remains and the
    // result starts with a comma.
    TsArraysExecCombine(ctxt, Array({{"1", Array({{"a", Int(1)}})}, {"2", Str("b")}}), Str(","), nullptr, t_text.Out());
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(Text(t_text), ",b");
}

TEST_F(ArraysTest, CombineByColumn)
{
    struct Case
    {
        const char *name;
        TsArrayRef array;
        const char *text;
    };
    // Each value is a column whose cells are separated by "/", and the longest column sets the
    // number of rows. "a/b" beside "x" makes the rows a,x and b with an empty cell, hence
    // "a,x/b,". In the second case "a/" is one cell and "x/y/" two, so the second row is an empty
    // cell and y. The keys must be consecutive integers above 0, but need not start at 1.
    const Case t_cases[] = {
        {"short column ends its row with an empty cell", Array({{"1", Str("a/b")}, {"2", Str("x")}}), "a,x/b,"},
        {"trailing row delimiter adds no row", Array({{"1", Str("a/")}, {"2", Str("x/y/")}}), "a,x/,y"},
        {"consecutive keys from 3", Array({{"4", Str("q")}, {"3", Str("p")}}), "p,q"},
        {"keys 1 and 3 are not consecutive", Array({{"1", Str("a")}, {"3", Str("c")}}), ""},
        {"key 0 is not above 0", Array({{"0", Str("a")}, {"1", Str("b")}}), ""},
        {"a key that is no number", Array({{"1", Str("a")}, {"x", Str("b")}}), ""},
        {"all columns empty", Array({{"1", Str("")}, {"2", Str("")}}), ""},
        {"empty array", kTsEmptyArray, ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TsExecContext ctxt;
        SetDelimiters(ctxt);
        TsAutoStringRef t_text;
        TsArraysExecCombineByColumn(ctxt, t_case.array, t_text.Out());
        // Unsuitable keys are no error: the status stays normal and the result is just empty.
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        EXPECT_EQ(Text(t_text), t_case.text);
    }
}

TEST_F(ArraysTest, SplitByColumn)
{
    struct Case
    {
        const char *text;
        const char *columns;
    };
    // Columns are built row by row and padded so that they all cover the same rows. In "a/b,c,d"
    // the first row has only a, so when the second row brings columns 2 and 3, each gets an empty
    // cell for row 1 first and becomes "/c" and "/d".
    const Case t_cases[] = {
        {"", ""},
        {"a,x/b,", "1=a/b;2=x/"},
        {"a/b,c,d", "1=a/b;2=/c;3=/d"},      // the new columns start with an empty cell
        {"a,b,c/d", "1=a/d;2=b/;3=c/"},       // a short row leaves empty cells
        {"a,b/", "1=a;2=b"},                  // a trailing row delimiter makes no row
        {"a//b", "1=a//b"},                   // an empty row is one empty cell
        {",", "1=;2="},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsExecContext ctxt;
        SetDelimiters(ctxt);
        TsAutoValueRef<__TsArray> t_array;
        TsArraysExecSplitByColumn(ctxt, Str(t_case.text), t_array.Out());
        // ASSERT, because the array of a failed call must not reach Describe. It ends the whole
        // test, so the cases after a failure do not run.
        ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        EXPECT_EQ(Describe(t_array), t_case.columns);
    }
}

TEST_F(ArraysTest, ColumnsRoundTrip)
{
    TsExecContext ctxt;
    SetDelimiters(ctxt);
    // Only texts with full rows and no trailing row delimiter come back unchanged. "a,b/" would
    // return as "a,b", and "a,b,c/d" as "a,b,c/d,,", because the split pads the short row.
    const char *t_texts[] = {"a,b,c/d,e,f", "1,2/3,4/5,6", "x"};
    for (const char *t_text : t_texts)
    {
        SCOPED_TRACE(t_text);
        TsAutoValueRef<__TsArray> t_columns;
        TsArraysExecSplitByColumn(ctxt, Str(t_text), t_columns.Out());
        TsAutoStringRef t_back;
        TsArraysExecCombineByColumn(ctxt, t_columns, t_back.Out());
        EXPECT_EQ(Text(t_back), t_text);
    }
}

TEST_F(ArraysTest, SplitAndCombineRoundTrip)
{
    TsExecContext ctxt;
    TsAutoValueRef<__TsArray> t_array;
    // The keys are already in text order here, which is the order the combine below writes, so the
    // text can come back exactly as it was.
    TsArraysExecSplit(ctxt, Str("a=1;b=2;c=3"), Str(";"), Str("="), t_array.Out());
    EXPECT_EQ(Describe(t_array), "a=1;b=2;c=3");
    TsAutoStringRef t_text;
    TsArraysExecCombine(ctxt, t_array, Str(";"), Str("="), t_text.Out());
    EXPECT_EQ(Text(t_text), "a=1;b=2;c=3");

    // Without a key delimiter the pieces are numbered from 1. The context starts out ignoring
    // case, and this covers delimiters too: "A" also splits the text, giving x, y and z. Once case
    // counts, only the lower-case "a" splits it.
    TsArraysExecSplit(ctxt, Str("xAyaz"), Str("a"), nullptr, t_array.Out());
    EXPECT_EQ(Describe(t_array), "1=x;2=y;3=z");
    ctxt.SetCaseSensitive(true);
    TsArraysExecSplit(ctxt, Str("xAyaz"), Str("a"), nullptr, t_array.Out());
    EXPECT_EQ(Describe(t_array), "1=xAy;2=z");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ArraysTest, SetsSplitAndCombine)
{
    TsExecContext ctxt;
    TsAutoValueRef<__TsArray> t_set;
    // The items become keys with the value true, so the repeated "a" folds into one element.
    TsArraysExecSplitAsSet(ctxt, Str("a,b,a"), Str(","), t_set.Out());
    EXPECT_EQ(Describe(t_set), "a=true;b=true");
    TsAutoStringRef t_text;
    TsArraysExecCombineAsSet(ctxt, t_set, Str("+"), t_text.Out());
    // The order of the items in a combined set is not fixed, so both orders pass.
    EXPECT_TRUE(Text(t_text) == "a+b" || Text(t_text) == "b+a") << Text(t_text);
    TsArraysExecCombineAsSet(ctxt, kTsEmptyArray, Str("+"), t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    // Without case sensitivity "A" and "a" are one key.
    TsArraysExecSplitAsSet(ctxt, Str("A,a"), Str(","), t_set.Out());
    EXPECT_EQ(TsArrayGetCount(t_set), 1u);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ArraysTest, EmptyDelimitersEndEveryReader)
{
    TsExecContext ctxt;
    ctxt.SetRowDelimiter(kTsEmptyString);
    ctxt.SetColumnDelimiter(kTsEmptyString);
    TsAutoValueRef<__TsArray> t_columns;
    // An empty delimiter must count as not found. Taken as a match of length zero it would never
    // move the reader forward. The whole text therefore becomes a single cell in column 1, and
    // combining joins the cells with nothing between them.
    TsArraysExecSplitByColumn(ctxt, Str("abc"), t_columns.Out());
    EXPECT_EQ(Describe(t_columns), "1=abc");
    TsAutoStringRef t_text;
    TsArraysExecCombineByColumn(ctxt, Array({{"1", Str("ab")}, {"2", Str("c")}}), t_text.Out());
    EXPECT_EQ(Text(t_text), "abc");
}

TEST_F(ArraysTest, UnionAndIntersect)
{
    TsArrayRef t_source = Array({{"a", Int(1)}});
    TsExecContext ctxt;
    TsArrayRef t_union = Mutable(Array({{"a", Int(2)}, {"b", Int(3)}}));
    // Union only adds keys that the destination lacks, so "a" keeps its 2 and does not take the
    // source's 1. In the next call "A" matches the existing "a", so its 9 is dropped and only "c"
    // arrives.
    TsArraysExecUnion(ctxt, t_union, t_source);
    EXPECT_EQ(Describe(t_union), "a=2;b=3");
    TsArraysExecUnion(ctxt, t_union, Array({{"c", Int(4)}, {"A", Int(9)}}));
    EXPECT_EQ(Describe(t_union), "a=2;b=3;c=4");

    TsArrayRef t_intersection = Mutable(Array({{"a", Int(2)}, {"b", Int(3)}}));
    // The source only decides which keys stay. The value kept is the destination's 2, not the
    // source's 9.
    TsArraysExecIntersect(ctxt, t_intersection, Array({{"a", Int(9)}}));
    EXPECT_EQ(Describe(t_intersection), "a=2");

    // Case-sensitive keys keep "A" apart from "a".
    ctxt.SetCaseSensitive(true);
    TsArraysExecIntersect(ctxt, t_intersection, Array({{"A", Int(9)}}));
    EXPECT_EQ(Describe(t_intersection), "");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ArraysTest, IntersectWithEmptyRemovesEveryKey)
{
    TsArrayRef t_large = nullptr;
    ASSERT_TRUE(TsArrayCreateMutable(t_large));
    // Registered before the loop, since a failing ASSERT there leaves the test early.
    Keep(t_large);
    for (int i = 0; i < 5000; i++)
        ASSERT_TRUE(TsArrayStoreValueAtIndex(t_large, i + 1, Int(i)));
    TsExecContext ctxt;
    // Every key has to go. If removing elements disturbed the walk over the same array, some of
    // the 5000 would be left and the count below would not be 0.
    TsArraysExecIntersect(ctxt, t_large, kTsEmptyArray);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(TsArrayGetCount(t_large), 0u);
}

TEST_F(ArraysTest, RecursiveFormsWorkOnCopiesOfNestedArrays)
{
    // This one array is nested in both t_destination and t_other_holder, so a change made in place
    // would show through the other holders.
    TsArrayRef t_shared = Array({{"x", Int(1)}, {"y", Int(2)}});
    TsArrayRef t_destination = Mutable(Array({{"n", t_shared}, {"k", Int(5)}}));
    TsArrayRef t_other_holder = Array({{"n", t_shared}});
    TsExecContext ctxt;

    // Both sides hold an array under "n", so the union goes into it: z is added and x keeps its 1.
    // Under "k" the destination holds the number 5, which is no array to go into, so it stays as
    // it is.
    TsArraysExecUnionRecursive(ctxt, t_destination, Array({{"n", Array({{"z", Int(3)}, {"x", Int(7)}})}, {"k", Array({{"q", Int(1)}})}}));
    EXPECT_EQ(Describe(t_destination), "k=5;n={x=1;y=2;z=3}");
    // The plain form keeps the destination's nested array as it is.
    TsArrayRef t_plain = Mutable(Array({{"n", t_shared}}));
    TsArraysExecUnion(ctxt, t_plain, Array({{"n", Array({{"z", Int(3)}})}}));
    EXPECT_EQ(Describe(t_plain), "n={x=1;y=2}");

    // "k" is missing from the source and is removed. Inside "n" only y and z survive, with the
    // destination's values 2 and 3 and not the zeros.
    TsArraysExecIntersectRecursive(ctxt, t_destination, Array({{"n", Array({{"y", Int(0)}, {"z", Int(0)}})}}));
    EXPECT_EQ(Describe(t_destination), "n={y=2;z=3}");

    // No other holder of the nested array saw a change.
    EXPECT_EQ(Describe(t_shared), "x=1;y=2");
    EXPECT_EQ(Describe(t_other_holder), "n={x=1;y=2}");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ArraysTest, AnArrayWithItself)
{
    TsArrayRef t_array = Mutable(Array({{"n", Array({{"x", Int(1)}})}, {"k", Int(5)}}));
    TsExecContext ctxt;
    // The destination is also the source here, so each call reads the array it may change. Neither
    // may add, drop or alter anything.
    TsArraysExecUnionRecursive(ctxt, t_array, t_array);
    TsArraysExecIntersectRecursive(ctxt, t_array, t_array);
    EXPECT_EQ(Describe(t_array), "k=5;n={x=1}");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(ArraysTest, DeepNestingFailsInsteadOfOverflowing)
{
    // Two chains 10000 arrays deep, united level by level.
    TsArrayRef t_chains[2];
    for (TsArrayRef &t_chain : t_chains)
    {
        // The chain is built from the inside out, each step wrapping the last array under "a".
        // Both chains use that key at every level, so the recursive union finds an array on both
        // sides all the way down.
        TsValueRef t_inner = Int(1);
        for (int i = 0; i < 10000; i++)
            t_inner = Array({{"a", t_inner}});
        t_chain = TsArrayRef(t_inner);
    }
    TsExecContext ctxt;
    TsArraysExecUnionRecursive(ctxt, Mutable(t_chains[0]), t_chains[1]);
    // The recursion has to stop with an error status before the stack runs out.
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(ExecutionErrors(), "");
}

TEST_F(ArraysTest, Keys)
{
    TsExecContext ctxt;
    TsAutoStringRef t_keys;
    TsArraysEvalKeys(ctxt, Array({{"a", Int(1)}, {"b", Int(2)}}), t_keys.Out());
    // Keys are separated by line feeds, and their order is not fixed.
    EXPECT_TRUE(Text(t_keys) == "a\nb" || Text(t_keys) == "b\na") << Text(t_keys);
    TsArraysEvalKeys(ctxt, kTsEmptyArray, t_keys.Out());
    EXPECT_EQ(Text(t_keys), "");
}

TEST_F(ArraysTest, Extents)
{
    // The first numbers are 1, 1 and 3, the second ones 1, 2 and 1, hence "1,3" and "1,2". Missing
    // cells between the limits do not matter.
    EXPECT_EQ(Keys({"1,1", "1,2", "3,1"}), "1,3\n1,2");
    EXPECT_EQ(Keys({"3", "-2", "7"}), "-2,7");
    EXPECT_EQ(Keys({"1,2,3", "4,0,9"}), "1,4\n0,2\n3,9");
    // These keys give no extents: the number of dimensions differs between them, or a part is
    // empty or not a number.
    EXPECT_EQ(Keys({"1", "1,2"}), "");
    EXPECT_EQ(Keys({"1", "x"}), "");
    EXPECT_EQ(Keys({"1,,2"}), "");
    EXPECT_EQ(Keys({"1,"}), "");
    EXPECT_EQ(Keys({}), "");
    // The limits of a signed 32-bit integer must pass through unchanged. With a single key, the
    // lowest and highest index of each dimension are the same.
    EXPECT_EQ(Keys({"2147483647,-2147483648"}), "2147483647,2147483647\n-2147483648,-2147483648");
}

TEST_F(ArraysTest, MatrixMultiply)
{
    TsExecContext ctxt;
    TsAutoValueRef<__TsArray> t_product;
    // A 2 by 3 matrix times a 3 by 2 one gives 2 by 2. Cell 1,1 is 1*7 + 2*9 + 3*11 = 58, and cell
    // 2,2 is 4*8 + 5*10 + 6*12 = 154.
    TsArraysEvalMatrixMultiply(ctxt, Matrix(2, 3, 1, 1, {1, 2, 3, 4, 5, 6}), Matrix(3, 2, 1, 1, {7, 8, 9, 10, 11, 12}), t_product.Out());
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(Describe(t_product), "1,1=58;1,2=64;2,1=139;2,2=154");

    // Offsets other than 1 carry over to the product.
    TsArraysEvalMatrixMultiply(ctxt, Matrix(1, 1, 0, 0, {3}), Matrix(1, 1, 0, 0, {4}), t_product.Out());
    EXPECT_EQ(Describe(t_product), "0,0=12");

    // Two empty arrays multiply to an empty array without an error, whereas an empty array paired
    // with a matrix fails.
    TsArraysEvalMatrixMultiply(ctxt, kTsEmptyArray, kTsEmptyArray, t_product.Out());
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_TRUE(TsArrayIsEmpty(t_product));
}

TEST_F(ArraysTest, MatrixMultiplyErrors)
{
    // "02,1" is a separate key that names the same cell as "2,1". The array has four elements for
    // a 2 by 2 extent, yet cell 2,2 is missing, so counting elements alone would not notice the
    // hole.
    TsArrayRef t_holed = Array({{"1,1", Int(1)}, {"1,2", Int(2)}, {"2,1", Int(3)}, {"02,1", Int(4)}});
    struct Case
    {
        const char *name;
        TsArrayRef left, right;
    };
    // The left matrix needs as many columns as the right one has rows, and both must start at the
    // same row and column index.
    const Case t_cases[] = {
        {"matrix and empty array", Matrix(2, 2, 1, 1, {1, 2, 3, 4}), kTsEmptyArray},
        {"empty array and matrix", kTsEmptyArray, Matrix(2, 2, 1, 1, {1, 2, 3, 4})},
        {"inner sizes differ", Matrix(2, 3, 1, 1, {1, 2, 3, 4, 5, 6}), Matrix(2, 2, 1, 1, {1, 2, 3, 4})},
        {"row offsets differ", Matrix(1, 1, 1, 1, {1}), Matrix(1, 1, 2, 1, {1})},
        {"column offsets differ", Matrix(1, 1, 1, 1, {1}), Matrix(1, 1, 1, 0, {1})},
        {"a cell spelt twice leaves one out", t_holed, Matrix(2, 2, 1, 1, {1, 2, 3, 4})},
        {"an element that is no number", Array({{"1,1", Str("x")}}), Matrix(1, 1, 1, 1, {1})},
        {"one-dimensional keys", Array({{"1", Int(1)}}), Array({{"1", Int(1)}})},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // Fresh error lists for each case, so that LastErrorCode cannot return the code left by
        // the previous one.
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        TsExecContext ctxt;
        TsArrayRef t_product = nullptr;
        TsArraysEvalMatrixMultiply(ctxt, t_case.left, t_case.right, t_product);
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
        EXPECT_EQ(LastErrorCode(), 305);
        // A failed product leaves the output reference untouched, still null as it was set above.
        EXPECT_EQ(t_product, nullptr);
    }
}

TEST_F(ArraysTest, Transpose)
{
    TsExecContext ctxt;
    // The cell r,c moves to c,r, so "c" goes from "1,3" to "3,1" and the 2 by 3 matrix becomes 3
    // by 2. Text values show that the elements need not be numbers.
    TsArrayRef t_matrix = Array({{"1,1", Str("a")}, {"1,2", Str("b")}, {"1,3", Str("c")}, {"2,1", Str("d")}, {"2,2", Str("e")}, {"2,3", Str("f")}});
    TsAutoValueRef<__TsArray> t_transposed;
    TsArraysEvalTransposeMatrix(ctxt, t_matrix, t_transposed.Out());
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(Describe(t_transposed), "1,1=a;1,2=d;2,1=b;2,2=e;3,1=c;3,2=f");

    // Unlike the product, the transpose rejects an empty array. The second array spans 2 by 2 but
    // lacks the cells 1,2 and 2,1, and the third has only one dimension.
    const TsArrayRef t_bad[] = {kTsEmptyArray, Array({{"1,1", Int(1)}, {"2,2", Int(2)}}), Array({{"1", Int(1)}})};
    for (TsArrayRef t_array : t_bad)
    {
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        TsExecContext t_context;
        TsArrayRef t_result = nullptr;
        TsArraysEvalTransposeMatrix(t_context, t_array, t_result);
        EXPECT_EQ(t_context.GetExecStat(), ES_ERROR);
        EXPECT_EQ(LastErrorCode(), 601);
    }
}

TEST_F(ArraysTest, IsAnArray)
{
    struct Case
    {
        const char *name;
        TsValueRef value;
        bool array;
    };
    const Case t_cases[] = {
        {"one element", Array({{"a", Int(1)}}), true},
        {"empty array", kTsEmptyArray, false},
        {"text", Str("a"), false},
        {"empty text", Str(""), false},
        {"null", kTsNull, false},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        bool t_result;
        TsArraysEvalIsAnArray(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.array);
        // The negated operator must give the opposite answer in every case, so it is true for the
        // empty array.
        TsArraysEvalIsNotAnArray(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, !t_case.array);
    }
}

TEST_F(ArraysTest, IsAmongTheKeysOf)
{
    // "Key2" holds empty text, which shows that a key counts whatever its value is. Its mixed case
    // serves the checks on both settings of the flag.
    TsArrayRef t_array = Array({{"a", Int(1)}, {"Key2", Str("")}});
    TsExecContext ctxt;
    bool t_result;
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("a"), t_array, t_result);
    EXPECT_TRUE(t_result);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("KEY2"), t_array, t_result);
    EXPECT_TRUE(t_result);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("b"), t_array, t_result);
    EXPECT_FALSE(t_result);
    TsArraysEvalIsNotAmongTheKeysOf(ctxt, Name("b"), t_array, t_result);
    EXPECT_TRUE(t_result);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("a"), kTsEmptyArray, t_result);
    EXPECT_FALSE(t_result);

    // From here on the spelling must match exactly: "KEY2" no longer finds "Key2". The lookups
    // above rely on the flag still being off.
    ctxt.SetCaseSensitive(true);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("KEY2"), t_array, t_result);
    EXPECT_FALSE(t_result);
    TsArraysEvalIsNotAmongTheKeysOf(ctxt, Name("Key2"), t_array, t_result);
    EXPECT_FALSE(t_result);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}
