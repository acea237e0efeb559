// The common object record: the exact bytes of a plain object, round trips
// of a fully set object with its property sets and behaviour in every
// format version written (each written again byte for byte), the rules of
// the legacy script, blend level, ink and font-flags pieces, unknown pieces
// stepped over, and one good record cut at every point and flipped at every
// byte failing cleanly.

#include "support.h"

#include "objects/bitmap_effects.h"
#include "objects/control.h"
#include "objects/logical_font_table.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "script/parent_script.h"

#include <string>

using namespace objects_test;

namespace
{

class Knob : public TsControl
{
public:
    uint32_t gettype() const override { return kTsObjectTypeButton; }
    const char *gettypestring() const override { return "button"; }
    void draw(TsContext *, const TsRectangle &, bool, bool) override {}
};

// A kind with no extended data of its own: an empty class part in front.
class PlainKnob : public Knob
{
public:
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override
    {
        return defaultextendedsave(p_stream, p_part);
    }
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override
    {
        return defaultextendedload(p_stream, p_version, p_remaining);
    }
};

std::string Text(TsStringRef p_string)
{
    return ts_test::Text(p_string);
}

TsStringRef String(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), p_text.size(),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

void SetScript(TsObject &p_object, const std::string &p_text)
{
    TsStringRef t_script = String(p_text);
    p_object.setscript(t_script);
    TsValueRelease(t_script);
}

// Stores [p_value] under [p_key] of the set [p_set] (made when missing).
void Store(TsObject &p_object, const char *p_set, const char *p_key, TsValueRef p_value)
{
    TsExecContext t_ctxt;
    TsObjectPropertySet *t_set = nullptr;
    ASSERT_TRUE(p_object.ensurepropset(TsNAME(p_set), false, t_set));
    ASSERT_TRUE(t_set->storeelement(t_ctxt, TsNAME(p_key), p_value));
}

// The sets as text: "name{key=value,...}" in list order, nested arrays in
// braces, keys sorted.
std::string ValueText(TsValueRef p_value);
std::string ArrayText(TsArrayRef p_array)
{
    std::vector<std::string> t_entries;
    uintptr_t t_position = 0;
    TsNameRef t_key = nullptr;
    TsValueRef t_value = nullptr;
    while (TsArrayIterate(p_array, t_position, t_key, t_value))
        t_entries.push_back(Text(TsNameGetString(t_key)) + "=" + ValueText(t_value));
    std::sort(t_entries.begin(), t_entries.end());
    std::string t_text = "{";
    for (const std::string &t_entry : t_entries)
        t_text += (t_text.size() > 1 ? "," : "") + t_entry;
    return t_text + "}";
}
std::string ValueText(TsValueRef p_value)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray)
        return ArrayText(static_cast<TsArrayRef>(p_value));
    TsExecContext t_ctxt;
    TsStringRef t_string = nullptr;
    if (!t_ctxt.ConvertToString(p_value, t_string))
        return "?";
    std::string t_text = Text(t_string);
    TsValueRelease(t_string);
    return t_text;
}
std::string SetsText(TsObject &p_object)
{
    std::string t_text;
    TsObjectPropertySet *t_set = nullptr;
    if (!p_object.findpropset(kTsEmptyName, true, t_set))
        return "";
    for (; t_set != nullptr; t_set = t_set->getnext())
    {
        TsArrayRef t_array = nullptr;
        if (!t_set->fetch(t_array))
            return "<no copy>";
        t_text += Text(TsNameGetString(t_set->getname())) + ArrayText(t_array) + ";";
        TsValueRelease(t_array);
    }
    return t_text;
}

// The font flags and the attributes the object owns: "flags:name/size/style".
std::string FontText(TsObject &p_object)
{
    const TsObjectFontAttrs *t_attrs = p_object.getfontattrs();
    std::string t_text = std::to_string(p_object.getfontflags()) + ":";
    if (t_attrs == nullptr)
        return t_text + "-";
    return t_text + (t_attrs->name != nullptr ? Text(TsNameGetString(t_attrs->name)) : "") + "/" +
           std::to_string(t_attrs->size) + "/" + std::to_string(t_attrs->style);
}

// Every field of the record and the sets, as one text.
std::string Describe(TsObject &p_object)
{
    std::string t_text = std::to_string(p_object.getid()) + " " + Text(TsNameGetString(p_object.getname()));
    t_text += " flags " + std::to_string(p_object.getflags()) + " script[" + Text(p_object.getscript()) + "]";
    t_text += " colors " + std::to_string(p_object.getcolorbits()) + ":";
    for (uint16_t i = 0; i < p_object.getcolorcount(); i++)
    {
        const TsColor &t_color = p_object.getcolors()[i];
        t_text += " " + std::to_string(t_color.red) + "/" + std::to_string(t_color.green) + "/" +
                  std::to_string(t_color.blue) + "=" +
                  (p_object.getcolorname(i) != nullptr ? Text(p_object.getcolorname(i)) : "-");
    }
    t_text += " patterns";
    for (uint16_t i = 0; i < p_object.getpatterncount(); i++)
        t_text += " " + std::to_string(p_object.getpatterns()[i].id);
    TsRectangle t_rect = p_object.getrect();
    t_text += " rect " + std::to_string(t_rect.x) + "," + std::to_string(t_rect.y) + "," +
              std::to_string(t_rect.width) + "," + std::to_string(t_rect.height);
    t_text += " border " + std::to_string(p_object.getborderwidth()) + " shadow " +
              std::to_string(p_object.getshadowoffset()) + " tip[" + Text(p_object.gettooltip()) + "] alt " +
              std::to_string(p_object.getaltid()) + " ink " + std::to_string(p_object.getink()) + " extra " +
              std::to_string(p_object.getextraflags()) + " opacity " + std::to_string(p_object.getopacity()) +
              " height " + std::to_string(p_object.gettextheight()) + " font " + FontText(p_object);
    if (p_object.getparentscriptuse() != nullptr)
    {
        TsParentScript *t_parent = p_object.getparentscriptuse()->GetParent();
        t_text += " behavior " + std::to_string(t_parent->GetObjectId()) + "@" +
                  Text(TsNameGetString(t_parent->GetObjectStack()));
    }
    return t_text + " sets " + SetsText(p_object);
}

