// String records: creation, copy on write, storage conversion and editing.

#include "foundation/foundation-private.h"

#include "tests/support/allocation_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Hands back an owned reference, so callers wrap it in TsAutoStringRef or release it themselves. A
// failed creation is recorded by EXPECT_TRUE without stopping the test. Bytes above 0x7F in the
// literal are read as MacRoman, not UTF-8.
TsStringRef Native(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// The length comes from the u16string, not from a terminator. The library picks the storage, so
// this yields a native string whenever the text fits; a test that needs UTF-16 storage must pass a
// unit outside the native set, such as U+4E00. The caller owns the result.
TsStringRef Units(std::u16string p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(p_text.data(), uindex_t(p_text.size()), t_string));
    return t_string;
}

// Builds the text by appending to an empty mutable string, so the result has a buffer of its own.
// TsStringMutableCopy would instead give an indirect string that shares its text, which the
// copy-on-write tests set up on purpose.
TsStringRef Mutable(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateMutable(0, t_string));
    EXPECT_TRUE(TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text))));
    return t_string;
}

// Reads the text as UTF-16 whatever the storage. It copies the units out rather than calling
// TsStringGetCharPtr, because that call turns native storage into UTF-16 and would upset later
// TsStringIsNative checks.
std::u16string Text(TsStringRef p_string)
{
    std::u16string t_text(TsStringGetLength(p_string), u'\0');
    TsStringGetChars(p_string, TsRangeMake(0, UINT32_MAX), t_text.data());
    return t_text;
}

// Looks into the private record. The figure leaves out the place for the terminator, so a buffer
// of 64 units reports 63.
uindex_t Capacity(TsStringRef p_string)
{
    return __TsStringImp(p_string)->capacity;
}
} // namespace

TEST(String, EmptyCreationsShareTheEmptyString)
{
    TsStringRef t_a, t_b, t_c, t_d;
    ASSERT_TRUE(TsStringCreateWithNativeChars(nullptr, 0, t_a));
    ASSERT_TRUE(TsStringCreateWithCString(nullptr, t_b));
    ASSERT_TRUE(TsStringCreateWithCString("", t_c));
    ASSERT_TRUE(TsStringCreateWithChars(nullptr, 0, t_d));
    for (TsStringRef t_string : {t_a, t_b, t_c, t_d})
    {
        // The shared instance is still handed out with a reference for each creation, so each of
        // the four is released here.
        EXPECT_EQ(kTsEmptyString, t_string);
        TsValueRelease(t_string);
    }
}

TEST(String, UnicodeTextIsStoredNativelyWhenItCanBe)
{
    TsAutoStringRef t_abc(Units(u"abc"));
    EXPECT_TRUE(TsStringIsNative(t_abc));
    TsAutoStringRef t_cjk(Units(u"a\u4E00"));
    EXPECT_FALSE(TsStringIsNative(t_cjk));
    // Creation has already recorded that this text has no lossless native form, since U+4E00 is
    // outside the native set.
    EXPECT_EQ(0u, t_cjk->flags & kTsStringFlagCanBeNative);
    EXPECT_EQ(u"a\u4E00", Text(t_cjk));
    TsAutoStringRef t_accent(Units(u"caf\u00E9"));
    EXPECT_TRUE(TsStringIsNative(t_accent));
    // U+00E9 is the single byte 0x8E in MacRoman, so four units take four bytes and index 3 names
    // the same character in both forms.
    EXPECT_EQ(0x8E, TsStringGetNativeCharAtIndex(t_accent, 3));
    EXPECT_EQ(u'\u00E9', TsStringGetCharAtIndex(t_accent, 3));
}

TEST(String, MutableBufferGrowsBySixtyFourUnits)
{
    TsAutoStringRef t_string;
    ASSERT_TRUE(TsStringCreateMutable(0, t_string.Out()));
    EXPECT_EQ(0u, TsStringGetLength(t_string));
    // Even a requested size of 0 gets the first step of 64 units: 63 for text and one for the
    // terminator.
    EXPECT_EQ(63u, Capacity(t_string));
    EXPECT_EQ(0, __TsStringImp(t_string)->native_chars[0]);

    std::string t_63(63, 'x');
    const char_t *t_before = __TsStringImp(t_string)->native_chars;
    ASSERT_TRUE(TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>(t_63.data()), 63));
    // Exactly 63 characters fit beside the terminator, so the buffer must not move. The next
    // character needs 65 units with its terminator, which rounds up to 128 and gives a capacity of
    // 127.
    EXPECT_EQ(t_before, __TsStringImp(t_string)->native_chars);
    EXPECT_EQ(63u, Capacity(t_string));
    ASSERT_TRUE(TsStringAppendNativeChar(t_string, 'y'));
    EXPECT_EQ(127u, Capacity(t_string));
    EXPECT_EQ(64u, TsStringGetLength(t_string));
}

