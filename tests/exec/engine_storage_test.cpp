// The put command into variables (whole, array elements, marked chunks of
// text and data, padded markings, typed values) and the deletion of chunks
// of variables.

#include "support.h"

#include <optional>

#include "exec/engine.h"
#include "script/expression.h"
#include "script/tokenizer.h"
#include "script/variable.h"
#include "script/varref.h"

using namespace exec_test;

namespace
{

class EngineStorageTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        m_context.emplace();
        ASSERT_TRUE(TsVariable::createwithname(Name("tTarget"), m_variable));
    }
    void TearDown() override
    {
        for (TsVarref *t_reference : m_references)
            delete t_reference;
        delete m_variable;
        m_context.reset();
        ExecTest::TearDown();
    }

    // A reference to the test variable, or to its element under [p_key].
    TsVarref *Reference(const char *p_key = nullptr)
    {
        TsVarref *t_reference = m_variable->newvarref();
        if (p_key != nullptr)
        {
            TsAutoStringRef t_empty(TsValueRetain(kTsEmptyString));
            TsScriptPoint t_point(t_empty);
            EXPECT_TRUE(t_reference->addsubscript(t_point, new TsLiteral(Name(p_key))));
        }
        m_references.push_back(t_reference);
        return t_reference;
    }

    static TsVariableChunkPtr Whole(TsVarref *p_reference)
    {
        return TsVariableChunkPtr{p_reference, 0, {nullptr, 0, 0, 0}};
    }
    // A character chunk (kind 66) marked [p_start, p_finish) in [p_text].
    static TsVariableChunkPtr Chunk(TsVarref *p_reference, TsValueRef p_text, uindex_t p_start, uindex_t p_finish,
                                    uindex_t p_changed = 0)
    {
        return TsVariableChunkPtr{p_reference, 66, {p_text, p_start, p_finish, p_changed}};
    }

    std::string ValueOf(TsVarref *p_reference)
    {
        TsExecValue t_value = {};
        p_reference->eval_ctxt(Ctxt(), t_value);
        TsStringRef t_text = nullptr;
        TsExecTypeConvertAndReleaseAlways(Ctxt(), t_value.type, &t_value.valueref_value, kTsExecValueTypeStringRef, &t_text);
        if (t_text == nullptr)
            return "<no text>";
        std::string t_result = Text(t_text);
        TsValueRelease(t_text);
        return t_result;
    }

    // Made once the foundation runs: a context retains its delimiters.
    TsExecContext &Ctxt() { return *m_context; }
    std::optional<TsExecContext> m_context;
    TsVariable *m_variable = nullptr;
    std::vector<TsVarref *> m_references;
};

struct PutCase
{
    uint32_t mode;
    const char *whole;   // "abc" after the put of "X" into the whole
    const char *chunk;   // "abc" after the put of "X" at character 2
};

const PutCase kPutCases[] = {
    {kTsEnginePutModeInto, "X", "aXc"},
    {kTsEnginePutModeAfter, "abcX", "abXc"},
    {kTsEnginePutModeBefore, "Xabc", "aXbc"},
    // Any other preposition prepends, as before does.
    {2, "Xabc", "aXbc"},
};

TEST_F(EngineStorageTest, PutModesIntoVariableElementAndChunk)
{
    for (const PutCase &t_case : kPutCases)
    {
        SCOPED_TRACE(t_case.mode);
        TsVarref *t_plain = Reference();
        ASSERT_TRUE(t_plain->set(Ctxt(), Str("abc")));
        TsEngineExecPutIntoVariable(Ctxt(), Str("X"), t_case.mode, Whole(t_plain));
        EXPECT_EQ(Ctxt().GetExecStat(), ES_NORMAL);
        EXPECT_EQ(ValueOf(t_plain), t_case.whole);

        ASSERT_TRUE(t_plain->set(Ctxt(), Str("abc")));
        TsEngineExecPutIntoVariable(Ctxt(), Str("X"), t_case.mode, Chunk(t_plain, Str("abc"), 1, 2));
        EXPECT_EQ(Ctxt().GetExecStat(), ES_NORMAL);
        EXPECT_EQ(ValueOf(t_plain), t_case.chunk);

        // An element of an array variable; its sibling stays as it was.
        m_variable->clear();
        TsVarref *t_element = Reference("k");
        TsVarref *t_sibling = Reference("other");
        ASSERT_TRUE(t_element->set(Ctxt(), Str("abc")));
        ASSERT_TRUE(t_sibling->set(Ctxt(), Str("keep")));
        TsEngineExecPutIntoVariable(Ctxt(), Str("X"), t_case.mode, Whole(t_element));
        EXPECT_EQ(ValueOf(t_element), t_case.whole);
        ASSERT_TRUE(t_element->set(Ctxt(), Str("abc")));
        TsEngineExecPutIntoVariable(Ctxt(), Str("X"), t_case.mode, Chunk(t_element, Str("abc"), 1, 2));
        EXPECT_EQ(ValueOf(t_element), t_case.chunk);
        EXPECT_EQ(ValueOf(t_sibling), "keep");
        EXPECT_TRUE(m_variable->isarray());
        m_variable->clear();
    }
}

TEST_F(EngineStorageTest, PutStopsAnUnquotedLiteral)
{
    ASSERT_TRUE(m_variable->setuql());
    TsVarref *t_reference = Reference();
    ASSERT_EQ(ValueOf(t_reference), "tTarget");
    // The name the literal answered is not kept in front of the value.
    TsEngineExecPutIntoVariable(Ctxt(), Str("X"), kTsEnginePutModeAfter, Whole(t_reference));
    EXPECT_FALSE(m_variable->isuql());
    EXPECT_EQ(ValueOf(t_reference), "X");
}