// Where two byte runs first differ, or "same".
std::string Difference(const Bytes &p_got, const Bytes &p_want)
{
    for (size_t i = 0; i < p_got.size() && i < p_want.size(); i++)
        if (p_got[i] != p_want[i])
            return "at " + std::to_string(i) + ": " + std::to_string(p_got[i]) + " for " + std::to_string(p_want[i]);
    if (p_got.size() != p_want.size())
        return "sizes " + std::to_string(p_got.size()) + " for " + std::to_string(p_want.size());
    return "same";
}

class ObjectRecordTest : public ObjectsTest
{
protected:
    void TearDown() override
    {
        Tsstackfileversion = 7000;
        TsLogicalFontTableFinish();
        ObjectsTest::TearDown();
    }

    // As a pickle holds it: the font table built from [p_object], then its
    // record and sets, whose font records index that table.
    Bytes SaveWithFonts(TsObject &p_object, uint32_t p_version)
    {
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_TRUE(TsLogicalFontTableBuild(&p_object, 0));
        EXPECT_EQ(TsLogicalFontTableSave(t_out, p_version), IO_NORMAL);
        EXPECT_EQ(p_object.save(t_out, 0, false), IO_NORMAL);
        EXPECT_EQ(p_object.savepropsets(t_out), IO_NORMAL);
        TsLogicalFontTableFinish();
        Tsstackfileversion = 7000;
        return Written(t_out);
    }

    IO_stat LoadWithFonts(TsObject &p_object, Bytes p_bytes, uint32_t p_version)
    {
        p_bytes.push_back(0);
        TsSystemFileHandle *t_in = Reader(p_bytes);
        IO_stat t_stat = TsLogicalFontTableLoad(t_in, p_version);
        if (t_stat == IO_NORMAL)
            t_stat = p_object.load(t_in, p_version);
        if (t_stat == IO_NORMAL)
            t_stat = p_object.loadpropsets(t_in, p_version);
        TsLogicalFontTableFinish();
        if (t_stat == IO_NORMAL && TsS_tell(t_in) != int64_t(p_bytes.size() - 1))
            ADD_FAILURE() << "read " << TsS_tell(t_in) << " of " << p_bytes.size() - 1;
        return t_stat;
    }

    // The record and the property sets of [p_object] in [p_version].
    Bytes Save(TsObject &p_object, uint32_t p_version, bool p_force = false)
    {
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_object.save(t_out, 0, p_force), IO_NORMAL);
        EXPECT_EQ(p_object.savepropsets(t_out), IO_NORMAL);
        Tsstackfileversion = 7000;
        return Written(t_out);
    }

    // Reads a record and its sets from [p_bytes], followed by a byte that
    // ends them as another record's tag would.
    IO_stat Load(TsObject &p_object, Bytes p_bytes, uint32_t p_version)
    {
        p_bytes.push_back(0);
        TsSystemFileHandle *t_in = Reader(p_bytes);
        IO_stat t_stat = p_object.load(t_in, p_version);
        if (t_stat == IO_NORMAL)
            t_stat = p_object.loadpropsets(t_in, p_version);
        if (t_stat == IO_NORMAL && TsS_tell(t_in) != int64_t(p_bytes.size() - 1))
            ADD_FAILURE() << "read " << TsS_tell(t_in) << " of " << p_bytes.size() - 1;
        return t_stat;
    }

    // An object with every field of the record away from its default.
    static void Populate(TsObject &p_object, bool p_with_behavior)
    {
        p_object.setid(4321);
        p_object.setname_cstring("Go on");
        SetScript(p_object, "on mouseUp\n  beep\nend mouseUp\n");
        TsColor t_colors[2] = {{0, 0xFFFF, 0, 0x1234, 0}, {0, 1, 2, 3, 0}};
        TsStringRef t_red = String("red");
        TsStringRef t_names[2] = {t_red, nullptr};
        ASSERT_TRUE(p_object.setcolors(0x05, 2, t_colors, t_names));
        TsValueRelease(t_red);
        uint32_t t_ids[2] = {1234, 0x80000001u};
        ASSERT_TRUE(p_object.setpatterns(0x0300, 2, t_ids));
        p_object.setrect(TsRectangle{-5, 7, 300, 40});
        p_object.setborderwidth(5);
        p_object.setshadowoffset(-3);
        TsStringRef t_tip = String("tip \xC3\xA9");
        p_object.settooltip(t_tip);
        TsValueRelease(t_tip);
        TsExecContext t_ctxt;
        p_object.SetAltId(t_ctxt, 9);
        p_object.setink(20);
        p_object.setextraflag(true, kTsObjectExtraFlagCantSelect | kTsObjectExtraFlagNoFocusBorder);
        p_object.setopacity(60);
        p_object.settextheight(14);
        // Its own font and style; the size is inherited.
        ASSERT_TRUE(p_object.setfontattrs(kTsFontAttrsName | kTsFontAttrsStyle, TsNAME("Courier"), 0, 0x157));
        // A named current set with a number, the default set with a nested
        // array, a named set with nothing and one with a text. (One key
        // each: a set's keys come back in any order, and the bytes written
        // again are compared.)
        TsArrayRef t_inner = nullptr, t_outer = nullptr;
        ASSERT_TRUE(TsArrayCreateMutable(t_inner));
        ASSERT_TRUE(TsArrayCreateMutable(t_outer));
        TsStringRef t_z = String("z");
        ASSERT_TRUE(TsArrayStoreValue(t_inner, false, TsNAME("y"), t_z));
        ASSERT_TRUE(TsArrayStoreValue(t_outer, false, TsNAME("x"), t_inner));
        TsValueRelease(t_z);
        Store(p_object, "", "nest", t_outer);
        TsValueRelease(t_inner);
        TsValueRelease(t_outer);
        TsNumberRef t_one = nullptr;
        ASSERT_TRUE(TsNumberCreateWithInteger(1, t_one));
        Store(p_object, "b", "n", t_one);
        TsValueRelease(t_one);
        TsObjectPropertySet *t_set = nullptr;
        ASSERT_TRUE(p_object.ensurepropset(TsNAME("c"), false, t_set));
        TsStringRef t_text = String("text");
        Store(p_object, "d", "t", t_text);
        TsValueRelease(t_text);
        TsStringRef t_b = String("b");
        p_object.SetCustomPropertySet(t_ctxt, t_b);
        TsValueRelease(t_b);
        if (p_with_behavior)
            p_object.setparentscriptuse(TsParentScript::Acquire(&p_object, 77, TsNAME("Lib")));
    }
};