TEST(String, CopyOnWriteKeepsCopiesIndependent)
{
    TsAutoStringRef t_mutable(Mutable("hello"));
    TsAutoStringRef t_copy;
    ASSERT_TRUE(TsStringCopy(t_mutable, t_copy.Out()));
    EXPECT_FALSE(TsStringIsMutable(t_copy));
    // Copying moves the text into the immutable copy and leaves the mutable string pointing at it,
    // so no characters are duplicated until one side is edited.
    EXPECT_TRUE(__TsStringIsIndirect(__TsStringImp(t_mutable)));
    EXPECT_TRUE(TsStringIsEqualTo(t_copy, t_mutable, kTsUnicodeCompareOptionExact));

    ASSERT_TRUE(TsStringAppendNativeChars(t_mutable, reinterpret_cast<const char_t *>(" world"), 6));
    // The append had to give the mutable string its own buffer again before writing; writing
    // through the shared text would have changed t_copy as well.
    EXPECT_FALSE(__TsStringIsIndirect(__TsStringImp(t_mutable)));
    EXPECT_STREQ("hello", TsStringGetCString(t_copy));
    EXPECT_STREQ("hello world", TsStringGetCString(t_mutable));

    // A second copy of an unchanged indirect string is the same instance.
    TsAutoStringRef t_copy2, t_copy3;
    // The first copy makes t_mutable indirect. With no edit in between, the second only has to
    // hand out another reference to the string already behind it.
    ASSERT_TRUE(TsStringCopy(t_mutable, t_copy2.Out()));
    ASSERT_TRUE(TsStringCopy(t_mutable, t_copy3.Out()));
    EXPECT_EQ(t_copy2.Get(), t_copy3.Get());
}

TEST(String, MutableCopyOfImmutableSharesUntilEdited)
{
    TsAutoStringRef t_source(Native("shared"));
    TsAutoStringRef t_mutable;
    ASSERT_TRUE(TsStringMutableCopy(t_source, t_mutable.Out()));
    EXPECT_TRUE(__TsStringIsIndirect(__TsStringImp(t_mutable)));
    // One reference belongs to t_source and the other to the indirect t_mutable. The edit below
    // makes t_mutable take its own buffer and drop its reference, which brings the count back to
    // 1.
    EXPECT_EQ(2u, t_source->references);
    ASSERT_TRUE(TsStringAppendNativeChar(t_mutable, '!'));
    EXPECT_EQ(1u, t_source->references);
    EXPECT_STREQ("shared", TsStringGetCString(t_source));
    EXPECT_STREQ("shared!", TsStringGetCString(t_mutable));
}

TEST(String, MutableCopyAndReleaseOfSoleHolderWorksInPlace)
{
    TsStringRef t_source = Native("solo");
    TsStringRef t_mutable;
    // The call consumes the reference in t_source. As nobody else holds the string, the record
    // itself becomes mutable and comes back, so the whole test ends with a single release.
    ASSERT_TRUE(TsStringMutableCopyAndRelease(t_source, t_mutable));
    EXPECT_EQ(t_source, t_mutable);
    ASSERT_TRUE(TsStringAppendNativeChar(t_mutable, '!'));
    EXPECT_STREQ("solo!", TsStringGetCString(t_mutable));
    TsStringRef t_frozen;
    // The same holds in the other direction: the sole reference is consumed and the record is
    // frozen in place, without a new string.
    ASSERT_TRUE(TsStringCopyAndRelease(t_mutable, t_frozen));
    EXPECT_EQ(t_mutable, t_frozen);
    EXPECT_FALSE(TsStringIsMutable(t_frozen));
    TsValueRelease(t_frozen);
}

TEST(String, InternedStringIsNeverMadeMutableInPlace)
{
    TsValueRef t_unique;
    // Interning consumes the reference from Native. A count of 1 afterwards shows that the table
    // of unique values adds none of its own, so the count alone does not tell that a string is
    // interned.
    ASSERT_TRUE(TsValueInterAndRelease(Native("interned-solo"), t_unique));
    ASSERT_EQ(1u, t_unique->references);
    TsStringRef t_mutable;
    // The retain gives the call a reference to consume, so t_unique stays valid for the checks and
    // for its own release. An edit in place would change the text of a value that others find by
    // its content.
    ASSERT_TRUE(TsStringMutableCopyAndRelease(static_cast<TsStringRef>(TsValueRetain(t_unique)), t_mutable));
    EXPECT_NE(static_cast<TsValueRef>(t_mutable), t_unique);
    ASSERT_TRUE(TsStringAppendNativeChar(t_mutable, '!'));
    EXPECT_STREQ("interned-solo", TsStringGetCString(static_cast<TsStringRef>(t_unique)));
    TsValueRelease(t_mutable);
    TsValueRelease(t_unique);
}