TEST_F(EngineStorageTest, PaddedMarkingStoresTheWholePaddedText)
{
    // item 4 of "a,b": the marking added two commas the variable lacks.
    TsVarref *t_reference = Reference();
    ASSERT_TRUE(t_reference->set(Ctxt(), Str("a,b")));
    TsEngineExecPutIntoVariable(Ctxt(), Str("X"), kTsEnginePutModeInto, Chunk(t_reference, Str("a,b,,"), 5, 5, 2));
    EXPECT_EQ(ValueOf(t_reference), "a,b,,X");

    // The same for data, which keeps its form.
    ASSERT_TRUE(t_reference->set(Ctxt(), Data("ab")));
    TsEngineExecPutIntoVariable(Ctxt(), Data("X"), kTsEnginePutModeBefore, Chunk(t_reference, Data("abc"), 2, 3, 1));
    EXPECT_EQ(TsValueGetTypeCode(m_variable->getvalueref()), kTsValueTypeCodeData);
    EXPECT_EQ(ValueOf(t_reference), "abXc");
}

TEST_F(EngineStorageTest, DataIntoDataStaysData)
{
    TsVarref *t_reference = Reference();
    struct
    {
        TsValueRef value;
        TsValueTypeCode stored;
    } const t_cases[] = {
        {Data("X"), kTsValueTypeCodeData},
        // Text into data makes the variable text.
        {Str("X"), kTsValueTypeCodeString},
    };
    for (const auto &t_case : t_cases)
    {
        ASSERT_TRUE(t_reference->set(Ctxt(), Data("abc")));
        TsEngineExecPutIntoVariable(Ctxt(), t_case.value, kTsEnginePutModeInto, Chunk(t_reference, Data("abc"), 1, 2));
        EXPECT_EQ(Ctxt().GetExecStat(), ES_NORMAL);
        EXPECT_EQ(TsValueGetTypeCode(m_variable->getvalueref()), t_case.stored);
        EXPECT_EQ(ValueOf(t_reference), "aXc");
    }
}

TEST_F(EngineStorageTest, TypedValues)
{
    TsVarref *t_reference = Reference();
    // Into the whole variable a number stays unboxed.
    TsExecValue t_number = {};
    t_number.type = kTsExecValueTypeDouble;
    t_number.double_value = 2.5;
    TsEngineExecPutIntoVariable(Ctxt(), t_number, kTsEnginePutModeInto, Whole(t_reference));
    TsExecValue t_held = {};
    m_variable->eval_ctxt(Ctxt(), t_held);
    EXPECT_EQ(t_held.type, kTsExecValueTypeDouble);
    TsExecTypeRelease(t_held);

    t_number.type = kTsExecValueTypeDouble;
    t_number.double_value = 7;
    TsEngineExecPutIntoVariable(Ctxt(), t_number, kTsEnginePutModeAfter, Whole(t_reference));
    EXPECT_EQ(ValueOf(t_reference), "2.57");

    // Into a chunk a number goes in as its text, data into data as data.
    ASSERT_TRUE(t_reference->set(Ctxt(), Str("abc")));
    t_number.type = kTsExecValueTypeDouble;
    t_number.double_value = 9;
    TsEngineExecPutIntoVariable(Ctxt(), t_number, kTsEnginePutModeInto, Chunk(t_reference, Str("abc"), 0, 1));
    EXPECT_EQ(ValueOf(t_reference), "9bc");

    ASSERT_TRUE(t_reference->set(Ctxt(), Data("abc")));
    TsExecValue t_data = {};
    t_data.type = kTsExecValueTypeValueRef;
    t_data.valueref_value = TsValueRetain(static_cast<TsValueRef>(Data("Z")));
    TsEngineExecPutIntoVariable(Ctxt(), t_data, kTsEnginePutModeAfter, Chunk(t_reference, Data("abc"), 0, 1));
    EXPECT_EQ(TsValueGetTypeCode(m_variable->getvalueref()), kTsValueTypeCodeData);
    EXPECT_EQ(ValueOf(t_reference), "aZbc");
    EXPECT_EQ(Ctxt().GetExecStat(), ES_NORMAL);
}

TEST_F(EngineStorageTest, DeleteChunksInOrder)
{
    TsVarref *t_reference = Reference();
    TsVarref *t_element = Reference("k");
    struct
    {
        TsVarref *reference;
        const char *before;
    } const t_cases[] = {{t_reference, "abcdef"}, {t_element, "abcdef"}};
    for (const auto &t_case : t_cases)
    {
        m_variable->clear();
        ASSERT_TRUE(t_case.reference->set(Ctxt(), Str(t_case.before)));
        // Each range is taken from the text the previous deletion left.
        const TsVariableChunkPtr t_chunks[] = {Chunk(t_case.reference, nullptr, 1, 2),
                                               Chunk(t_case.reference, nullptr, 2, 4),
                                               // A finish before the start deletes nothing.
                                               Chunk(t_case.reference, nullptr, 3, 1)};
        TsEngineExecDeleteVariableChunks(Ctxt(), t_chunks, 3);
        EXPECT_EQ(Ctxt().GetExecStat(), ES_NORMAL);
        EXPECT_EQ(ValueOf(t_case.reference), "acf");
    }

    const TsVariableChunkPtr t_missing[] = {Chunk(nullptr, nullptr, 0, 1)};
    TsEngineExecDeleteVariableChunks(Ctxt(), t_missing, 1);
    EXPECT_EQ(Ctxt().GetExecStat(), ES_ERROR);
}

} // namespace