TEST_F(ObjectRecordTest, APlainObjectIsIdNameFlagsEmptyColoursRectangleAndCheckByte)
{
    TsObject t_object;
    t_object.setid(0x01020304);
    t_object.setrect(TsRectangle{1, -2, 3, 4});
    Bytes t_bytes = Save(t_object, 7000);
    Bytes t_expected = {1, 2, 3, 4,       // id
                        0x00, 0x00,       // empty name (compact length 0)
                        0, 0, 0x09, 0x60, // flags: showBorder, opaque, threeD, visible
                        0, 0,             // colour bits
                        0, 0,             // colour count
                        0, 0,             // pattern word
                        0, 1, 0xFF, 0xFE, 0, 3, 0, 4}; // rectangle
    ASSERT_EQ(t_bytes.size(), t_expected.size() + 1); // and the check byte
    EXPECT_EQ(Bytes(t_bytes.begin(), t_bytes.end() - 1), t_expected);
    // Before 2700 there is no check byte; a part id writes the id as 0.
    EXPECT_EQ(Save(t_object, 2400).size(), t_expected.size());
    // The oldest formats are read only.
    Tsstackfileversion = 1300;
    EXPECT_EQ(t_object.save(Writer(), 0, false), IO_ERROR);
    Tsstackfileversion = 7000;
    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(t_object.save(t_out, 1002, false), IO_NORMAL);
    EXPECT_EQ(Written(t_out)[3], 0);

    TsObject t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 7000), IO_NORMAL);
    EXPECT_EQ(Describe(t_read), Describe(t_object));
}

TEST_F(ObjectRecordTest, TheOldestFontRecordNamesItsFont)
{
    const Bytes t_bytes = {0, 0, 0, 7,                          // id
                           0, 0,                                // empty name
                           0, 0, 0x09, 0x68,                    // flags with the font record
                           0, 6, 'A', 'r', 'i', 'a', 'l', 0,    // font name
                           0, 12, 0, 10, 0, 1,                  // text height, size, style
                           0, 0, 0, 0, 0, 0,                    // no colours, no patterns
                           0, 1, 0, 2, 0, 3, 0, 4};             // rectangle; no check byte
    TsObject t_object;
    ASSERT_EQ(Load(t_object, t_bytes, 1300), IO_NORMAL);
    // All three attributes are the object's own.
    EXPECT_EQ(FontText(t_object), "7:Arial/10/1");
    EXPECT_EQ(t_object.gettextheight(), 12);
    // The terminator's place is not relied on, and a zero byte ends the name.
    Bytes t_unterminated = t_bytes;
    t_unterminated[17] = 'X';
    TsObject t_other;
    ASSERT_EQ(Load(t_other, t_unterminated, 1300), IO_NORMAL);
    EXPECT_EQ(FontText(t_other), "7:Arial/10/1");
    Bytes t_cut = t_bytes;
    t_cut[14] = 0;
    TsObject t_short;
    ASSERT_EQ(Load(t_short, t_cut, 1300), IO_NORMAL);
    EXPECT_EQ(FontText(t_short), "7:Ar/10/1");
    EXPECT_EQ(t_object.getflags(), 0x960u);
    EXPECT_EQ(t_object.getrect().height, 4);
}