TEST(String, NativeConversionFollowsGraphemes)
{
    // The letter e and the combining accent U+0301 form one grapheme, which has the native form
    // 0x8E. Three units therefore become two bytes; converting unit by unit would lose the accent.
    TsAutoStringRef t_combining(Units(u"e\u0301x"));
    ASSERT_FALSE(TsStringIsNative(t_combining));
    EXPECT_STREQ("\x8E" "x", TsStringGetCString(t_combining));

    // CR LF also counts as one grapheme but must come through as its two characters, not as a
    // single question mark.
    TsAutoStringRef t_cjk(Units(u"a\u4E00b\r\nc"));
    EXPECT_STREQ("a?b\r\nc", TsStringGetCString(t_cjk));
    EXPECT_EQ('?', TsStringGetNativeCharAtIndex(t_cjk, 1));

    // The emoji is a surrogate pair, so four units become three bytes: one question mark for the
    // character, not one for each half.
    TsAutoStringRef t_emoji(Units(u"x\U0001F600y"));
    EXPECT_STREQ("x?y", TsStringGetCString(t_emoji));
}

TEST(String, LossyNativeConversionLeavesTheValueIntact)
{
    // The native form of text with characters outside the native set is a
    // rendering beside the string: the text, its hash and equality stay.
    TsAutoStringRef t_string(Units(u"A\u4E00B"));
    // The hash is taken before TsStringGetCString makes the native form, so that the later
    // comparison would show a hash computed from the rendering instead of the text.
    uint32_t t_hash = TsStringHash(t_string, kTsUnicodeCompareOptionExact);
    TsAutoStringRef t_twin(Units(u"A\u4E00B"));
    EXPECT_STREQ("A?B", TsStringGetCString(t_string));
    EXPECT_EQ(u"A\u4E00B", Text(t_string));
    EXPECT_EQ(t_hash, TsStringHash(t_string, kTsUnicodeCompareOptionExact));
    EXPECT_TRUE(TsStringIsEqualTo(t_string, t_twin, kTsUnicodeCompareOptionExact));
    // This string really holds the characters that t_string is only rendered as. If equality
    // compared renderings, the two would wrongly match.
    TsAutoStringRef t_question(Native("A?B"));
    EXPECT_FALSE(TsStringIsEqualTo(t_string, t_question, kTsUnicodeCompareOptionExact));
}

TEST(String, BorrowedNativeCharsSurviveUnicodeConversionOfImmutable)
{
    TsAutoStringRef t_string(Native("borrowed"));
    const char_t *t_native = TsStringGetNativeCharPtr(t_string);
    ASSERT_NE(nullptr, t_native);
    // Asking for UTF-16 units switches the string's storage, yet the native pointer borrowed above
    // must stay readable while the string lives. The nine bytes compared below are the eight
    // letters and the terminator.
    const unichar_t *t_units = TsStringGetCharPtr(t_string);
    ASSERT_NE(nullptr, t_units);
    EXPECT_FALSE(TsStringIsNative(t_string));
    EXPECT_EQ(0, memcmp(t_native, "borrowed", 9));
    EXPECT_STREQ("borrowed", TsStringGetCString(t_string));
}

TEST(String, UnicodeAndNativeStorageOfOneTextCompareAndHashAlike)
{
    // The literal is split because e is a hexadecimal digit and would otherwise be taken into the
    // escape.
    TsAutoStringRef t_native(Native("Stra\xA7" "e")); // MacRoman sharp s
    TsAutoStringRef t_unicode;
    // This text fits the native set, so creating it from units would store it natively. Taking a
    // mutable copy and asking for its character pointer is what forces the UTF-16 form.
    ASSERT_TRUE(TsStringMutableCopy(t_native, t_unicode.Out()));
    ASSERT_NE(nullptr, TsStringGetCharPtr(t_unicode));
    ASSERT_FALSE(TsStringIsNative(t_unicode));
    for (auto t_option : {kTsUnicodeCompareOptionExact, kTsUnicodeCompareOptionNormalised,
                          kTsUnicodeCompareOptionCaseless, kTsUnicodeCompareOptionFolded})
    {
        EXPECT_TRUE(TsStringIsEqualTo(t_native, t_unicode, t_option)) << t_option;
        EXPECT_EQ(TsStringHash(t_native, t_option), TsStringHash(t_unicode, t_option)) << t_option;
    }
}

