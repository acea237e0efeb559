// Embedding levels of bidirectional text for the field layout: the explicit,
// weak, neutral and implicit rules of the bidirectional algorithm over one
// paragraph, resolved per UTF-16 unit. The line rules are the layout's job.
// Each level run is resolved on its own, with sos and eos taken against the
// paragraph level, and paired brackets get no special treatment.

#include "foundation/foundation.h"
#include "foundation/foundation-icu.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstring>

// Bidirectional classes, numbered as the character property reports them.
enum TsBidiClass : uint8_t
{
    kTsBidiClassL = 0,
    kTsBidiClassR = 1,
    kTsBidiClassEN = 2,
    kTsBidiClassES = 3,
    kTsBidiClassET = 4,
    kTsBidiClassAN = 5,
    kTsBidiClassCS = 6,
    kTsBidiClassB = 7,
    kTsBidiClassS = 8,
    kTsBidiClassWS = 9,
    kTsBidiClassON = 10,
    kTsBidiClassLRE = 11,
    kTsBidiClassLRO = 12,
    kTsBidiClassAL = 13,
    kTsBidiClassRLE = 14,
    kTsBidiClassRLO = 15,
    kTsBidiClassPDF = 16,
    kTsBidiClassNSM = 17,
    kTsBidiClassBN = 18,
    kTsBidiClassFSI = 19,
    kTsBidiClassLRI = 20,
    kTsBidiClassRLI = 21,
    kTsBidiClassPDI = 22,
};

// Entries pushed above the paragraph's own entry at most.
static constexpr int kTsBidiMaxPushed = 125;

static inline bool __TsBidiIsNeutralOrIsolate(uint8_t p_class)
{
    return p_class == kTsBidiClassB || p_class == kTsBidiClassS || p_class == kTsBidiClassWS ||
           p_class == kTsBidiClassON || (p_class >= kTsBidiClassFSI && p_class <= kTsBidiClassPDI);
}

static inline bool __TsBidiIsIsolateControl(uint8_t p_class)
{
    return p_class >= kTsBidiClassFSI && p_class <= kTsBidiClassPDI;
}

// The class of every unit; both units of a surrogate pair take the class of
// the character they form.
static void __TsBidiClassify(const unichar_t *p_chars, uindex_t p_count, uint8_t *r_classes)
{
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (U16_IS_LEAD(p_chars[i]) && i + 1 < p_count && U16_IS_TRAIL(p_chars[i + 1]))
        {
            UChar32 t_char = U16_GET_SUPPLEMENTARY(p_chars[i], p_chars[i + 1]);
            r_classes[i] = r_classes[i + 1] = uint8_t(TsICU().u_charDirection(t_char));
            i++;
        }
        else
            r_classes[i] = uint8_t(TsICU().u_charDirection(p_chars[i]));
    }
}

// The first strong class from [p_start] on outside LRI/RLI isolates: true
// for R and AL. An FSI is looked through rather than skipped.
static bool __TsBidiFirstStrongIsolate(const unichar_t *p_chars, uindex_t p_count, uindex_t p_start)
{
    uindex_t t_depth = 0;
    for (uindex_t i = p_start; i < p_count; i++)
    {
        UChar32 t_char = p_chars[i];
        if (U16_IS_LEAD(p_chars[i]) && i + 1 < p_count && U16_IS_TRAIL(p_chars[i + 1]))
        {
            t_char = U16_GET_SUPPLEMENTARY(p_chars[i], p_chars[i + 1]);
            i++;
        }
        uint8_t t_class = uint8_t(TsICU().u_charDirection(t_char));
        if (t_class == kTsBidiClassLRI || t_class == kTsBidiClassRLI)
            t_depth++;
        else if (t_class == kTsBidiClassPDI)
        {
            if (t_depth > 0)
                t_depth--;
        }
        else if (t_depth == 0)
        {
            if (t_class == kTsBidiClassL)
                return false;
            if (t_class == kTsBidiClassR || t_class == kTsBidiClassAL)
                return true;
        }
    }
    return false;
}

// [SECTION] Explicit levels

