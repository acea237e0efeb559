// Variable references: plain references, subscripts turned into key paths
// (sequence arrays give one key per element), the subscript limit, the
// subscript errors, shared roots, and writing through a reference.

#include <gtest/gtest.h>

#include <string>

#include "script/container.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/varref.h"
#include "tests/support/test_support.h"

namespace
{

// Tests how a reference finds its variable and, through its subscripts, an element inside it. A
// reference holds its subscripts as expressions and evaluates them on use into a path of keys,
// which reads, stores, deletions and containers then follow. The fixture supplies two variables, a
// and y, a context with a fixed position and fresh error lists, which the failing cases read back
// as text. Each test deletes the references it makes before TearDown deletes the variables they
// point to. The foundation is started in a base class, so that it is ready before the context
// member is constructed.
struct FoundationStarted
{
    FoundationStarted()
    {
        if (kTsEmptyString == nullptr)
            EXPECT_TRUE(TsInitialize());
    }
};

class VarrefTest : public ::testing::Test, protected FoundationStarted
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TsErrorListsCreate());
        // Run-time errors are reported at the context's position, so this is the "7,2" in the
        // error text expected further down.
        m_ctxt.SetLineAndColumn(7, 2);
        ASSERT_TRUE(TsVariable::createwithname(TsNAME("a"), m_a));
        ASSERT_TRUE(TsVariable::createwithname(TsNAME("y"), m_y));
    }
    void TearDown() override
    {
        delete m_a;
        delete m_y;
        TsErrorListsDelete();
    }

    std::string Text(TsValueRef p_value)
    {
        TsAutoStringRef t_string;
        if (!m_ctxt.ConvertToString(p_value, t_string.Out()))
            return "<no text>";
        return TsStringGetCString(t_string);
    }

    // Reads through the reference as a script would. An error leaves the context in its error
    // state, so every later Read also answers "<error>" until a test sets the state back to
    // ES_NORMAL.
    std::string Read(TsVarref *p_reference)
    {
        TsExecValue t_value = {};
        p_reference->eval_ctxt(m_ctxt, t_value);
        if (m_ctxt.HasError())
            return "<error>";
        TsValueRef t_ref = nullptr;
        // The conversion releases t_value whether or not it succeeds, so only the converted t_ref
        // remains to be released here.
        TsExecTypeConvertAndReleaseAlways(m_ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_ref);
        std::string t_text = Text(t_ref);
        TsValueRelease(t_ref);
        return t_text;
    }

    static std::string Errors(TsError *p_list) { return ts_test::ErrorText(*p_list); }

    // A reference to [p_variable] with one literal subscript per key.
    TsVarref *Reference(TsVariable *p_variable, std::initializer_list<const char *> p_keys)
    {
        TsAutoStringRef t_empty(TsValueRetain(kTsEmptyString));
        TsScriptPoint t_point(t_empty);
        TsVarref *t_reference = p_variable->newvarref();
        // Each literal passes to the reference, and the tests never delete one themselves.
        for (const char *t_key : p_keys)
            EXPECT_TRUE(t_reference->addsubscript(t_point, new TsLiteral(TsNAME(t_key))));
        return t_reference;
    }

    TsExecContext m_ctxt;
    TsVariable *m_a = nullptr;
    TsVariable *m_y = nullptr;
};

} // namespace