TEST(String, SubstringCopies)
{
    TsAutoStringRef t_string(Native("abcdefg"));
    TsAutoStringRef t_sub, t_whole, t_clamped;
    ASSERT_TRUE(TsStringCopySubstring(t_string, TsRangeMake(2, 3), t_sub.Out()));
    EXPECT_STREQ("cde", TsStringGetCString(t_sub));
    // A range that covers the whole string once clamped returns the same instance with another
    // reference, not a new copy.
    ASSERT_TRUE(TsStringCopySubstring(t_string, TsRangeMake(0, 100), t_whole.Out()));
    EXPECT_EQ(t_string.Get(), t_whole.Get());
    // Offset plus length wraps in 32 bits here: 5 + UINT32_MAX gives 4. The length has to be
    // clamped against the two characters left after offset 5, not through the sum.
    ASSERT_TRUE(TsStringCopySubstring(t_string, TsRangeMake(5, UINT32_MAX), t_clamped.Out()));
    EXPECT_STREQ("fg", TsStringGetCString(t_clamped));

    // The source needs UTF-16 for its first unit only. The tail has none outside the native set,
    // so the copy goes back to native storage.
    TsAutoStringRef t_unicode(Units(u"\u4E00abc"));
    TsAutoStringRef t_tail;
    ASSERT_TRUE(TsStringCopySubstring(t_unicode, TsRangeMake(1, 3), t_tail.Out()));
    EXPECT_TRUE(TsStringIsNative(t_tail));
    EXPECT_STREQ("abc", TsStringGetCString(t_tail));
}

TEST(String, SurrogatePairs)
{
    TsAutoStringRef t_string(Units(u"x\U0001F600"));
    EXPECT_FALSE(TsStringIsValidSurrogatePair(t_string, 0));
    // Only the index of the leading half counts as a pair. Index 2 is the trailing half, with no
    // unit after it.
    EXPECT_TRUE(TsStringIsValidSurrogatePair(t_string, 1));
    EXPECT_FALSE(TsStringIsValidSurrogatePair(t_string, 2));
    // The sum is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, where 0x3D and 0x200 are the offsets of
    // the halves from 0xD800 and 0xDC00.
    EXPECT_EQ(0x1F600u, TsStringSurrogatesToCodepoint(0xD83D, 0xDE00));
}

// The first strong character outside skipped isolates decides, and text without one counts as left
// to right. Digits, spaces and punctuation are not strong, so "1 abc" followed by Hebrew is
// settled by the letter a.
TEST(String, ResolvesLeftToRight)
{
    struct Case
    {
        const char16_t *text;
        bool left_to_right;
    };
    const Case kCases[] = {
        {u"  \u05D0\u05D1 abc", false},
        {u"1 abc \u05D0", true},
        {u"123 ...", true},                      // no strong character
        {u"\u2067abc\u2069\u05D0", false},      // RLI isolates are skipped
        {u"\u2066\u05D0\u2069a", true},         // so are LRI isolates
        {u"\u2068\u05D0", false},                // FSI is looked through
        {u"\u2068a\u2069\u05D0", true},
        {u"\U00010900x", false},                 // a supplementary R letter
    };
    for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); i++)
    {
        TsAutoStringRef t_string(Units(kCases[i].text));
        EXPECT_EQ(kCases[i].left_to_right, TsStringResolvesLeftToRight(t_string)) << "case " << i;
    }
    // Plain Latin text is stored natively, so this covers a strong letter found in native storage;
    // the cases above with letters are all held as UTF-16.
    TsAutoStringRef t_latin(Native("abc"));
    EXPECT_TRUE(TsStringResolvesLeftToRight(t_latin));
}

// [SECTION] Editing

TEST(StringEdit, AppendingUnicodeTurnsStorageOnlyWhenNeeded)
{
    TsAutoStringRef t_string(Mutable("xy"));
    // All three units have native forms, so they are stored as bytes. U+4E00 below has none, and
    // the whole text must then change to UTF-16.
    ASSERT_TRUE(TsStringAppendChars(t_string, u"abc", 3));
    EXPECT_TRUE(TsStringIsNative(t_string));
    ASSERT_TRUE(TsStringAppendChar(t_string, u'\u4E00'));
    EXPECT_FALSE(TsStringIsNative(t_string));
    EXPECT_EQ(u"xyabc\u4E00", Text(t_string));
    // A native character added to UTF-16 storage has to be mapped to its Unicode value: 0x8E
    // becomes U+00E9, not U+008E.
    ASSERT_TRUE(TsStringAppendNativeChar(t_string, 0x8E));
    EXPECT_EQ(u"xyabc\u4E00\u00E9", Text(t_string));
}