struct TsBidiStackEntry
{
    uint8_t level;
    uint8_t override_status; // 0 none, 1 left to right, 2 right to left
    bool isolate;
};

static void __TsBidiResolveExplicit(const unichar_t *p_chars, uindex_t p_count, uint8_t p_paragraph_level, uint8_t *x_classes, uint8_t *r_levels)
{
    TsBidiStackEntry t_stack[256];
    int t_top = 0;
    t_stack[0] = TsBidiStackEntry{p_paragraph_level, 0, false};
    uindex_t t_overflow_isolates = 0;
    uindex_t t_overflow_embeddings = 0;
    uindex_t t_valid_isolates = 0;

    for (uindex_t i = 0; i < p_count; i++)
    {
        uint8_t t_class = x_classes[i];
        uint8_t t_level = t_stack[t_top].level;
        switch (t_class)
        {
        case kTsBidiClassRLE:
        case kTsBidiClassLRE:
        case kTsBidiClassRLO:
        case kTsBidiClassLRO:
        {
            bool t_rtl = t_class == kTsBidiClassRLE || t_class == kTsBidiClassRLO;
            uint8_t t_new = t_rtl ? uint8_t((t_level + 1) | 1) : uint8_t((t_level + 2) & ~1);
            if (t_top < kTsBidiMaxPushed && t_overflow_isolates == 0 && t_overflow_embeddings == 0)
            {
                uint8_t t_override = t_class == kTsBidiClassRLO ? 2 : t_class == kTsBidiClassLRO ? 1 : 0;
                t_stack[++t_top] = TsBidiStackEntry{t_new, t_override, false};
            }
            else if (t_overflow_isolates == 0)
                t_overflow_embeddings++;
            x_classes[i] = kTsBidiClassBN;
            r_levels[i] = t_stack[t_top].level;
            break;
        }

        case kTsBidiClassRLI:
        case kTsBidiClassLRI:
        case kTsBidiClassFSI:
        {
            r_levels[i] = t_level;
            bool t_rtl = t_class == kTsBidiClassRLI ||
                         (t_class == kTsBidiClassFSI && __TsBidiFirstStrongIsolate(p_chars, p_count, i));
            uint8_t t_new = t_rtl ? uint8_t((t_level + 1) | 1) : uint8_t((t_level + 2) & ~1);
            if (t_top < kTsBidiMaxPushed && t_overflow_isolates == 0 && t_overflow_embeddings == 0)
            {
                t_stack[++t_top] = TsBidiStackEntry{t_new, 0, true};
                t_valid_isolates++;
            }
            else
                t_overflow_isolates++;
            break;
        }

        case kTsBidiClassPDI:
            if (t_overflow_isolates > 0)
                t_overflow_isolates--;
            else if (t_valid_isolates > 0)
            {
                t_overflow_embeddings = 0;
                while (!t_stack[t_top].isolate)
                    t_top--;
                t_top--;
                t_valid_isolates--;
            }
            r_levels[i] = t_stack[t_top].level;
            break;

        case kTsBidiClassPDF:
            if (t_overflow_isolates > 0)
            {
            }
            else if (t_overflow_embeddings > 0)
                t_overflow_embeddings--;
            else if (!t_stack[t_top].isolate && t_top > 0)
                t_top--;
            x_classes[i] = kTsBidiClassBN;
            r_levels[i] = t_stack[t_top].level;
            break;

        case kTsBidiClassB:
            // A paragraph separator keeps level 0 and acts as a neutral.
            break;

        default:
            r_levels[i] = t_level;
            if (t_stack[t_top].override_status == 1)
                x_classes[i] = kTsBidiClassL;
            else if (t_stack[t_top].override_status == 2)
                x_classes[i] = kTsBidiClassR;
            break;
        }
    }
}

// [SECTION] Weak, neutral and implicit rules over one level run