TEST_F(VarrefTest, PlainReference)
{
    TsVarref *t_reference = m_a->newvarref();
    // Without subscripts the reference is just its variable, so evalvar can answer the variable
    // itself. With a subscript it answers null, as the next test shows.
    EXPECT_EQ(t_reference->evalvar(m_ctxt), m_a);
    EXPECT_EQ(t_reference->getrootvarref(), t_reference);
    // The number comes through the reference still as a double, not boxed into a value.
    m_a->setnvalue(4);
    TsExecValue t_value = {};
    t_reference->eval_ctxt(m_ctxt, t_value);
    EXPECT_EQ(t_value.type, kTsExecValueTypeDouble);

    TsAutoStringRef t_text(TsValueRetain(TsSTR("abc")));
    ASSERT_TRUE(t_reference->set(m_ctxt, t_text));
    ASSERT_TRUE(t_reference->set(m_ctxt, t_text, kTsVariableSettingStyleAfter));
    EXPECT_EQ(Read(t_reference), "abcabc");
    ASSERT_TRUE(t_reference->deleterange(m_ctxt, TsRangeMake(0, 3)));
    EXPECT_EQ(Read(t_reference), "abc");
    // dofree empties the variable but leaves the reference usable: the container below is made
    // from it afterwards.
    ASSERT_TRUE(t_reference->dofree(m_ctxt));
    EXPECT_TRUE(m_a->isclear());

    TsContainer *t_container = nullptr;
    ASSERT_TRUE(t_reference->evalcontainer(m_ctxt, t_container));
    EXPECT_EQ(t_container->getvariable(), m_a);
    // A path length of 0 stands for the whole variable.
    EXPECT_EQ(t_container->getpathlength(), 0u);
    delete t_container;
    delete t_reference;
}

TEST_F(VarrefTest, SubscriptsNameElements)
{
    TsVarref *t_element = Reference(m_a, {"k"});
    EXPECT_EQ(t_element->evalvar(m_ctxt), nullptr);
    // An element of text is empty; storing into it makes an array.
    TsAutoStringRef t_text(TsValueRetain(TsSTR("text")));
    ASSERT_TRUE(m_a->set(m_ctxt, t_text));
    EXPECT_EQ(Read(t_element), "");
    TsAutoStringRef t_one(TsValueRetain(TsSTR("1")));
    ASSERT_TRUE(t_element->set(m_ctxt, t_one));
    EXPECT_TRUE(m_a->isarray());
    EXPECT_EQ(Read(t_element), "1");

    // Keys are caseless unless the context is case-sensitive.
    TsVarref *t_upper = Reference(m_a, {"K"});
    EXPECT_EQ(Read(t_upper), "1");
    m_ctxt.SetCaseSensitive(true);
    EXPECT_EQ(Read(t_upper), "");
    m_ctxt.SetCaseSensitive(false);

    // Freeing an element removes its key and keeps the array, so the count drops to 0 while the
    // variable is still an array.
    ASSERT_TRUE(t_element->dofree(m_ctxt));
    EXPECT_EQ(TsArrayGetCount(static_cast<TsArrayRef>(m_a->getvalueref())), 0u);
    // Only the variable counts for a root match: the subscripts "k" and "K" differ, and the
    // element itself is already gone.
    EXPECT_TRUE(t_element->rootmatches(t_upper));
    delete t_element;
    delete t_upper;
}

