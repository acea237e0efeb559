// The keyword and constant tables: their order under the native lowercasing
// table (which the binary search relies on), their row counts, that every
// row can be found, and a table of lookups with their types and codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <map>
#include <string>

#include "script/chunk_terms.h"
#include "script/function_codes.h"
#include "script/handler.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/operator_codes.h"
#include "script/property_codes.h"
#include "script/statement_codes.h"
#include "script/tools.h"

#include "foundation_support.h"

using namespace script_test;

namespace
{

// Folds with the library's own native table instead of tolower, so that bytes above 127, such as
// the one-byte operators, are ordered here as the tables order them.
std::string Lowered(const char *p_text)
{
    std::string t_text(p_text);
    for (char &t_char : t_text)
        t_char = char(TsNativeCharLowercase(char_t(t_char)));
    return t_text;
}

// Byte order of lowered texts; a prefix sorts first.
bool SortsBefore(const char *p_left, const char *p_right)
{
    std::string t_left = Lowered(p_left), t_right = Lowered(p_right);
    // The bytes are compared unsigned. Where plain char is signed, 0xAD would count as negative
    // and sort before the letters, and the order would differ between platforms.
    return std::lexicographical_compare(t_left.begin(), t_left.end(), t_right.begin(), t_right.end(),
                                        [](char a, char b) { return uint8_t(a) < uint8_t(b); });
}

// Answers the row itself, or null when the word is not in the table, so callers can compare
// addresses as well as types and codes. The length comes from strlen, so an empty word is looked
// up with length 0.
const LT *Find(Script_point p_table, const char *p_word)
{
    const LT *t_row = nullptr;
    if (!TsKeywordTableFind(p_table, reinterpret_cast<const char_t *>(p_word), uindex_t(strlen(p_word)), t_row))
        return nullptr;
    return t_row;
}

class KeywordsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartFoundation(); }
};

} // namespace

TEST_F(KeywordsTest, EveryTableIsSortedWithoutDuplicates)
{
    for (uint32_t t_table = 0; t_table < kScriptPointCount; t_table++)
    {
        const LT *t_rows = table_pointers[t_table];
        for (uindex_t i = 0; i < table_sizes[t_table]; i++)
        {
            // A keyword has at least one character and stays strictly below kKeywordMaxLength; a
            // longer new row needs that constant raised too.
            EXPECT_GT(strlen(t_rows[i].text), 0u);
            EXPECT_LT(strlen(t_rows[i].text), kKeywordMaxLength);
            if (i > 0)
            {
                // The comparison is strict, so it rejects duplicates as well as disorder. Two rows
                // that differ only in case lower to the same text, neither sorts before the other,
                // and the check fails.
                EXPECT_TRUE(SortsBefore(t_rows[i - 1].text, t_rows[i].text))
                    << "table " << t_table << ": \"" << t_rows[i - 1].text << "\" before \"" << t_rows[i].text << "\"";
            }
        }
    }
    for (uindex_t i = 1; i < constant_table_size; i++)
        EXPECT_TRUE(SortsBefore(constant_table[i - 1].name, constant_table[i].name)) << constant_table[i].name;
}