TEST(StringEdit, AppendToItselfDoublesTheText)
{
    TsAutoStringRef t_string(Mutable("ab"));
    // Source and destination are one buffer, so the length to copy must be fixed before the text
    // grows, and a move of the buffer must not leave the source pointer behind.
    ASSERT_TRUE(TsStringAppend(t_string, t_string));
    EXPECT_STREQ("abab", TsStringGetCString(t_string));
    // Two characters from offset 1 of "abab" are "ba", giving "ababba".
    ASSERT_TRUE(TsStringAppendSubstring(t_string, t_string, TsRangeMake(1, 2)));
    EXPECT_STREQ("ababba", TsStringGetCString(t_string));
}

TEST(StringEdit, AppendOfTheSharedTextOfAnIndirectString)
{
    TsAutoStringRef t_source(Native("base"));
    TsAutoStringRef t_string;
    ASSERT_TRUE(TsStringMutableCopy(t_source, t_string.Out()));
    // t_string still has no text of its own and points at t_source. The append must give it a
    // buffer while reading the same characters as its source, and leave t_source as it was.
    ASSERT_TRUE(TsStringAppend(t_string, t_source));
    EXPECT_STREQ("basebase", TsStringGetCString(t_string));
    EXPECT_STREQ("base", TsStringGetCString(t_source));
}

TEST(StringEdit, InsertRemoveReplaceTable)
{
    // Inserts use only the offset of the range. Ranges are clamped to the text: inserting at 99 in
    // "abc" appends, removing from 5 changes nothing but still succeeds, and replacing {6, 9} in
    // "abcdefg" touches only the g. The replacements cover text both shorter and longer than the
    // range.
    struct Case
    {
        const char *before;
        int op; // 0 insert, 1 remove, 2 replace, 3 substring
        TsRange range;
        const char *text;
        const char *after;
    } t_cases[] = {
        {"abcdefg", 0, {3, 0}, "XY", "abcXYdefg"},
        {"abc", 0, {99, 0}, "Z", "abcZ"},
        {"abc", 0, {0, 0}, "Z", "Zabc"},
        {"abcdefg", 1, {2, 3}, "", "abfg"},
        {"abc", 1, {5, 2}, "", "abc"},
        {"abc", 1, {1, UINT32_MAX}, "", "a"},
        {"abcdefg", 2, {2, 3}, "XY", "abXYfg"},
        {"abcdefg", 2, {2, 3}, "XYZW", "abXYZWfg"},
        {"abcdefg", 2, {6, 9}, "", "abcdef"},
        {"abcdefg", 3, {2, 3}, "", "cde"},
        {"abcdefg", 3, {9, 3}, "", ""},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_string(Mutable(t_case.before));
        const char_t *t_text = reinterpret_cast<const char_t *>(t_case.text);
        uindex_t t_length = uindex_t(strlen(t_case.text));
        // Starting from false makes a row with an unknown op fail.
        bool t_done = false;
        switch (t_case.op)
        {
        case 0: t_done = TsStringInsertNativeChars(t_string, t_case.range.offset, t_text, t_length); break;
        case 1: t_done = TsStringRemove(t_string, t_case.range); break;
        case 2: t_done = TsStringReplaceNativeChars(t_string, t_case.range, t_text, t_length); break;
        case 3: t_done = TsStringSubstring(t_string, t_case.range); break;
        }
        ASSERT_TRUE(t_done);
        EXPECT_STREQ(t_case.after, TsStringGetCString(t_string)) << t_case.before << " op " << t_case.op;
    }
}

TEST(StringEdit, ReplaceWithUnicodeOnNativeStorage)
{
    TsAutoStringRef t_string(Mutable("abcdefg"));
    // Three bytes give way to one unit that has no native form, so the edit must convert the text
    // around the range as well as replace it.
    ASSERT_TRUE(TsStringReplaceChars(t_string, TsRangeMake(2, 3), u"\u4E00", 1));
    EXPECT_EQ(u"ab\u4E00fg", Text(t_string));
    ASSERT_TRUE(TsStringInsertChars(t_string, 0, u"\u00E9", 1));
    EXPECT_EQ(u"\u00E9ab\u4E00fg", Text(t_string));
    // After the insertion at the front, index 3 is U+4E00. Removing it leaves only characters that
    // would fit native storage.
    ASSERT_TRUE(TsStringRemove(t_string, TsRangeMake(3, 1)));
    EXPECT_EQ(u"\u00E9abfg", Text(t_string));
    ASSERT_TRUE(TsStringPrepend(t_string, t_string));
    EXPECT_EQ(u"\u00E9abfg\u00E9abfg", Text(t_string));
}

