// The HTML 4.01 character entity names: Latin-1 by index, the symbol and
// special sets by code point, and the reader's lookup over all of them.

#include "text/html_entities.h"

#include <cstring>

// Translates between code points and HTML entity names in both directions. The table here covers
// 160 to 255 by position, so the entry at index 9, copy, belongs to 169, and inserting or dropping
// one would shift the rest. Names above 255 carry their code point and are found by binary search,
// while the reverse lookup scans a small ASCII list and then both tables in turn. The data is
// constant, so calls share no changing state and need no order.
const char *const kTsHtmlLatin1Entities[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
    "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr",
    "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};

// Must stay in ascending order of code point: TsHtmlEntityFindName bisects it, and a misplaced
// entry could be missed. The exporter also skips the search outside 338 to 9830, the first and
// last entries here, so a new name beyond either end needs that test widened.
const TsHtmlEntity kTsHtmlUnicodeEntities[152] = {
    {338, "OElig"}, {339, "oelig"}, {352, "Scaron"}, {353, "scaron"},
    {376, "Yuml"}, {402, "fnof"}, {710, "circ"}, {732, "tilde"},
    {913, "Alpha"}, {914, "Beta"}, {915, "Gamma"}, {916, "Delta"},
    {917, "Epsilon"}, {918, "Zeta"}, {919, "Eta"}, {920, "Theta"},
    {921, "Iota"}, {922, "Kappa"}, {923, "Lambda"}, {924, "Mu"},
    {925, "Nu"}, {926, "Xi"}, {927, "Omicron"}, {928, "Pi"},
    {929, "Rho"}, {931, "Sigma"}, {932, "Tau"}, {933, "Upsilon"},
    {934, "Phi"}, {935, "Chi"}, {936, "Psi"}, {937, "Omega"},
    {945, "alpha"}, {946, "beta"}, {947, "gamma"}, {948, "delta"},
    {949, "epsilon"}, {950, "zeta"}, {951, "eta"}, {952, "theta"},
    {953, "iota"}, {954, "kappa"}, {955, "lambda"}, {956, "mu"},
    {957, "nu"}, {958, "xi"}, {959, "omicron"}, {960, "pi"},
    {961, "rho"}, {962, "sigmaf"}, {963, "sigma"}, {964, "tau"},
    {965, "upsilon"}, {966, "phi"}, {967, "chi"}, {968, "psi"},
    {969, "omega"}, {977, "thetasym"}, {978, "upsih"}, {982, "piv"},
    {8194, "ensp"}, {8195, "emsp"}, {8201, "thinsp"}, {8204, "zwnj"},
    {8205, "zwj"}, {8206, "lrm"}, {8207, "rlm"}, {8211, "ndash"},
    {8212, "mdash"}, {8216, "lsquo"}, {8217, "rsquo"}, {8218, "sbquo"},
    {8220, "ldquo"}, {8221, "rdquo"}, {8222, "bdquo"}, {8224, "dagger"},
    {8225, "Dagger"}, {8226, "bull"}, {8230, "hellip"}, {8240, "permil"},
    {8242, "prime"}, {8243, "Prime"}, {8249, "lsaquo"}, {8250, "rsaquo"},
    {8254, "oline"}, {8260, "frasl"}, {8364, "euro"}, {8465, "image"},
    {8472, "weierp"}, {8476, "real"}, {8482, "trade"}, {8501, "alefsym"},
    {8592, "larr"}, {8593, "uarr"}, {8594, "rarr"}, {8595, "darr"},
    {8596, "harr"}, {8629, "crarr"}, {8656, "lArr"}, {8657, "uArr"},
    {8658, "rArr"}, {8659, "dArr"}, {8660, "hArr"}, {8704, "forall"},
    {8706, "part"}, {8707, "exist"}, {8709, "empty"}, {8711, "nabla"},
    {8712, "isin"}, {8713, "notin"}, {8715, "ni"}, {8719, "prod"},
    {8721, "sum"}, {8722, "minus"}, {8727, "lowast"}, {8730, "radic"},
    {8733, "prop"}, {8734, "infin"}, {8736, "ang"}, {8743, "and"},
    {8744, "or"}, {8745, "cap"}, {8746, "cup"}, {8747, "int"},
    {8756, "there4"}, {8764, "sim"}, {8773, "cong"}, {8776, "asymp"},
    {8800, "ne"}, {8801, "equiv"}, {8804, "le"}, {8805, "ge"},
    {8834, "sub"}, {8835, "sup"}, {8836, "nsub"}, {8838, "sube"},
    {8839, "supe"}, {8853, "oplus"}, {8855, "otimes"}, {8869, "perp"},
    {8901, "sdot"}, {8968, "lceil"}, {8969, "rceil"}, {8970, "lfloor"},
    {8971, "rfloor"}, {9001, "lang"}, {9002, "rang"}, {9674, "loz"},
    {9824, "spades"}, {9827, "clubs"}, {9829, "hearts"}, {9830, "diams"},
};

const char *TsHtmlEntityFindName(uint32_t p_codepoint)
{
    // The search range is half-open, from t_low up to but not including t_high. For 8364 it probes
    // index 76 (8225), 114 (8727), 95 (8595) and then 86, which holds euro.
    uint32_t t_low = 0, t_high = kTsHtmlUnicodeEntityCount;
    while (t_low < t_high)
    {
        uint32_t t_mid = (t_low + t_high) / 2;
        if (kTsHtmlUnicodeEntities[t_mid].codepoint == p_codepoint)
            return kTsHtmlUnicodeEntities[t_mid].name;
        if (kTsHtmlUnicodeEntities[t_mid].codepoint < p_codepoint)
            t_low = t_mid + 1;
        else
            t_high = t_mid;
    }
    // Reached for a gap such as 930, which lies between Rho and Sigma, and for 160 to 255, whose
    // names this table does not hold.
    return nullptr;
}

namespace
{

// p_name need not be null-terminated. The length test comes first, so memcmp reads no further than
// either name, and a prefix such as not does not match notin.
bool NameIs(const char *p_name, uint32_t p_length, const char *p_entry)
{
    return strlen(p_entry) == p_length && memcmp(p_name, p_entry, p_length) == 0;
}

} // namespace

// r_codepoint is written on a match and left alone otherwise. Comparison is by exact case, which
// matters: dagger gives 8224 and Dagger 8225.
bool TsHtmlEntityFindCodepoint(const char *p_name, uint32_t p_length, uint32_t &r_codepoint)
{
    static const TsHtmlEntity s_ascii[] = {{34, "quot"}, {38, "amp"}, {60, "lt"}, {62, "gt"}, {39, "apos"}};
    for (const TsHtmlEntity &t_entry : s_ascii)
        if (NameIs(p_name, p_length, t_entry.name))
        {
            r_codepoint = t_entry.codepoint;
            return true;
        }
    for (uint32_t i = 0; i < 96; i++)
        if (NameIs(p_name, p_length, kTsHtmlLatin1Entities[i]))
        {
            // The position gives the code point: eacute is at index 73, which makes 233.
            r_codepoint = 160 + i;
            return true;
        }
    for (const TsHtmlEntity &t_entry : kTsHtmlUnicodeEntities)
        if (NameIs(p_name, p_length, t_entry.name))
        {
            r_codepoint = t_entry.codepoint;
            return true;
        }
    return false;
}