TEST_F(KeywordsTest, RowCounts)
{
    // The position in this list is the Script_point value of the table, so a table added in the
    // middle needs its count inserted at the same place. Adding or removing a keyword means
    // changing the count here, and for the expression table the count by type below as well.
    static const uint16_t s_sizes[kScriptPointCount] = {
        6, 7, 25, 145, 14, 13, 7, 30, 1183, 7, 6, 9, 13, 2, 10, 6, 11,
        2, 13, 15, 7, 7, 15, 22, 15, 2, 10, 38, 5, 32, 48, 14, 45, 9};
    for (uint32_t t_table = 0; t_table < kScriptPointCount; t_table++)
        EXPECT_EQ(table_sizes[t_table], s_sizes[t_table]) << "table " << t_table;
    EXPECT_EQ(constant_table_size, 48);

    // The expression table by row type.
    std::map<uint32_t, int> t_counts;
    // Indexing the map creates a missing type with count 0 before the increment, so the map ends
    // up with exactly the types that occur. Comparing whole maps therefore also fails on a type
    // nobody expected, not just on a wrong count.
    for (uindex_t i = 0; i < table_sizes[factor_table]; i++)
        t_counts[table_pointers[factor_table][i].type]++;
    // These counts add up to 1183, the size the list above gives for this table. Changing the type
    // of a row moves one from one entry to another and leaves the sum alone.
    std::map<uint32_t, int> t_expected = {
        {kTokenTypeThe, 1}, {kTokenTypeChunk, 72}, {kTokenTypeUnaryOperator, 4}, {kTokenTypeBinaryOperator, 26},
        {kTokenTypeUnaryOrBinaryOperator, 2}, {kTokenTypeLeftParen, 1}, {kTokenTypeRightParen, 1},
        {kTokenTypePreposition, 8}, {kTokenTypeOf, 2}, {kTokenTypeIn, 1}, {kTokenTypeTo, 3}, {kTokenTypeFrom, 1},
        {kTokenTypeClass, 42}, {kTokenTypeFunction, 303}, {kTokenTypeProperty, 716}};
    EXPECT_EQ(t_counts, t_expected);
}

// Every row is found under its own text, in upper case too.
TEST_F(KeywordsTest, EveryRowIsFound)
{
    for (uint32_t t_table = 0; t_table < kScriptPointCount; t_table++)
        for (uindex_t i = 0; i < table_sizes[t_table]; i++)
        {
            // The address of the row is the expected answer, not its code. Synonyms share a code,
            // so comparing codes would let a search that lands on the wrong synonym pass.
            const LT *t_row = &table_pointers[t_table][i];
            std::string t_upper(t_row->text);
            // Upper case is made with the native table as well, so accented letters and symbols go
            // through the same case mapping as the library's.
            for (char &t_char : t_upper)
                t_char = char(TsNativeCharUppercase(char_t(t_char)));
            EXPECT_EQ(Find(Script_point(t_table), t_row->text), t_row) << t_row->text;
            EXPECT_EQ(Find(Script_point(t_table), t_upper.c_str()), t_row) << t_upper;
        }
    for (uindex_t i = 0; i < constant_table_size; i++)
    {
        const TsConstantRow *t_row = nullptr;
        const char *t_name = constant_table[i].name;
        ASSERT_TRUE(TsConstantTableFind(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)), t_row));
        EXPECT_EQ(t_row, &constant_table[i]);
    }
}