TEST(StringEdit, CaseChange)
{
    // U+4E00 keeps this string in UTF-16, where sharp s can become two letters, so the text grows
    // from two units to three.
    TsAutoStringRef t_unicode(Mutable(""));
    ASSERT_TRUE(TsStringAppendChars(t_unicode, u"\u00DF\u4E00", 2));
    ASSERT_TRUE(TsStringUppercase(t_unicode, nullptr));
    EXPECT_EQ(u"SS\u4E00", Text(t_unicode));

    // In native storage case is changed byte for byte. Sharp s has no single-byte capital and
    // therefore stays as it is, unlike in the UTF-16 string above.
    TsAutoStringRef t_sharp(Mutable("\xA7"));
    ASSERT_TRUE(TsStringUppercase(t_sharp, nullptr));
    EXPECT_STREQ("\xA7", TsStringGetCString(t_sharp));

    // Bytes 0x80 and 0x8A are the capital and small a with diaeresis in MacRoman, so lowercasing
    // must reach beyond ASCII.
    TsAutoStringRef t_abc(Mutable("ABC\x80"));
    ASSERT_TRUE(TsStringLowercase(t_abc, nullptr));
    EXPECT_STREQ("abc\x8A", TsStringGetCString(t_abc));
}

TEST(StringEdit, EditingInvalidatesTheNativeRendering)
{
    TsAutoStringRef t_string(Mutable(""));
    ASSERT_TRUE(TsStringAppendChars(t_string, u"a\u4E00", 2));
    // This call creates the native rendering that is kept beside the UTF-16 text. The append must
    // drop it, or the next call would still return "a?".
    EXPECT_STREQ("a?", TsStringGetCString(t_string));
    ASSERT_TRUE(TsStringAppendNativeChar(t_string, 'z'));
    EXPECT_STREQ("a?z", TsStringGetCString(t_string));
}

TEST(StringEditing, EditingAnImmutableStringIsReportedAndFails)
{
    TsStringRef t_string = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("shared", t_string));
    // Misuse is reported on standard error, so capturing has to start before the two edits. Both
    // must return false and leave the text whole.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>("!"), 1));
    EXPECT_FALSE(TsStringRemove(t_string, TsRangeMake(0, 2)));
    std::string t_report = testing::internal::GetCapturedStderr();
    EXPECT_NE(t_report.find("misuse: editing an immutable string"), std::string::npos) << t_report;
    EXPECT_EQ(std::string(TsStringGetCString(t_string)), "shared");
    TsValueRelease(t_string);
}

// [SECTION] Growth and concatenation

TEST(StringEdit, ManySmallAppendsGrowTheBufferGeometrically)
{
    TsAutoStringRef t_string;
    ASSERT_TRUE(TsStringCreateMutable(0, t_string.Out()));
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    uindex_t t_last_capacity = Capacity(t_string);
    for (int i = 0; i < 200000; i++)
    {
        ASSERT_TRUE(TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>("abcde"), 5));
        uindex_t t_capacity = Capacity(t_string);
        // Small buffers still grow by the fixed step of 64, from 63 to 127 for example, so the
        // factor of one and a half is required only above 1024. The product is taken in 64 bits so
        // that it cannot wrap.
        if (t_capacity != t_last_capacity && t_last_capacity > 1024)
            EXPECT_GE(uint64_t(t_capacity), uint64_t(t_last_capacity) * 3 / 2);
        t_last_capacity = t_capacity;
    }
    // A fixed step would take about 15,000 reallocations for 1 MB.
    EXPECT_LT(TsMemoryGetAllocationCount(), 40u);
    EXPECT_EQ(1000000u, TsStringGetLength(t_string));
    EXPECT_EQ('e', TsStringGetNativeCharAtIndex(t_string, 999999));
}

TEST(StringConcatenate, JoinsEveryStorageWithoutChangingTheSources)
{
    // The native field is the storage expected of the result: one source outside the native set
    // makes the whole join UTF-16, while an empty source has no say.
    struct Case
    {
        std::u16string left, right;
        bool with_space;
        std::u16string expected;
        bool native;
    } t_cases[] = {
        {u"abc", u"def", false, u"abcdef", true},
        {u"abc", u"def", true, u"abc def", true},
        {u"", u"", false, u"", true},
        {u"", u"", true, u" ", true},
        {u"x", u"", false, u"x", true},
        {u"caf\u00E9", u"\u4E00", false, u"caf\u00E9\u4E00", false},
        {u"\u4E00", u"caf\u00E9", true, u"\u4E00 caf\u00E9", false},
        {u"\u4E00", u"\U0001F600", false, u"\u4E00\U0001F600", false},
    };
    for (const Case &t_case : t_cases)
    {
        // Units are narrowed to char for the failure label only; characters beyond one byte come
        // out garbled there, but the checks use the full text.
        SCOPED_TRACE(std::string(t_case.expected.begin(), t_case.expected.end()));
        TsAutoStringRef t_left(Units(t_case.left)), t_right(Units(t_case.right)), t_joined;
        ASSERT_TRUE(t_case.with_space ? TsStringCreateByConcatenatingWithChar(t_left, ' ', t_right, t_joined.Out())
                                      : TsStringCreateByConcatenating(t_left, t_right, t_joined.Out()));
        EXPECT_EQ(t_case.expected, Text(t_joined));
        EXPECT_FALSE(TsStringIsMutable(t_joined));
        EXPECT_EQ(t_case.native, TsStringIsNative(t_joined));
        EXPECT_EQ(t_case.left, Text(t_left));
        EXPECT_EQ(t_case.right, Text(t_right));
    }
}