TEST_F(ObjectRecordTest, EveryVersionRoundTripsAndWritesTheSameBytesAgain)
{
    const uint32_t t_versions[] = {1400, 2400, 2700, 5500, 6999, 7000};
    for (uint32_t t_version : t_versions)
    {
        for (bool t_behavior : {false, true})
        {
            SCOPED_TRACE(std::to_string(t_version) + (t_behavior ? " with behaviour" : ""));
            TsObject t_object;
            Populate(t_object, t_behavior);
            Bytes t_bytes = SaveWithFonts(t_object, t_version);
            TsObject t_read;
            ASSERT_EQ(LoadWithFonts(t_read, t_bytes, t_version), IO_NORMAL);
            EXPECT_EQ(Difference(SaveWithFonts(t_read, t_version), t_bytes), "same");
            std::string t_want = Describe(t_object), t_got = Describe(t_read);
            if (t_version < 7000)
            {
                // The legacy sets come back with the default set first.
                EXPECT_NE(t_got.find("sets {nest={x={y=z}}};b{n=1};d{t=text};c{};"), std::string::npos) << t_got;
                t_want = t_want.substr(0, t_want.find(" sets "));
                t_got = t_got.substr(0, t_got.find(" sets "));
            }
            if (t_version < 2700)
                // No blend level before 2700.
                t_want.replace(t_want.find("opacity 60"), 10, "opacity 100");
            EXPECT_EQ(t_got, t_want);
        }
    }
}

TEST_F(ObjectRecordTest, CurrentFormatKeepsTheCurrentSetAndNestedArrays)
{
    TsObject t_object;
    Populate(t_object, false);
    TsObject t_read;
    ASSERT_EQ(Load(t_read, Save(t_object, 7000), 7000), IO_NORMAL);
    EXPECT_EQ(SetsText(t_read), "b{n=1};{nest={x={y=z}}};d{t=text};c{};");
    EXPECT_EQ(Text(TsNameGetString(t_read.getdefaultpropsetname())), "b");
}

TEST_F(ObjectRecordTest, LegacySetsJoinTheirFlatAndNestedParts)
{
    // The default set holds a text and an array; "a" only an array (its
    // name comes back through its entry after the record); "b" nothing,
    // "c" an array: numbered 4 in the block, read into the fourth set.
    TsObject t_object;
    TsStringRef t_text = String("v");
    Store(t_object, "", "k", t_text);
    TsArrayRef t_inner = nullptr;
    ASSERT_TRUE(TsArrayCreateMutable(t_inner));
    ASSERT_TRUE(TsArrayStoreValue(t_inner, false, TsNAME("i"), t_text));
    Store(t_object, "", "arr", t_inner);
    Store(t_object, "a", "arr", t_inner);
    TsObjectPropertySet *t_set = nullptr;
    ASSERT_TRUE(t_object.ensurepropset(TsNAME("b"), false, t_set));
    Store(t_object, "c", "arr", t_inner);
    TsValueRelease(t_inner);
    TsValueRelease(t_text);
    // List order: the default set, then c, b, a (each new set goes right
    // after the first).
    Bytes t_bytes = Save(t_object, 5500);
    TsObject t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 5500), IO_NORMAL);
    EXPECT_EQ(SetsText(t_read), SetsText(t_object));
    EXPECT_EQ(SetsText(t_read), "{arr={i=v},k=v};c{arr={i=v}};b{};a{arr={i=v}};");
}

TEST_F(ObjectRecordTest, ALegacyRecordWhoseSetsLostTheirNamesWritesWhatReadsBack)
{
    // Nested parts numbered 1 and 3 with no named entries after the
    // record: the reader is left with three empty-named sets, and only the
    // first of them has a number to be written under.
    TsObject t_object;
    TsArrayRef t_inner = nullptr;
    ASSERT_TRUE(TsArrayCreateMutable(t_inner));
    ASSERT_TRUE(TsArrayStoreValue(t_inner, false, TsNAME("i"), kTsTrue));
    Store(t_object, "", "arr", t_inner);
    Store(t_object, "b", "arr", t_inner);
    TsObjectPropertySet *t_set = nullptr;
    ASSERT_TRUE(t_object.ensurepropset(TsNAME("a"), false, t_set));
    TsValueRelease(t_inner);
    Tsstackfileversion = 5500;
    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(t_object.save(t_out, 0, false), IO_NORMAL); // the record alone
    Tsstackfileversion = 7000;
    TsObject t_read;
    ASSERT_EQ(Load(t_read, Written(t_out), 5500), IO_NORMAL);
    EXPECT_EQ(SetsText(t_read), "{arr={i=true}};{};{arr={i=true}};");
    TsObject t_again;
    ASSERT_EQ(Load(t_again, Save(t_read, 5500), 5500), IO_NORMAL);
    EXPECT_EQ(SetsText(t_again), "{arr={i=true}};");
}

TEST_F(ObjectRecordTest, DefaultsAreNeverWrittenAndEachChangeSetsOnlyItsBit)
{
    struct Case
    {
        const char *what;
        void (*change)(TsObject &);
        uint16_t bit;
    } t_cases[] = {
        {"border", [](TsObject &o) { o.setborderwidth(3); }, kTsObjectRecordBorderWidth},
        {"shadow", [](TsObject &o) { o.setshadowoffset(0); }, kTsObjectRecordShadowOffset},
        {"ink", [](TsObject &o) { o.setink(4); }, kTsObjectRecordInk},
        {"blend", [](TsObject &o) { o.setopacity(99); }, kTsObjectRecordBlendLevel},
        {"alt id", [](TsObject &o) { o.setextraflag(false, 0); TsExecContext c; o.SetAltId(c, 1); }, kTsObjectRecordAltId},
        {"cantSelect", [](TsObject &o) { o.setextraflag(true, kTsObjectExtraFlagCantSelect); }, kTsObjectRecordCantSelect},
        {"focus border", [](TsObject &o) { o.setextraflag(true, kTsObjectExtraFlagNoFocusBorder); }, kTsObjectRecordNoFocusBorder},
    };
    TsObject t_plain;
    Bytes t_plain_bytes = Save(t_plain, 7000);
    EXPECT_EQ(t_plain_bytes[14], 0);
    EXPECT_EQ(t_plain_bytes[15], 0);
    for (const Case &t_case : t_cases)
    {
        TsObject t_object;
        t_case.change(t_object);
        Bytes t_bytes = Save(t_object, 7000);
        uint16_t t_word = uint16_t(t_bytes[14] << 8 | t_bytes[15]);
        EXPECT_EQ(t_word, t_case.bit) << t_case.what;
        TsObject t_read;
        ASSERT_EQ(Load(t_read, t_bytes, 7000), IO_NORMAL) << t_case.what;
        EXPECT_EQ(Describe(t_read), Describe(t_object)) << t_case.what;
    }
}