TEST_F(KeywordsTest, Lookups)
{
    struct LookupCase
    {
        Script_point table;
        const char *word;
        bool found;
        Token_type type;
        uint16_t code;
    };
    // The same word can mean different things by table: "on" is a command, an "of" word and a
    // handler word in three of them. Synonyms share a code, as "clear" and "delete" do, while
    // "line" and "lines" share a code but differ in type. "pu", "puts" and "lin" make sure that
    // neither a prefix nor an extension of a keyword matches. For rows with found false, the type
    // and code are not read.
    static const LookupCase s_cases[] = {
        {command_table, "put", true, kTokenTypeCommand, kTsStatementPut},
        {command_table, "PUT", true, kTokenTypeCommand, kTsStatementPut},
        {command_table, "Put", true, kTokenTypeCommand, kTsStatementPut},
        {command_table, "clear", true, kTokenTypeCommand, kTsStatementDelete},
        {command_table, "delete", true, kTokenTypeCommand, kTsStatementDelete},
        {command_table, "release", true, kTokenTypeCommand, kTsStatementStop},
        {command_table, "_internal", true, kTokenTypeCommand, kTsStatementInternal},
        {command_table, "on", true, kTokenTypeCommand, kTsStatementHandlerWord},
        {command_table, "end", true, kTokenTypeEnd, 0},
        {command_table, "finally", true, kTokenTypeFinally, 0},
        {command_table, "pu", false, kTokenTypeNone, 0},
        {command_table, "puts", false, kTokenTypeNone, 0},
        {factor_table, "cursormovement", true, kTokenTypeProperty, kTsPropertyCursorMovement},
        {factor_table, "CURSORMOVEMENT", true, kTokenTypeProperty, kTsPropertyCursorMovement},
        {factor_table, "lin", false, kTokenTypeNone, 0},
        {factor_table, "line", true, kTokenTypeChunk, kChunkTermLine},
        {factor_table, "lines", true, kTokenTypeClass, kChunkTermLine},
        {factor_table, "the", true, kTokenTypeThe, 0},
        {factor_table, "+", true, kTokenTypeUnaryOrBinaryOperator, kTsOperatorPlus},
        {factor_table, "<>", true, kTokenTypeBinaryOperator, kTsOperatorNotEqual},
        {factor_table, "\xAD", true, kTokenTypeBinaryOperator, kTsOperatorNotEqual},
        {factor_table, "\xB2", true, kTokenTypeBinaryOperator, kTsOperatorLessThanEqual},
        {factor_table, "\xB3", true, kTokenTypeBinaryOperator, kTsOperatorGreaterThanEqual},
        {factor_table, "on", true, kTokenTypeOf, kPrepositionTypeOn},
        {factor_table, "relative", true, kTokenTypeTo, kPrepositionTypeRelative},
        {factor_table, "screenrects", true, kTokenTypeFunction, kTsFunctionScreenRects},
        {factor_table, "templatestack", true, kTokenTypeFunction, kTsFunctionTemplateStack},
        {factor_table, "templatebutton", true, kTokenTypeFunction, kTsFunctionTemplateButton},
        {factor_table, "populationstandarddeviation", true, kTokenTypeFunction, kTsFunctionPopulationStdDev},
        {factor_table, "abbreviated", true, kTokenTypeProperty, kTsPropertyAbbreviated},
        {factor_table, "hilited", true, kTokenTypeProperty, kTsPropertyHilite},
        {factor_table, "there", true, kTokenTypeUnaryOperator, kTsOperatorThere},
        {factor_table, "", false, kTokenTypeNone, 0},
        {handler_table, "on", true, kTokenTypeHandler, HT_MESSAGE},
        {handler_table, "private", true, kTokenTypeHandler, HT_PRIVATE},
        {handler_table, "variable", true, kTokenTypeDeclaration, kTsStatementLocal},
        {unit_table, "codeunit", true, kTokenTypeNone, kTsUnitWordCodeUnit},
        {unit_table, "codeunits", true, kTokenTypeNone, kTsUnitWordCodeUnit},
        {exit_table, "top", true, kTokenTypeNone, kTsExitWordTop},
        {exit_table, "hypercard", true, kTokenTypeNone, kTsExitWordTop},
        {exit_table, "supercard", true, kTokenTypeNone, kTsExitWordTop},
        {exit_table, "tessarin", true, kTokenTypeNone, kTsExitWordTop},
        {tool_table, "tool", true, kTokenTypeEnd, 0},
        {tool_table, "polygon", true, kTokenTypeTool, T_POLYGON},
        {sugar_table, "without", true, kTokenTypePreposition, kPrepositionTypeWithout},
        {server_table, "cookie", true, kTokenTypePreposition, kPrepositionTypeCookie},
        {visual_table, "venetian", true, kTokenTypeVisualEffect, kTsVisualWordVenetian},
        {convert_table, "english", true, kTokenTypeChunk, kTsConvertWordEnglish},
    };
    for (const LookupCase &t_case : s_cases)
    {
        const LT *t_row = Find(t_case.table, t_case.word);
        // Finding a word that should be absent is a failure just as missing one is. The assertion
        // stops the test at the first mismatch; the null check after it then skips the rows that
        // are rightly absent, which have nothing to dereference.
        ASSERT_EQ(t_row != nullptr, t_case.found) << t_case.word;
        if (t_row == nullptr)
            continue;
        EXPECT_EQ(t_row->type, t_case.type) << t_case.word;
        EXPECT_EQ(t_row->code, t_case.code) << t_case.word;
    }
    // The point one past the last table must be refused before it is used as an index. The row
    // pointer is left unset because only the answer is looked at.
    const LT *t_row;
    EXPECT_FALSE(TsKeywordTableFind(Script_point(kScriptPointCount), reinterpret_cast<const char_t *>("on"), 2, t_row));
}