TEST_F(VarrefTest, SequenceSubscriptsGiveOneKeyPerElement)
{
    // y holds the sequence p, q: a[y] is a["p"]["q"].
    TsArrayRef t_sequence;
    ASSERT_TRUE(TsArrayCreateMutable(t_sequence));
    TsAutoValueRef<__TsArray> t_owner(t_sequence);
    // Sequence indexes start at 1, and their order gives the order of the keys in the path.
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_sequence, 1, TsSTR("p")));
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_sequence, 2, TsSTR("q")));
    ASSERT_TRUE(m_y->setvalueref(t_sequence));

    TsAutoStringRef t_empty(TsValueRetain(kTsEmptyString));
    TsScriptPoint t_point(t_empty);
    TsVarref *t_by_array = m_a->newvarref();
    // The subscript is a reference to y, not a copy of its value. y is read again on each use, so
    // the changes to y below alter where t_by_array leads.
    ASSERT_TRUE(t_by_array->addsubscript(t_point, m_y->newvarref()));
    TsAutoStringRef t_value(TsValueRetain(TsSTR("deep")));
    ASSERT_TRUE(t_by_array->set(m_ctxt, t_value));

    TsVarref *t_by_keys = Reference(m_a, {"p", "q"});
    EXPECT_EQ(Read(t_by_keys), "deep");
    TsContainer *t_container;
    ASSERT_TRUE(t_by_array->evalcontainer(m_ctxt, t_container));
    // One subscript has become two keys, "p" and "q".
    EXPECT_EQ(t_container->getpathlength(), 2u);
    delete t_container;

    // An array whose keys are not 1 to n is no subscript.
    ASSERT_TRUE(TsArrayStoreValue(t_sequence, false, TsNAME("x"), TsSTR("r")));
    ASSERT_TRUE(m_y->setvalueref(t_sequence));
    EXPECT_EQ(Read(t_by_array), "<error>");
    EXPECT_EQ(Errors(Tseerror), "620,7,2");

    // An empty array is used as a key: the empty name.
    m_ctxt.SetExecStat(ES_NORMAL);
    ASSERT_TRUE(m_y->setvalueref(kTsEmptyArray));
    // An empty array adds one key rather than none. Were it to add none, this store would
    // overwrite the whole of a.
    ASSERT_TRUE(t_by_array->set(m_ctxt, t_value));
    TsVarref *t_by_empty = Reference(m_a, {""});
    EXPECT_EQ(Read(t_by_empty), "deep");
    delete t_by_array;
    delete t_by_keys;
    delete t_by_empty;
}

TEST_F(VarrefTest, SubscriptLimit)
{
    TsAutoStringRef t_empty(TsValueRetain(kTsEmptyString));
    TsScriptPoint t_point(t_empty);
    TsVarref *t_reference = m_a->newvarref();
    // This fills the reference to its limit of 255 subscripts; the 256th is refused below.
    for (uindex_t i = 0; i < kTsVarrefMaxSubscripts; i++)
        ASSERT_TRUE(t_reference->addsubscript(t_point, new TsLiteral(TsNAME("k"))));
    EXPECT_EQ(t_reference->getsubscriptcount(), 255u);
    EXPECT_FALSE(t_reference->addsubscript(t_point, new TsLiteral(TsNAME("k"))));
    // This error goes to the parse error list and takes its position from t_point, hence "0,1" and
    // not the context's "7,2".
    EXPECT_EQ(Errors(Tsperror), "442,0,1");
    TsAutoStringRef t_value(TsValueRetain(TsSTR("v")));
    // The refusal leaves the reference usable, and a store through all 255 keys, one array inside
    // another, still works.
    EXPECT_TRUE(t_reference->set(m_ctxt, t_value));
    delete t_reference;
}

TEST_F(VarrefTest, RootsAndUnquotedLiterals)
{
    TsVarref *t_first = m_a->newvarref();
    TsVarref *t_second = Reference(m_a, {"k"});
    TsVarref *t_other = m_y->newvarref();
    EXPECT_TRUE(t_first->rootmatches(t_second));
    EXPECT_FALSE(t_first->rootmatches(t_other));

    ASSERT_TRUE(m_a->setuql());
    EXPECT_EQ(Read(t_first), "a");
    // Clearing through the reference acts on the variable it shares, so a itself stops being a
    // literal and reads as empty.
    t_first->clearuql();
    EXPECT_FALSE(m_a->isuql());
    EXPECT_EQ(Read(t_first), "");
    delete t_first;
    delete t_second;
    delete t_other;
}

TEST_F(VarrefTest, TryToSetVariable)
{
    TsVarref *t_reference = Reference(m_a, {"n"});
    TsExecValue t_number = {};
    t_number.type = kTsExecValueTypeDouble;
    t_number.double_value = 3;
    // The store goes through the subscript, so a becomes an array with the key "n". A double owns
    // no reference, so t_number needs no release afterwards.
    ASSERT_TRUE(m_ctxt.TryToSetVariable(t_reference, 1, 1, 200, t_number));
    EXPECT_EQ(Read(t_reference), "3");
    delete t_reference;
}