TEST_F(ObjectRecordTest, ALongLegacyScriptGoesToTheEndWithAFourByteLength)
{
    TsObject t_object;
    SetScript(t_object, std::string(70000, 'x'));
    Bytes t_bytes = Save(t_object, 5500);
    uint32_t t_flags = uint32_t(t_bytes[6]) << 24 | uint32_t(t_bytes[7]) << 16 | uint32_t(t_bytes[8]) << 8 | t_bytes[9];
    EXPECT_EQ(t_flags & kTsObjectFlagScript, 0u);
    uint16_t t_word = uint16_t(t_bytes[14] << 8 | t_bytes[15]);
    EXPECT_EQ(t_word, kTsObjectRecordScriptAtEnd);
    TsObject t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 5500), IO_NORMAL);
    EXPECT_EQ(TsStringGetLength(t_read.getscript()), 70000u);
    EXPECT_NE(t_read.getflags() & kTsObjectFlagScript, 0u);
}

TEST_F(ObjectRecordTest, ALegacyExtendedBlockHoldsTheScriptAndEndsWithAZeroByte)
{
    TsObject t_object;
    SetScript(t_object, "on x\nend x\n");
    t_object.setparentscriptuse(TsParentScript::Acquire(&t_object, 5, TsNAME("S")));
    Bytes t_bytes = Save(t_object, 5500);
    uint16_t t_word = uint16_t(t_bytes[14] << 8 | t_bytes[15]);
    EXPECT_EQ(t_word, kTsObjectRecordExtended | kTsObjectRecordScriptAtEnd);
    // The block is followed only by the check byte.
    uint32_t t_length = uint32_t(t_bytes[24]) << 24 | uint32_t(t_bytes[25]) << 16 | uint32_t(t_bytes[26]) << 8 | t_bytes[27];
    ASSERT_EQ(28 + t_length + 1, t_bytes.size());
    EXPECT_EQ(t_bytes[t_bytes.size() - 2], 0);
    EXPECT_EQ(std::string(t_bytes.begin() + 28, t_bytes.begin() + 28 + 11), "on x\nend x\n");
    TsObject t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 5500), IO_NORMAL);
    EXPECT_EQ(Describe(t_read), Describe(t_object));
    t_bytes[t_bytes.size() - 2] = 1;
    TsObject t_bad;
    EXPECT_EQ(Load(t_bad, t_bytes, 5500), IO_ERROR);
}

TEST_F(ObjectRecordTest, Format2700WritesNoBlendLevelOfAHundredAndOldInksAsCopy)
{
    TsObject t_object;
    t_object.setink(30);
    Bytes t_bytes = Save(t_object, 2700);
    uint16_t t_word = uint16_t(t_bytes[14] << 8 | t_bytes[15]);
    EXPECT_EQ(t_word, kTsObjectRecordInk);
    // id, name, flags, colours, pattern word, rectangle, ink, check byte
    ASSERT_EQ(t_bytes.size(), 4u + 2 + 4 + 4 + 2 + 8 + 1 + 1);
    EXPECT_EQ(t_bytes[24], 3);
    // From the next version on the ink is kept.
    Bytes t_later = Save(t_object, 5500);
    EXPECT_EQ(t_later[24], 30);
}

TEST_F(ObjectRecordTest, TwoOwnFontAttributesWriteAFontFlagsPiece)
{
    // The button's font is the table's third entry.
    Knob t_button;
    ASSERT_TRUE(t_button.setfontattrs(kTsFontAttrsName | kTsFontAttrsStyle, TsNAME("Courier"), 0, 0x57));
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x57, 12, false, true);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x57, 14, true, true);
    ASSERT_EQ(TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x57, 14, false, true), 2u);
    Bytes t_bytes = Save(t_button, 7000);
    uint32_t t_flags = uint32_t(t_bytes[6]) << 24 | uint32_t(t_bytes[7]) << 16 | uint32_t(t_bytes[8]) << 8 | t_bytes[9];
    EXPECT_NE(t_flags & kTsObjectFlagFontRecord, 0u);
    EXPECT_EQ(t_button.getflags() & kTsObjectFlagFontRecord, 0u);
    // Font record: index 2, no text height.
    EXPECT_EQ(Bytes(t_bytes.begin() + 10, t_bytes.begin() + 14), (Bytes{0, 2, 0, 0}));
    Knob t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 7000), IO_NORMAL);
    EXPECT_EQ(FontText(t_read), "3:Courier/0/87");
    EXPECT_EQ(t_read.getflags() & kTsObjectFlagFontRecord, 0u);
    EXPECT_EQ(Difference(Save(t_read, 7000), t_bytes), "same");

    // All three own: no piece, no extended block.
    t_button.setfontflags(0x07);
    Bytes t_all = Save(t_button, 7000);
    EXPECT_EQ((t_all[18] << 8 | t_all[19]) & kTsObjectRecordExtended, 0);
}