// The codes keep the numbers the language gives them: the tables and the
// factories name them, and a renumbered name would pass every lookup.
TEST_F(KeywordsTest, CodesKeepTheirNumbers)
{
    // The numbers are written out as literals on purpose: taking them from the constants would
    // compare each code with itself. Codes of several families share the uint32_t column, so the
    // same number may appear in more than one row.
    static const struct
    {
        uint32_t code;
        uint32_t number;
    } s_cases[] = {
        {kTsStatementAccept, 1},        {kTsStatementDelete, 26},      {kTsStatementInternal, 55},
        {kTsStatementHandlerWord, 104}, {kTsStatementStop, 115},       {kTsStatementUnhilite, 126},
        {kTsStatementWrite, 133},       {kTsFunctionAbs, 1},           {kTsFunctionTemplateButton, 217},
        {kTsFunctionWithin, 252},       {kTsFunctionUuid, 263},        {kTsPropertyShort, 1},
        {kTsPropertyName, 215},         {kTsPropertyLongId, 222},      {kTsPropertyOwner, 354},
        {kTsPropertyIdCustom, 358},     {kTsPropertyIdVariableNamed, 359}, {kTsPropertyMark, 400},
        {kTsPropertyCursorMovement, 638}, {kTsPropertyTextStyle, 654}, {kChunkTermFirst, 11},
        {kChunkTermStack, 41},          {kChunkTermField, 58},         {kChunkTermLine, 59},
        {kChunkTermElement, 70},        {kChunkTermKeys, 72},          {kTsOperatorGrouping, 1},
        {kTsOperatorEndsWith, 29},      {HT_PRIVATE, 7},               {T_TEXT, 26},
        {kTsConvertWordEnglish, 1000},  {kTsConvertWordSystem, 2000}, {kTsExitWordTop, 1},
        {kTsRepeatWordWith, 7},         {kTsUnitWordWord, 16},         {kTsUnitWordKey, 23},
        {kTsVisualWordFlip, 48},        {kTsServerWordHttpOnly, 6},    {kTsSugarWordHost, 33},
    };
    // A failure shows the two numbers but not the name of the code. The expected number leads back
    // to the row, though 1 stands in several of them.
    for (const auto &t_case : s_cases)
        EXPECT_EQ(t_case.code, t_case.number);
}

TEST_F(KeywordsTest, Constants)
{
    struct ConstantCase
    {
        const char *name;
        const char *string;
        double number;
    };
    // Each constant has a text and a number. Those without a numeric meaning carry DBL_MAX in the
    // number column, so "return" is a newline with DBL_MAX while "zero" is the text "0" with the
    // number 0.
    static const ConstantCase s_cases[] = {
        {"arrow", "29", 29},
        {"backslash", "\\", DBL_MAX},
        {"CRLF", "\r\n", DBL_MAX},
        {"return", "\n", DBL_MAX},
        {"eof", "\x04", DBL_MAX},
        {"null", "", DBL_MAX},
        {"empty", "", DBL_MAX},
        {"pi", "3.14159265358979323846", 3.141592653589793},
        {"scrollbarfactor", "65535", 65535},
        {"zero", "0", 0},
    };
    for (const ConstantCase &t_case : s_cases)
    {
        const TsConstantRow *t_row = nullptr;
        // Must be an assertion: the row is dereferenced just below, and after a failed lookup it
        // may still be null.
        ASSERT_TRUE(TsConstantTableFind(reinterpret_cast<const char_t *>(t_case.name), uindex_t(strlen(t_case.name)), t_row))
            << t_case.name;
        EXPECT_STREQ(t_row->string, t_case.string);
        // The comparison is exact. It holds for pi because the shorter literal in the case rounds
        // to the same double as the longer text does.
        EXPECT_EQ(t_row->number, t_case.number);
    }
    const TsConstantRow *t_row;
    EXPECT_FALSE(TsConstantTableFind(reinterpret_cast<const char_t *>("nothing"), 7, t_row));
}