// Resolves the run whose units other than BN are at [p_units] (with their
// classes changed in place in [x_classes]).
static void __TsBidiResolveRun(const uindex_t *p_units, uindex_t p_count, uint8_t p_level, uint8_t p_sos, uint8_t p_eos, uint8_t *x_classes, uint8_t *x_levels)
{
    // W1: NSM takes the class before it, ON after an isolate control.
    uint8_t t_previous = p_sos;
    for (uindex_t k = 0; k < p_count; k++)
    {
        uint8_t &t_class = x_classes[p_units[k]];
        if (t_class == kTsBidiClassNSM)
            t_class = __TsBidiIsIsolateControl(t_previous) ? uint8_t(kTsBidiClassON) : t_previous;
        t_previous = t_class;
    }

    // W2 and W3: EN after AL becomes AN; then AL becomes R.
    uint8_t t_strong = p_sos;
    for (uindex_t k = 0; k < p_count; k++)
    {
        uint8_t &t_class = x_classes[p_units[k]];
        if (t_class == kTsBidiClassL || t_class == kTsBidiClassR || t_class == kTsBidiClassAL)
            t_strong = t_class;
        else if (t_class == kTsBidiClassEN && t_strong == kTsBidiClassAL)
            t_class = kTsBidiClassAN;
    }
    for (uindex_t k = 0; k < p_count; k++)
        if (x_classes[p_units[k]] == kTsBidiClassAL)
            x_classes[p_units[k]] = kTsBidiClassR;

    // W4: a single separator between two numbers of the same kind, judged by
    // the neighbours' classes before this rule.
    uint8_t t_before = p_sos;
    for (uindex_t k = 0; k < p_count; k++)
    {
        uint8_t t_class = x_classes[p_units[k]];
        uint8_t t_after = k + 1 < p_count ? x_classes[p_units[k + 1]] : p_eos;
        if (t_class == kTsBidiClassES && t_before == kTsBidiClassEN && t_after == kTsBidiClassEN)
            x_classes[p_units[k]] = kTsBidiClassEN;
        else if (t_class == kTsBidiClassCS && t_before == t_after &&
                 (t_before == kTsBidiClassEN || t_before == kTsBidiClassAN))
            x_classes[p_units[k]] = t_before;
        t_before = t_class;
    }

    // W5: terminators directly before a European number become one.
    for (uindex_t k = p_count; k-- > 0;)
    {
        if (x_classes[p_units[k]] != kTsBidiClassEN)
            continue;
        for (uindex_t j = k; j-- > 0 && x_classes[p_units[j]] == kTsBidiClassET;)
            x_classes[p_units[j]] = kTsBidiClassEN;
    }

    // W6 and W7.
    t_strong = p_sos;
    for (uindex_t k = 0; k < p_count; k++)
    {
        uint8_t &t_class = x_classes[p_units[k]];
        if (t_class == kTsBidiClassES || t_class == kTsBidiClassET || t_class == kTsBidiClassCS)
            t_class = kTsBidiClassON;
        else if (t_class == kTsBidiClassL || t_class == kTsBidiClassR)
            t_strong = t_class;
        else if (t_class == kTsBidiClassEN && t_strong == kTsBidiClassL)
            t_class = kTsBidiClassL;
    }

    // N1 and N2: a stretch of neutrals between two units of the same
    // direction takes it; otherwise the embedding direction.
    uint8_t t_embedding = (p_level & 1) != 0 ? uint8_t(kTsBidiClassR) : uint8_t(kTsBidiClassL);
    uint8_t t_left = p_sos;
    for (uindex_t k = 0; k < p_count;)
    {
        uint8_t t_class = x_classes[p_units[k]];
        if (!__TsBidiIsNeutralOrIsolate(t_class))
        {
            t_left = t_class == kTsBidiClassL ? uint8_t(kTsBidiClassL) : uint8_t(kTsBidiClassR);
            k++;
            continue;
        }
        uindex_t t_end = k;
        while (t_end < p_count && __TsBidiIsNeutralOrIsolate(x_classes[p_units[t_end]]))
            t_end++;
        uint8_t t_right;
        if (t_end < p_count)
            t_right = x_classes[p_units[t_end]] == kTsBidiClassL ? uint8_t(kTsBidiClassL) : uint8_t(kTsBidiClassR);
        else
            t_right = p_eos;
        uint8_t t_direction = t_left == t_right ? t_left : t_embedding;
        for (; k < t_end; k++)
            x_classes[p_units[k]] = t_direction;
    }

    // I1 and I2.
    for (uindex_t k = 0; k < p_count; k++)
    {
        uint8_t t_class = x_classes[p_units[k]];
        uint8_t &t_level = x_levels[p_units[k]];
        if ((t_level & 1) == 0)
        {
            if (t_class == kTsBidiClassR)
                t_level += 1;
            else if (t_class == kTsBidiClassAN || t_class == kTsBidiClassEN)
                t_level += 2;
        }
        else if (t_class == kTsBidiClassL || t_class == kTsBidiClassEN || t_class == kTsBidiClassAN)
            t_level += 1;
    }
}