TEST_F(ObjectRecordTest, LayerModeRoundTripsAndUnknownPiecesAreSteppedOver)
{
    Knob t_button;
    t_button.setlayermode(kTsLayerModeScrolling);
    Bytes t_bytes = Save(t_button, 7000);
    Knob t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 7000), IO_NORMAL);
    EXPECT_EQ(t_read.getlayermode(), kTsLayerModeScrolling);

    // The part written by a later engine: flag 0x08 and an unknown flag
    // 0x40 with three bytes after the layer mode; the block grows by three.
    size_t t_at = 24; // the block length
    ASSERT_EQ(t_bytes[t_at + 3], 4 + 1);
    t_bytes[t_at + 3] = 4 + 4;
    ASSERT_EQ(t_bytes[t_at + 4 + 3], 0x08); // tag flags
    t_bytes[t_at + 4 + 3] = 0x48;
    ASSERT_EQ(t_bytes[t_at + 4 + 2], 1); // tag length
    t_bytes[t_at + 4 + 2] = 4;
    t_bytes.insert(t_bytes.begin() + t_at + 4 + 5, {0xAA, 0xBB, 0xCC});
    Knob t_later;
    ASSERT_EQ(Load(t_later, t_bytes, 7000), IO_NORMAL);
    EXPECT_EQ(t_later.getlayermode(), kTsLayerModeScrolling);
}

// The index of [p_piece] in [p_bytes], or npos.
size_t Find(const Bytes &p_bytes, const Bytes &p_piece)
{
    auto t_at = std::search(p_bytes.begin(), p_bytes.end(), p_piece.begin(), p_piece.end());
    return t_at == p_bytes.end() ? std::string::npos : size_t(t_at - p_bytes.begin());
}

// A drop shadow and a colour overlay before a layer mode and font flags in
// the object part: the effects are read and kept, what follows them too,
// and the record is written again byte for byte; bytes a later writer
// added to the effects record are stepped over.
TEST_F(ObjectRecordTest, BitmapEffectsAreKeptWithTheLayerModeAndFontFlagsAfterThem)
{
    Knob t_button;
    ASSERT_TRUE(t_button.setfontattrs(kTsFontAttrsName | kTsFontAttrsStyle, TsNAME("Courier"), 0, 0x57));
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x57, 12, false, true);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x57, 14, true, true);
    ASSERT_EQ(TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x57, 14, false, true), 2u);
    t_button.setlayermode(kTsLayerModeScrolling);
    TsBitmapEffects *t_effects = new TsBitmapEffects{};
    t_effects->flags = 0x11;
    // Drop shadow: multiply, box3pass, size 5, spread 2, angle 300,
    // distance 7, knockout.
    t_effects->effects[0] = {0xBF112233u, 1u | 3u << 4 | 5u << 7 | 2u << 15 | 300u << 23, 7u | 1u << 15};
    // Colour overlay: colordodge.
    t_effects->effects[4] = {0x80FF0000u, 6u, 0};
    t_button.setbitmapeffects(t_effects);
    Bytes t_bytes = Save(t_button, 7000);

    // length 4 + 10 + 5, flags; the shadow's colour, P (blend 28-31, filter
    // 25-27, size 17-24, spread 9-16, angle 0-8) and Q (distance 1-15,
    // knockout 0); the overlay's colour and its blend in the high nibble;
    // then the layer mode and the font flags.
    uint32_t t_p = 1u << 28 | 3u << 25 | 5u << 17 | 2u << 9 | 300u;
    const Bytes t_piece = {0,    19,   0,    0x11, 0xBF, 0x11, 0x22, 0x33, uint8_t(t_p >> 24), uint8_t(t_p >> 16),
                           uint8_t(t_p >> 8), uint8_t(t_p), 0, 15, 0x80, 0xFF, 0,    0,    0x60, kTsLayerModeScrolling,
                           uint8_t(kTsFontAttrsName | kTsFontAttrsStyle)};
    size_t t_at = Find(t_bytes, t_piece);
    ASSERT_NE(t_at, std::string::npos);
    // The part's tag: flags 0x04 | 0x08 | 0x10, the piece's length.
    EXPECT_EQ(t_bytes[t_at - 1], 0x1C);
    EXPECT_EQ(t_bytes[t_at - 2], t_piece.size());

    Knob t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 7000), IO_NORMAL);
    ASSERT_NE(t_read.getbitmapeffects(), nullptr);
    const TsBitmapEffects &t_got = *t_read.getbitmapeffects();
    EXPECT_EQ(t_got.flags, 0x11u);
    EXPECT_EQ(t_got.effects[0].color, 0xBF112233u);
    EXPECT_EQ(t_got.effects[0].packed, t_effects->effects[0].packed);
    EXPECT_EQ(t_got.effects[0].offset, t_effects->effects[0].offset);
    EXPECT_EQ(t_got.effects[4].color, 0x80FF0000u);
    EXPECT_EQ(t_got.effects[4].packed, 6u);
    EXPECT_EQ(t_read.getlayermode(), kTsLayerModeScrolling);
    EXPECT_EQ(FontText(t_read), "3:Courier/0/87");
    EXPECT_EQ(Difference(Save(t_read, 7000), t_bytes), "same");

    // A copy of the control has its own copy of the effects.
    Knob t_copy(t_read);
    ASSERT_NE(t_copy.getbitmapeffects(), nullptr);
    EXPECT_NE(t_copy.getbitmapeffects(), t_read.getbitmapeffects());
    EXPECT_EQ(t_copy.getbitmapeffects()->effects[0].packed, t_effects->effects[0].packed);

    // Two bytes more in the effects record, its part and its block.
    Bytes t_later = t_bytes;
    t_later[t_at + 1] += 2;
    t_later[t_at - 2] += 2;
    t_later.insert(t_later.begin() + t_at + 19, {0xAA, 0xBB});
    size_t t_block = t_at - 4 - 4; // the block's length before the part's tag
    ASSERT_EQ(t_later[t_block + 3], t_piece.size() + 4);
    t_later[t_block + 3] += 2;
    Knob t_newer;
    ASSERT_EQ(Load(t_newer, t_later, 7000), IO_NORMAL);
    ASSERT_NE(t_newer.getbitmapeffects(), nullptr);
    EXPECT_EQ(t_newer.getbitmapeffects()->effects[4].color, 0x80FF0000u);
    EXPECT_EQ(t_newer.getlayermode(), kTsLayerModeScrolling);
    EXPECT_EQ(FontText(t_newer), "3:Courier/0/87");
}

