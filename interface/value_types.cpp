// The Interface module's value types: the backdrop setting and the stack-file version, each with
// its parse, format and free; and the enumerations of its properties.

#include "interface/exec_interface.h"

#include "script/error_codes.h"
#include "script/native_text.h"
#include "startup/uidc.h"

#include <cstdio>
#include <cstring>

// [SECTION] Enumerations

static const TsExecEnumTypeElementInfo kTsInterfaceLookAndFeelElements[] = {
    {"Appearance Manager", 1, false}, {"Motif", 2, false}, {"Macintosh", 4, false}, {"Windows 95", 5, false},
};
// Element values are not positions: they run 1, 2, 4, 5 with 3 unused. The 4 here is the array's
// entry count and has to change with it.
const TsExecEnumTypeInfo kTsInterfaceLookAndFeelTypeInfo = {"Interface.LookAndFeel", 4, kTsInterfaceLookAndFeelElements};

static const TsExecEnumTypeElementInfo kTsInterfaceProcessTypeElements[] = {
    {"background", 0, false}, {"foreground", 1, false},
};
const TsExecEnumTypeInfo kTsInterfaceProcessTypeTypeInfo = {"Interface.ProcessType", 2, kTsInterfaceProcessTypeElements};

// Its type name is the process type's, as it has always been.
static const TsExecEnumTypeElementInfo kTsInterfaceSelectionModeElements[] = {
    {"surround", 0, false}, {"intersect", 1, false},
};
const TsExecEnumTypeInfo kTsInterfaceSelectionModeTypeInfo = {"Interface.ProcessType", 2,
                                                              kTsInterfaceSelectionModeElements};

static const TsExecEnumTypeElementInfo kTsInterfacePaintCompressionElements[] = {
    {"png", 7, false}, {"jpeg", 5, false}, {"gif", 4, false}, {"rle", 6, false},
};
// Entries follow no numeric order, so a value cannot index the table: "png" is 7 but comes first.
const TsExecEnumTypeInfo kTsInterfacePaintCompressionTypeInfo = {"Interface.PaintCompression", 4,
                                                                 kTsInterfacePaintCompressionElements};

// [SECTION] Backdrop

// The screen's colour parser, asking for the name; false when the text is
// no colour. It needs no screen of its own.
static bool TsInterfaceParseColorText(TsStringRef p_text, TsColor &r_color, TsStringRef &r_name)
{
    // Cleared first, so the caller sees null unless the parser supplies a name; the format
    // function tests for that null.
    r_name = nullptr;
    return TsUIDC::parsecolor(p_text, r_color, &r_name);
}

// Tries the readings in a fixed order: none, then a pattern number, then a colour. Numeric text
// therefore never reaches the colour parser.
void TsInterfaceBackdropParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceBackdrop &r_backdrop = *static_cast<TsInterfaceBackdrop *>(r_record);
    // Set before any test, so every early return, failed ones included, leaves a record that the
    // free function accepts without reading the name.
    r_backdrop.kind = kTsInterfaceBackdropNone;
    if (TsStringGetLength(p_text) == 0 || TsStringIsEqualToCString(p_text, "none", kTsUnicodeCompareOptionCaseless))
        return;
    bool t_converted = false;
    uint32_t t_id = 0;
    // Two outcomes are kept apart: a false return is a failure of the call, while a false
    // t_converted only means the text is no number and may still be a colour.
    if (!ctxt.TryToConvertToUnsignedInteger(p_text, t_converted, t_id))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_converted)
    {
        // Zero keeps the kind at none, so "0" is later formatted as "none", while "1005" becomes
        // pattern 1005.
        if (t_id != 0)
        {
            r_backdrop.kind = kTsInterfaceBackdropPattern;
            r_backdrop.pattern = t_id;
        }
        return;
    }
    TsColor t_color = {};
    TsStringRef t_name = nullptr;
    if (!TsInterfaceParseColorText(p_text, t_color, t_name))
    {
        ctxt.LegacyThrow(kTsExecErrorColorValue);
        return;
    }
    r_backdrop.color.red = t_color.red;
    r_backdrop.color.green = t_color.green;
    r_backdrop.color.blue = t_color.blue;
    r_backdrop.color.flags = 7;
    // The reference is stored without a further retain; the record now owns it and
    // TsInterfaceBackdropFree releases it.
    r_backdrop.name = t_name;
    r_backdrop.kind = kTsInterfaceBackdropColor;
}

void TsInterfaceBackdropFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceBackdrop &t_backdrop = *static_cast<const TsInterfaceBackdrop *>(p_record);
    bool t_made;
    switch (t_backdrop.kind)
    {
    case kTsInterfaceBackdropPattern:
        t_made = ctxt.FormatUnsignedInteger(t_backdrop.pattern, r_text);
        break;
    case kTsInterfaceBackdropColor:
        if (t_backdrop.name != nullptr)
        {
            // The caller gets a reference of its own, because the record keeps and later releases
            // the one it holds.
            r_text = TsValueRetain(t_backdrop.name);
            t_made = true;
        }
        else
            t_made = ctxt.FormatLegacyColor(t_backdrop.color, r_text);
        break;
    case kTsInterfaceBackdropNone:
        t_made = TsStringCreateWithCString("none", r_text);
        break;
    // A kind outside the three known ones is reported as an error, with no text produced.
    default:
        t_made = false;
        break;
    }
    if (!t_made)
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceBackdropFree(TsExecContext &ctxt, void *p_record)
{
    TsInterfaceBackdrop &x_backdrop = *static_cast<TsInterfaceBackdrop *>(p_record);
    // The kind is tested before the name because parsing writes the name only for a colour.
    if (x_backdrop.kind == kTsInterfaceBackdropColor && x_backdrop.name != nullptr)
        TsValueRelease(x_backdrop.name);
    // After this reset a second call finds no colour and releases nothing.
    x_backdrop.kind = kTsInterfaceBackdropNone;
    x_backdrop.name = nullptr;
}

const TsExecCustomTypeInfo kTsInterfaceBackdropTypeInfo = {"Interface.Backdrop", sizeof(TsInterfaceBackdrop),
                                                           TsInterfaceBackdropParse, TsInterfaceBackdropFormat,
                                                           TsInterfaceBackdropFree};

// [SECTION] Stack-file version

// The versions a stack file can be written in.
static constexpr uint32_t kTsStackFileVersionLowest = 2400;
// Both bounds are inclusive, in the encoding major * 1000 + minor * 100 + revision * 10: 2.4 is
// 2400 and 7.0 is 7000.
static constexpr uint32_t kTsStackFileVersionHighest = 7000;

void TsInterfaceStackFileVersionParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceStackFileVersion &r_version = *static_cast<TsInterfaceStackFileVersion *>(r_record);
    // A version is a few digits: a longer text is read from its start.
    char t_chars[64];
    {
        TsNativeText t_text(p_text);
        // At most 63 characters are taken, which leaves the last byte for the NUL that sscanf
        // needs.
        uindex_t t_length = t_text.Length() < sizeof(t_chars) - 1 ? t_text.Length() : uindex_t(sizeof(t_chars) - 1);
        memcpy(t_chars, t_text.Chars(), t_length);
        t_chars[t_length] = 0;
    }
    // The zeros stand in for parts the text leaves out: "5.5" reads two numbers and gives 5500,
    // "5.5.1" gives 5510.
    int t_major = 0, t_minor = 0, t_revision = 0;
    int t_read = sscanf(t_chars, "%d.%d.%d", &t_major, &t_minor, &t_revision);
    // 32-bit arithmetic, compared as unsigned: a negative part falls outside.
    uint32_t t_version = uint32_t(t_major) * 1000u + uint32_t(t_minor) * 100u + uint32_t(t_revision) * 10u;
    // Major and minor are both required, so "7" alone fails although 7000 is in range; "7.0.1"
    // gives 7010 and fails as too high.
    if (t_read < 2 || t_version < kTsStackFileVersionLowest || t_version > kTsStackFileVersionHighest)
    {
        ctxt.LegacyThrow(kTsExecErrorStackFileVersion);
        return;
    }
    // Written only on success; a rejected text leaves the record untouched.
    r_version.version = t_version;
}

void TsInterfaceStackFileVersionFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    uint32_t t_version = static_cast<const TsInterfaceStackFileVersion *>(p_record)->version;
    // The revision is shown only when it is not zero: 5500 gives "5.5", and 5510 gives "5.5.1"
    // from 5510 / 1000, 510 / 100 and 10 / 10.
    bool t_made = t_version % 100 == 0
                      ? TsStringFormat(r_text, "%u.%u", t_version / 1000, (t_version % 1000) / 100)
                      : TsStringFormat(r_text, "%u.%u.%u", t_version / 1000, (t_version % 1000) / 100, (t_version % 100) / 10);
    if (!t_made)
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceStackFileVersionFree(TsExecContext &ctxt, void *p_record)
{
    // Nothing to free: the record holds plain values.
}

const TsExecCustomTypeInfo kTsInterfaceStackFileVersionTypeInfo = {
    "Interface.StackFileVersion", sizeof(TsInterfaceStackFileVersion), TsInterfaceStackFileVersionParse,
    TsInterfaceStackFileVersionFormat, TsInterfaceStackFileVersionFree};