// A join of many pieces gives what the same concatenations one after
// another give: the text and the storage, the sources unchanged.
TEST(StringConcatenate, JoinsOfManyPiecesMatchConcatenationsInTurn)
{
    const std::vector<std::u16string> t_texts[] = {
        {u"ab", u"", u"c", u"def"},
        {u"caf\u00E9", u"-", u"\u4E00", u"x"},
        {u"\u4E00", u"a", u"b"},
        {u"a", u"\u00E9", u"\U0001F600", u"b"},
        {u"", u"", u""},
    };
    for (const std::vector<std::u16string> &t_case : t_texts)
    {
        std::vector<TsStringRef> t_held;
        std::vector<TsStringPiece> t_pieces;
        for (size_t i = 0; i < t_case.size(); i++)
        {
            // A piece only borrows its string, so t_held keeps the references alive until the join
            // has been checked and releases them afterwards.
            t_held.push_back(Units(t_case[i]));
            t_pieces.push_back({t_held.back(), nullptr, 0});
        }
        // A native piece given as characters, between the first two.
        static const char_t s_dash[] = {'-', '-'};
        // A piece is either a string or a pointer with a count, and a null string selects the
        // second form. Every row has at least three texts, so begin() + 1 is a valid place.
        t_pieces.insert(t_pieces.begin() + 1, TsStringPiece{nullptr, s_dash, 2});

        // The expected text is built by joining one piece at a time, starting from the empty
        // string. The retain gives the holder a reference of its own to release.
        TsAutoStringRef t_expected(TsValueRetain(kTsEmptyString));
        for (const TsStringPiece &t_piece : t_pieces)
        {
            TsAutoStringRef t_piece_text, t_next;
            if (t_piece.string != nullptr)
                t_piece_text.Reset(TsValueRetain(t_piece.string));
            else
                ASSERT_TRUE(TsStringCreateWithNativeChars(t_piece.chars, t_piece.count, t_piece_text.Out()));
            ASSERT_TRUE(TsStringCreateByConcatenating(t_expected, t_piece_text, t_next.Out()));
            // Take passes the reference on without releasing it, and Reset then replaces the
            // previous partial result.
            t_expected.Reset(t_next.Take());
        }
        TsAutoStringRef t_joined;
        ASSERT_TRUE(TsStringCreateByJoining(t_pieces.data(), uindex_t(t_pieces.size()), t_joined.Out()));
        EXPECT_EQ(Text(t_expected), Text(t_joined));
        EXPECT_EQ(TsStringIsNative(t_expected), TsStringIsNative(t_joined));
        EXPECT_FALSE(TsStringIsMutable(t_joined));
        for (size_t i = 0; i < t_case.size(); i++)
        {
            EXPECT_EQ(t_case[i], Text(t_held[i]));
            TsValueRelease(t_held[i]);
        }
    }
}