// How far a drop shadow and an outer glow reach.
TEST(BitmapEffectsBounds, ADropShadowMovesByItsAngleAndGrowsByItsSize)
{
    TsBitmapEffects t_effects = {};
    t_effects.flags = 1;
    t_effects.effects[0].packed = 4u << 7; // size 4, angle 0
    t_effects.effects[0].offset = 10;
    TsRectangle t_rect = {100, 100, 50, 20};
    TsRectangle t_bounds = TsBitmapEffectsComputeBounds(&t_effects, t_rect);
    EXPECT_EQ(t_bounds.x, 100);
    EXPECT_EQ(t_bounds.y, 96);
    EXPECT_EQ(t_bounds.width, 64);
    EXPECT_EQ(t_bounds.height, 28);
    t_effects.effects[0].packed = 4u << 7 | 90u << 23; // down
    t_bounds = TsBitmapEffectsComputeBounds(&t_effects, t_rect);
    EXPECT_EQ(t_bounds.y, 100);
    EXPECT_EQ(t_bounds.height, 34);
    t_effects.flags = 4; // an outer glow of size 3 alone
    t_effects.effects[2].packed = 3u << 7;
    t_bounds = TsBitmapEffectsComputeBounds(&t_effects, t_rect);
    EXPECT_EQ(t_bounds.x, 97);
    EXPECT_EQ(t_bounds.width, 56);
}

TEST_F(ObjectRecordTest, AFontFlagsPieceWithoutAFontRecordOwnsNothing)
{
    // A layer-mode piece with a font-flags piece after it saying the style
    // is the object's own, in a record that carries no font record.
    Knob t_button;
    t_button.setlayermode(kTsLayerModeScrolling);
    Bytes t_bytes = Save(t_button, 7000);
    size_t t_at = 24; // the block length
    ASSERT_EQ(t_bytes[t_at + 3], 4 + 1);
    t_bytes[t_at + 3] = 4 + 2;
    ASSERT_EQ(t_bytes[t_at + 4 + 3], 0x08); // tag flags
    t_bytes[t_at + 4 + 3] = 0x18;
    t_bytes[t_at + 4 + 2] = 2; // tag length
    t_bytes.insert(t_bytes.begin() + t_at + 4 + 5, kTsFontAttrsStyle);
    Knob t_read;
    ASSERT_EQ(Load(t_read, t_bytes, 7000), IO_NORMAL);
    EXPECT_EQ(t_read.getlayermode(), kTsLayerModeScrolling);
    EXPECT_EQ(FontText(t_read), "0:-");
    EXPECT_FALSE(t_read.needtosavefontrecord());
}

TEST_F(ObjectRecordTest, AClassWithoutItsOwnPartWritesAnEmptyTagInFront)
{
    for (uint32_t t_version : {5500u, 7000u})
    {
        PlainKnob t_button;
        t_button.setlayermode(kTsLayerModeDynamic);
        SetScript(t_button, "on x\nend x\n");
        Bytes t_bytes = Save(t_button, t_version);
        PlainKnob t_read;
        ASSERT_EQ(Load(t_read, t_bytes, t_version), IO_NORMAL) << t_version;
        EXPECT_EQ(t_read.getlayermode(), kTsLayerModeDynamic);
        EXPECT_EQ(Describe(t_read), Describe(t_button));
        EXPECT_EQ(Difference(Save(t_read, t_version), t_bytes), "same");
        // Only the empty class tag, when the object part has nothing.
        PlainKnob t_plain;
        Bytes t_forced = Save(t_plain, t_version, true);
        PlainKnob t_forced_read;
        ASSERT_EQ(Load(t_forced_read, t_forced, t_version), IO_NORMAL);
        EXPECT_EQ(Describe(t_forced_read), Describe(t_plain));
    }
}

// [SECTION] Cut and corrupted records

TEST_F(ObjectRecordTest, EveryCutOfAGoodRecordFails)
{
    for (uint32_t t_version : {2700u, 5500u, 7000u})
    {
        TsObject t_object;
        Populate(t_object, true);
        Bytes t_bytes = Save(t_object, t_version);
        for (size_t t_cut = 0; t_cut < t_bytes.size(); t_cut++)
        {
            TsObject t_read;
            Bytes t_part(t_bytes.begin(), t_bytes.begin() + t_cut);
            TsSystemFileHandle *t_in = Reader(t_part);
            IO_stat t_stat = t_read.load(t_in, t_version);
            if (t_stat == IO_NORMAL)
                t_stat = t_read.loadpropsets(t_in, t_version);
            // The sets end at any tag: a cut between two sets ends the file
            // where a tag was due, the only place a cut reads as the end.
            EXPECT_NE(t_stat, IO_NORMAL) << t_version << " cut at " << t_cut;
        }
    }
}

