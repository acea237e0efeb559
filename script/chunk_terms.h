// The chunk terms: the codes of the expression table's chunk and plural
// rows. They name ordinals (11 to 25), references (27, 28), the object types
// that gettype answers (41 to 58; every control is 47 or above) and the
// text chunk levels (59 to 70).

#ifndef TS_SCRIPT_CHUNK_TERMS_H
#define TS_SCRIPT_CHUNK_TERMS_H

#include <cstdint>

enum Chunk_term : uint16_t
{
    kChunkTermNone = 0,              // not a chunk, or no count
    kChunkTermRecent = 9,
    kChunkTermThis = 10,             // current, this
    kChunkTermFirst = 11,
    kChunkTermSecond = 12,
    kChunkTermThird = 13,
    kChunkTermFourth = 14,
    kChunkTermFifth = 15,
    kChunkTermSixth = 16,
    kChunkTermSeventh = 17,
    kChunkTermEighth = 18,
    kChunkTermNinth = 19,
    kChunkTermTenth = 20,
    kChunkTermLast = 21,
    kChunkTermNext = 22,
    kChunkTermPrevious = 23,         // prev, previous
    kChunkTermMiddle = 24,           // mid, middle
    kChunkTermAny = 25,
    kChunkTermId = 27,               // a reference by id
    kChunkTermExpression = 28,       // a reference by number or name
    kChunkTermUrl = 30,
    kChunkTermUrlHeader = 31,
    kChunkTermAlias = 32,
    kChunkTermDocument = 33,
    kChunkTermStack = 41,            // proj, project, stack, wd, window
    kChunkTermAudioClip = 42,        // ac, acs, audioclip, audioclips
    kChunkTermVideoClip = 43,        // vc, vcs, videoclip, videoclips
    kChunkTermBackground = 44,       // background, backgrounds, bg, bgs, bkgnd, bkgnds
    kChunkTermCard = 45,             // card, cards, cd, cds
    kChunkTermMarked = 46,
    kChunkTermGroup = 47,            // group, groups, grp, grps
    kChunkTermControl = 48,          // control, controls, layers, part, parts
    kChunkTermButton = 49,           // btn, btns, button, buttons
    kChunkTermMenu = 50,
    kChunkTermScrollbar = 51,        // sb, sbs, scrollbar, scrollbars
    kChunkTermPlayer = 52,           // player, players
    kChunkTermImage = 53,            // image, images, img, imgs
    kChunkTermGraphic = 54,          // graphic, graphics, grc, grcs
    kChunkTermEps = 55,              // eps, epss
    kChunkTermMagnify = 56,          // magnifier
    kChunkTermColorPalette = 57,
    kChunkTermField = 58,            // field, fields, fld, flds
    kChunkTermLine = 59,             // line, lines, menuitem, menuitems
    kChunkTermParagraph = 60,        // paragraph, paragraphs
    kChunkTermSentence = 61,         // sentence, sentences
    kChunkTermItem = 62,             // item, items
    kChunkTermTrueword = 63,         // trueword, truewords
    kChunkTermWord = 64,             // segment, segments, word, words
    kChunkTermToken = 65,            // token, tokens
    kChunkTermCharacter = 66,        // char, character, characters, chars
    kChunkTermCodepoint = 67,        // codepoint, codepoints
    kChunkTermCodeunit = 68,         // codeunit, codeunits
    kChunkTermByte = 69,             // byte, bytes
    kChunkTermElement = 70,          // element, elements
    kChunkTermKeys = 72,             // "keys" after "among"
};

#endif