// Pieces added to a mutable string give what adding their joined text
// gives, also when a piece is the edited string itself or shares its text.
TEST(StringConcatenate, PiecesAppendedAndPrependedMatchTheirJoinedText)
{
    static const char_t s_dash[] = {'-'};
    // Each kind runs at both ends of the text. Kinds 0 and 2 edit a native string with native and
    // with UTF-16 pieces; the latter forces the edited text to change storage.
    for (bool t_before : {false, true})
        for (int t_kind = 0; t_kind < 6; t_kind++)
        {
            SCOPED_TRACE(std::to_string(t_kind) + (t_before ? " before" : " after"));
            // 4 and 5: a UTF-16 text edited, with native and UTF-16 pieces.
            TsAutoStringRef t_string(t_kind >= 4 ? Units(u"a\u4E01") : Mutable("ab"));
            TsAutoStringRef t_expected(t_kind >= 4 ? Units(u"a\u4E01") : Mutable("ab"));
            if (t_kind >= 4)
            {
                TsStringRef t_mutable;
                // Units gives immutable strings, so both are exchanged for mutable ones. Take is
                // needed because the call consumes the reference, which the holder must not
                // release again.
                ASSERT_TRUE(TsStringMutableCopyAndRelease(t_string.Take(), t_mutable));
                t_string.Reset(t_mutable);
                ASSERT_TRUE(TsStringMutableCopyAndRelease(t_expected.Take(), t_mutable));
                t_expected.Reset(t_mutable);
            }
            TsAutoStringRef t_other(t_kind == 2 || t_kind == 5 ? Units(u"\u4E00") : Native("xyz"));
            TsAutoStringRef t_shared;
            // 1: the edited string shares its text with a piece; 3: the
            // edited string is a piece.
            if (t_kind == 1)
                ASSERT_TRUE(TsStringCopy(t_string, t_shared.Out()));
            TsStringRef t_first = t_kind == 1 ? t_shared.Get() : t_kind == 3 ? t_string.Get() : t_other.Get();
            TsStringPiece t_pieces[] = {{t_first, nullptr, 0}, {nullptr, s_dash, 1}, {t_other, nullptr, 0}};

            TsAutoStringRef t_joined;
            // The join has to come before the edits. In kind 3 the first piece is t_string itself,
            // and joining later would read text that has already changed: appending must give
            // "abab-xyz", prepending "ab-xyzab".
            ASSERT_TRUE(TsStringCreateByJoining(t_pieces, 3, t_joined.Out()));
            ASSERT_TRUE(t_before ? TsStringPrepend(t_expected, t_joined) : TsStringAppend(t_expected, t_joined));
            ASSERT_TRUE(t_before ? TsStringPrependPieces(t_string, t_pieces, 3) : TsStringAppendPieces(t_string, t_pieces, 3));
            EXPECT_EQ(Text(t_expected), Text(t_string));
            EXPECT_EQ(TsStringIsNative(t_expected), TsStringIsNative(t_string));
            if (t_kind == 1)
                EXPECT_EQ(u"ab", Text(t_shared));
        }
}

TEST(StringConcatenate, MutableSourcesKeepTheirOwnText)
{
    TsAutoStringRef t_left(Mutable("left")), t_right(Mutable("right")), t_joined;
    ASSERT_TRUE(TsStringCreateByConcatenating(t_left, t_right, t_joined.Out()));
    EXPECT_STREQ("leftright", TsStringGetCString(t_joined));
    // Editing a source after the join shows that the result does not share the source's buffer.
    ASSERT_TRUE(TsStringAppendNativeChar(t_left, '!'));
    EXPECT_STREQ("leftright", TsStringGetCString(t_joined));
    EXPECT_STREQ("left!", TsStringGetCString(t_left));
}

TEST(StringConcatenate, ATextPastTheSizeLimitFailsCleanly)
{
    // A record that claims nearly 4 GiB of text: the bound is checked before
    // any character is read.
    TsAutoStringRef t_small(Native("abc"));
    __TsStringImpl *t_big = __TsStringImp(t_small.Get());
    uindex_t t_count = t_big->char_count;
    // Twice this count does not fit in 32 bits, so the total must be checked without wrapping.
    // Only the count is altered; the buffer still holds three characters, and reading by the count
    // would run far past it.
    t_big->char_count = UINT32_MAX - 70;
    TsStringRef t_joined = nullptr;
    EXPECT_FALSE(TsStringCreateByConcatenating(t_small, t_small, t_joined));
    EXPECT_EQ(nullptr, t_joined);
    EXPECT_EQ(kTsErrorCodeOutOfMemory, TsErrorGetPending());
    // The true count goes back before t_small is released at the end of the scope.
    t_big->char_count = t_count;
}

TEST(StringConcatenate, AFailedAllocationLeavesNothingBehind)
{
    TsAutoStringRef t_left(Native("left")), t_wide(Units(u"\u4E00"));
    // The left string joined with itself gives a native result, and the wide one a UTF-16 result,
    // so the failures are tried on both ways of building the text.
    for (TsStringRef t_right : {static_cast<TsStringRef>(t_left.Get()), static_cast<TsStringRef>(t_wide.Get())})
    {
        // Reports failure by returning false and releases the result on success, so a run keeps
        // nothing and can be repeated for the next failing allocation.
        auto t_work = [&] {
            TsStringRef t_joined = nullptr;
            if (!TsStringCreateByConcatenating(t_left, t_right, t_joined))
                return false;
            TsValueRelease(t_joined);
            return true;
        };
        // Once first, so that the record pools hold what the work returns.
        ASSERT_TRUE(t_work());
        // Shrinking the UTF-16 result to its size may fail harmlessly.
        ts_test::SweepAllocationFailures("concatenate", t_right == t_left.Get(), t_work);
    }
}