// [SECTION] Interface

static inline uint8_t __TsBidiDirectionOfLevel(uint8_t p_level)
{
    return (p_level & 1) != 0 ? uint8_t(kTsBidiClassR) : uint8_t(kTsBidiClassL);
}

bool TsBidiResolveTextDirection(TsStringRef p_string, int p_base_level, uint8_t *&r_levels, uindex_t &r_count)
{
    r_levels = nullptr;
    r_count = 0;

    uindex_t t_count = TsStringGetLength(p_string);
    uint8_t *t_levels = nullptr;
    unichar_t *t_chars = nullptr;
    uint8_t *t_classes = nullptr;
    uindex_t *t_units = nullptr;
    if (!TsMemoryNewArray(t_count, t_levels) || !TsMemoryNewArray(t_count, t_chars) ||
        !TsMemoryNewArray(t_count, t_classes) || !TsMemoryNewArray(t_count, t_units))
    {
        TsMemoryDeleteArray(t_levels);
        TsMemoryDeleteArray(t_chars);
        TsMemoryDeleteArray(t_classes);
        return false;
    }

    TsStringGetChars(p_string, TsRange{0, t_count}, t_chars);

    uint8_t t_paragraph;
    if (p_base_level == 0 || p_base_level == 1)
        t_paragraph = uint8_t(p_base_level);
    else
        t_paragraph = __TsBidiFirstStrongIsolate(t_chars, t_count, 0) ? 1 : 0;

    __TsBidiClassify(t_chars, t_count, t_classes);
    __TsBidiResolveExplicit(t_chars, t_count, t_paragraph, t_classes, t_levels);

    for (uindex_t t_start = 0; t_start < t_count;)
    {
        uint8_t t_level = t_levels[t_start];
        uindex_t t_end = t_start + 1;
        while (t_end < t_count && t_levels[t_end] == t_level)
            t_end++;

        uindex_t t_units_count = 0;
        for (uindex_t i = t_start; i < t_end; i++)
            if (t_classes[i] != kTsBidiClassBN)
                t_units[t_units_count++] = i;

        uint8_t t_side = t_level > t_paragraph ? t_level : t_paragraph;
        uint8_t t_sos = __TsBidiDirectionOfLevel(t_side);
        uint8_t t_eos = t_sos;
        __TsBidiResolveRun(t_units, t_units_count, t_level, t_sos, t_eos, t_classes, t_levels);
        t_start = t_end;
    }

    TsMemoryDeleteArray(t_chars);
    TsMemoryDeleteArray(t_classes);
    TsMemoryDeleteArray(t_units);
    r_levels = t_levels;
    r_count = t_count;
    return true;
}

bool TsBidiFirstStrongIsolate(TsStringRef p_string, uindex_t p_start)
{
    uindex_t t_count = TsStringGetLength(p_string);
    if (p_start >= t_count)
        return false;
    unichar_t *t_chars;
    if (!TsMemoryNewArray(t_count, t_chars))
        return false;
    TsStringGetChars(p_string, TsRange{0, t_count}, t_chars);
    bool t_rtl = __TsBidiFirstStrongIsolate(t_chars, t_count, p_start);
    TsMemoryDeleteArray(t_chars);
    return t_rtl;
}