TEST_F(ObjectRecordTest, FlippedBytesNeverCrashOrLeak)
{
    for (uint32_t t_version : {5500u, 7000u})
    {
        TsObject t_object;
        Populate(t_object, true);
        Bytes t_bytes = Save(t_object, t_version);
        for (size_t t_at = 0; t_at < t_bytes.size(); t_at++)
        {
            for (uint8_t t_mask : {uint8_t(0xFF), uint8_t(0x01), uint8_t(0x80)})
            {
                Bytes t_bad = t_bytes;
                t_bad[t_at] ^= t_mask;
                TsObject t_read;
                TsSystemFileHandle *t_in = Reader(t_bad);
                IO_stat t_stat = t_read.load(t_in, t_version);
                if (t_stat == IO_NORMAL)
                    t_read.loadpropsets(t_in, t_version);
                EXPECT_LE(TsS_tell(t_in), int64_t(t_bad.size()));
            }
        }
    }
}

TEST_F(ObjectRecordTest, HostileCountsAndLengthsFailWithoutReadingPastTheInput)
{
    // id, empty name, flags, then 60000 colours announced with none there.
    Bytes t_colours = {0, 0, 0, 1, 0, 0, 0, 0, 0x09, 0x60, 0, 0x01, 0xEA, 0x60};
    TsObject t_a;
    EXPECT_EQ(t_a.load(Reader(t_colours), 7000), IO_ERROR);
    EXPECT_EQ(t_a.getcolorcount(), 0);

    // An extended block announcing 4 GB.
    Bytes t_block = {0, 0, 0, 1, 0, 0, 0, 0, 0x09, 0x60, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0,
                     0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x7F, 0xFF, 0xFF, 0x08, 1};
    TsObject t_b;
    EXPECT_EQ(t_b.load(Reader(t_block), 7000), IO_ERROR);

    // A property set whose typed value is not an array.
    TsObject t_c;
    Bytes t_set = {24, 0x00, 0x01, 'p', 0x03, 0, 0, 0, 5};
    EXPECT_EQ(t_c.loadpropsets(Reader(t_set), 7000), IO_ERROR);
    EXPECT_EQ(SetsText(t_c), "");

    // Legacy nested parts numbered far beyond any set.
    Tsstackfileversion = 5500;
    TsObject t_d;
    Bytes t_numbers = {0, 0, 0, 0x01, 0, 0, 0, 0}; // number 1, then an empty nested form
    TsSystemFileHandle *t_in = Reader({0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 0});
    {
        TsObjectInputStream t_stream(t_in, 8, false);
        EXPECT_EQ(t_d.loadarraypropsets_legacy(t_stream), IO_ERROR);
    }
    (void)t_numbers;
}

// A property set through its row, as a script sets it from text.
bool SetPropertyText(TsObject &p_object, uint32_t p_which, const std::string &p_text)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.stringref_value = String(p_text);
    t_value.type = kTsExecValueTypeStringRef;
    return p_object.setprop(t_ctxt, 0, p_which, nullptr, false, t_value) && !t_ctxt.HasError();
}

std::string GetPropertyText(TsObject &p_object, uint32_t p_which)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    if (!p_object.getprop(t_ctxt, 0, p_which, nullptr, false, t_value))
        return "(fails)";
    TsStringRef t_text = nullptr;
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
    std::string t_result = Text(t_text);
    TsValueRelease(t_text);
    return t_result;
}

TEST_F(ObjectRecordTest, PropertiesSetThroughTheirRowsSurviveASaveAndLoad)
{
    // Property ids and values, each away from its default.
    struct Case
    {
        uint32_t which;
        const char *value;
    } const kCases[] = {
        {kTsPropertyForegroundColor, "red"},         // a colour by its name
        {kTsPropertyBackgroundColor, "10,20,30"},
        {kTsPropertyHilitePattern, "5"},             // stored as 141
        {kTsPropertyFocusPattern, "300"},
        {kTsPropertyRectangle, "-5,7,95,47"},
        {kTsPropertyBorderWidth, "7"},
        {kTsPropertyShadowOffset, "-3"},
        {kTsPropertyBlendLevel, "40"},
        {kTsPropertyInk, "notSrcCopy"},
        {kTsPropertyShowBorder, "false"},
        {kTsPropertyOpaque, "false"},
        {kTsPropertyThreeD, "false"},
        {kTsPropertyShowFocusBorder, "false"},
        {kTsPropertyLockLocation, "true"},
        {kTsPropertyTraversalOn, "true"},
        {kTsPropertyCantSelect, "true"},
        {kTsPropertyTextFont, "Courier"},
        {kTsPropertyTextSize, "18"},                 // before the height it resets
        {kTsPropertyTextStyle, "bold,italic"},
        {kTsPropertyTextHeight, "23"},
        {kTsPropertyTextAlign, "right"},
        {kTsPropertyVisible, "false"},
        {kTsPropertyDisabled, "true"},
    };
    for (uint32_t t_version : {2700u, 5500u, 7000u})
    {
        TsObject t_object;
        for (const Case &t_case : kCases)
            ASSERT_TRUE(SetPropertyText(t_object, t_case.which, t_case.value)) << t_case.which;
        TsObject t_read;
        ASSERT_EQ(LoadWithFonts(t_read, SaveWithFonts(t_object, t_version), t_version), IO_NORMAL) << t_version;
        for (const Case &t_case : kCases)
            EXPECT_EQ(GetPropertyText(t_read, t_case.which), t_case.value) << t_case.which << " in " << t_version;
    }
}

} // namespace
