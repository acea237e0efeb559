// The chunk expression: a reference to a piece of text (word 2 of line 3 of
// tVar), a container, or an object (field 1 of card 2). One node holds every
// level of the reference; it parses itself from the script point, evaluates
// to the text it names and, as a destination, stores into it.

#ifndef TS_FUNCTIONS_CHUNK_H
#define TS_FUNCTIONS_CHUNK_H

#include "exec/exec_chunks.h"
#include "script/expression.h"

class TsField;
class TsImage;
class TsObject;
struct TsObjectPtr;
struct TsObjectChunkPtr;
struct TsPropertyInfo;
class TsVarref;

// The number of text levels, line (kChunkTermLine) to byte (kChunkTermByte).
constexpr uint16_t kTsChunkTextLevels = 11;

class TsChunk : public TsExpression
{
public:
    // [p_destination]: the chunk names a place to store into (a bare word is
    // then a variable).
    explicit TsChunk(bool p_destination = false);
    ~TsChunk() override;

    Parse_status parse(TsScriptPoint &sp, bool p_the) override;
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;
    bool evalcontainer(TsExecContext &ctxt, TsContainer *&r_container) override;
    TsVariable *evalvar(TsExecContext &ctxt) override;
    TsVarref *getrootvarref() override;

    // Whether any text level is present.
    bool hastextlevels() const { return m_text_mask != 0; }
    // Whether the chunk names a variable (with or without text levels).
    bool isvariable() const { return m_destvar != nullptr; }
    // Whether the chunk names an object.
    bool hasobjectlevels() const { return m_object_count != 0; }
    // Whether the chunk names a range of a field's text through a function
    // (the selectedText, the foundLine, the clickChunk ...).
    bool hastextfunction() const { return textfunction() != 0; }

    // Stores [p_value] into the place: [p_preposition] is 1 after, 4 before
    // or 7 into. Errors are raised at the chunk's position.
    bool set(TsExecContext &ctxt, TsValueRef p_value, uint16_t p_preposition);
    // Puts [p_value] as data into (or before or after) [p_image]'s stored data.
    bool setimage(TsExecContext &ctxt, TsImage *p_image, TsValueRef p_value, uint16_t p_preposition);
    // Removes the text the chunk names (with its delimiter for lines,
    // paragraphs and items).
    bool del(TsExecContext &ctxt);

    // The destination variable and, with text levels, the range they mark
    // in its text, into [r_var]; [r_text] receives the text marked, which
    // the caller releases. [p_with_delimiter] marks for deleting: the whole
    // chunk, with the delimiter of a line, paragraph or item and the white
    // space of a word; otherwise it marks for a put, and lines and items
    // beyond the last are padded in ([r_var]'s mark then holds the padded
    // text, which is [r_text]).
    bool markvariable(TsExecContext &ctxt, TsValueRef &r_text, TsVariableChunkPtr &r_var, bool p_with_delimiter);

    // The object the chunk names and its card part (0: the current card);
    // false with both cleared and the context's status error when it names
    // none.
    bool getobj(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part, bool p_recursive);
    // The number of [p_type]s (a plural's type: an object type up to 58, or
    // a text chunk level) in what the chunk names: its text for a text
    // level; for objects the stack, card or group it names, the default
    // stack when it names nothing. [p_qualifier] 45 or 44 counts only card
    // or background controls. False with the context in error.
    bool count(TsExecContext &ctxt, uint32_t p_type, uint32_t p_qualifier, uint32_t &r_count);
    // Resolves [p_text] as a whole object reference ("button id 5 of card 2
    // of stack "main""), as a long id or a name reads. Only references whose
    // selectors are literal numbers, names or quoted texts are taken, so no
    // part of a value is ever run; parse and lookup errors are suppressed.
    // False (the context's status unchanged) when the text names no object.
    static bool resolvetext(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object, uint32_t &r_part);
    // The same; without [p_strict_end] the text may go on after the
    // reference. [r_parse_failed] tells that the text is no object
    // reference at all.
    static bool resolvevalue(TsExecContext &ctxt, TsStringRef p_text, bool p_strict_end, TsObject *&r_object,
                             uint32_t &r_part, bool &r_parse_failed);
    // The object whose custom properties the chunk means.
    bool getobjforprop(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part);
    // A table property of the object the chunk names.
    bool getprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue &r_value);
    bool setprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue p_value);

    // Narrows [x_mark] through the text levels present, coarsest first;
    // [p_force] pads in lines and items a put needs, [p_whole] marks the
    // chunk for taking out whole (see TsTextChunkMarkFlags). After padding
    // the mark owns its text (its changed count is not 0).
    bool mark(TsExecContext &ctxt, TsMarkedText &x_mark, bool p_force = false, bool p_whole = false);

private:
    struct Reference
    {
        uint16_t kind = 0; // an ordinal code, 27 by id, 28 by number, 29 a range; a special object's code
        uint16_t type = 0; // the object level's type (41 stack ... 58 field); 0 for a special object
        uint16_t part = 0; // 45 "card button", 44 "background button"; 0 either
        uint16_t function = 0; // a special object's function code
        TsExpression *start = nullptr; // the inner reference of "the owner of"
        TsExpression *end = nullptr;
    };

    void freereference(Reference &x_ref);

    // The parse, one function a grammar rule (chunk.cpp gives the rules):
    // each parses its words into the chunk and [x_state] and ends the
    // parse with its status, or sets the state's [more] for the next word.
    struct ParseState;
    Parse_status parseword(TsScriptPoint &sp, ParseState &x_state);
    Parse_status parsesource(TsScriptPoint &sp, ParseState &x_state, bool p_check);
    Parse_status parsebareword(TsScriptPoint &sp, ParseState &x_state, bool p_keyword);
    Parse_status parsedestinationvariable(TsScriptPoint &sp);
    Parse_status parsethe(TsScriptPoint &sp, ParseState &x_state);
    Parse_status parseordinal(TsScriptPoint &sp, ParseState &x_state, uint16_t p_code);
    Parse_status parselevel(TsScriptPoint &sp, ParseState &x_state, uint16_t p_code);
    Parse_status parseselector(TsScriptPoint &sp, ParseState &x_state, Reference &x_ref);
    Parse_status parserangeend(TsScriptPoint &sp, ParseState &x_state);
    Parse_status parsefunction(TsScriptPoint &sp, ParseState &x_state, uint16_t p_code);
    Parse_status parseowner(TsScriptPoint &sp, ParseState &x_state);
    // The URL level of a chunk whose only object level is a URL; null for
    // any other chunk.
    const Reference *urllevel() const;
    // Puts [p_value] into the URL (or a text range of its content).
    bool seturl(TsExecContext &ctxt, const Reference &p_url, TsValueRef p_value, uint16_t p_preposition);
    // Appends the special object [p_special] named by the function [p_code]
    // as an object level; false when no memory.
    bool addspecial(uint16_t p_special, uint16_t p_code);
    // The starting object a special level names, into [r_object]; its own
    // error when there is none.
    bool resolvespecial(TsExecContext &ctxt, const Reference &p_ref, TsObjectPtr &r_object);
    // Resolves the object level [p_ref] from [x_object], the object reached
    // so far (null before the first level), into [x_object]; [p_finer] is
    // the type of the level after it (0 for the last).
    bool resolvelevel(TsExecContext &ctxt, const Reference &p_ref, uint16_t p_finer, TsObjectPtr &x_object);
    // Whether an object level of type [p_type] (a stack, a card) was given.
    bool haslevel(uint16_t p_type) const;
    // The value the chunk's levels apply to: the variable, the source, or
    // (with object levels) the object's text.
    bool evalbase(TsExecContext &ctxt, TsValueRef &r_value);
    // The object the object levels name and its text: a field's text of
    // the card part, a button's text; error 77 for an object without text.
    bool objecttext(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part, TsStringRef &r_text);
    // The field or button the chunk names, without its text.
    bool textobject(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part);
    // The text of [p_object] seen through [p_part].
    bool textof(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, TsStringRef &r_text);
    // A character chunk of a field whose text is native, found from the
    // paragraphs' lengths: [r_done] tells whether it was; false after an
    // error.
    // The same for a line chunk by number of a field whose lines are its
    // paragraphs.
    bool fieldlinerange(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool &r_done, uindex_t &r_start,
                        uindex_t &r_finish);
    bool fieldcharrange(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool &r_done, uindex_t &r_start,
                        uindex_t &r_finish);
    // The same for a word, item or character chunk of one line by number:
    // the chunk is marked in that line's paragraph alone. A put
    // ([p_force]) that would pad the line is left to the joined text.
    bool fieldinlinerange(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool p_force, bool &r_done,
                          uindex_t &r_start, uindex_t &r_finish);
    // Whether the chunk names the text of a field or button.
    bool nameskeptext() const;
    // The finest object level is an image, audio clip or video clip, whose
    // stored data a chunk reads as a container.
    bool namesdatacontainer() const;
    // Whether the chunk's objects resolve to an object that is there; a
    // failed resolution leaves no error behind.
    bool namesobjectthere(TsExecContext &ctxt);
    // Whether a destination takes the text function [p_code] as the range
    // of a field it names, at this point of the parse.
    bool takestextfunction(uint16_t p_code, bool p_need) const;
    // The text function a destination names as its only level; 0 for none.
    uint16_t textfunction() const;
    // The field and the range of its text that textfunction() names; the
    // range 0 to 0 when the function marks nothing. False with error 77
    // when there is no such field.
    bool textfunctionrange(TsExecContext &ctxt, TsField *&r_field, int32_t &r_start, int32_t &r_end);
    // Puts [p_value] into the object's text, or into the marked range of
    // it; deletes the marked range (with its delimiter).
    bool setobjecttext(TsExecContext &ctxt, TsValueRef p_value, uint16_t p_preposition);
    bool delobjecttext(TsExecContext &ctxt);
    // A put into (or a delete of) the range a text function names.
    bool settextfunction(TsExecContext &ctxt, TsValueRef p_value, uint16_t p_preposition);
    // Marks the coarsest level of a whole text from the remembered place.
    // The row and target of a property of the text range the chunk names
    // ([p_set]: a row with a setter): the chunk's object must be a field or
    // a button; a line chunk takes a line row, else a character row, and
    // each falls back on the other kind as the lookup rules allow.
    bool chunkproptarget(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, bool p_set,
                         TsObjectChunkPtr &r_target, const TsPropertyInfo *&r_row);
    bool markwithhint(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_delimiter, int32_t p_from, int32_t p_to, TsMarkedText &x_mark,
                      TsTextChunkMarkFlags p_flags);
    // The text levels are applied to [p_text] into [r_mark]; with padding
    // (see mark) [r_mark] holds a padded text of its own; a failure leaves
    // none.
    bool marktext(TsExecContext &ctxt, TsStringRef p_text, TsMarkedText &r_mark, bool p_force = false, bool p_whole = false);

    bool m_destination;
    uint16_t m_text_mask = 0;            // bit n: level kChunkTermLine + n present
    Reference m_text[kTsChunkTextLevels]; // by level - kChunkTermLine
    uint16_t m_last_level = 0;           // the finest level parsed so far
    Reference *m_object_refs = nullptr;  // object levels, parsed and kept
    uindex_t m_object_count = 0;
    TsExpression *m_source = nullptr;    // the value the levels apply to
    TsVarref *m_destvar = nullptr;       // the variable of a destination
    TsObject *m_script_object = nullptr; // the object whose script holds the chunk ("me", "this me")
    bool m_marked = false;               // "marked": card numbers count marked cards only

    // Where the coarsest level's last chunk by number began, so that line i
    // of a text in a loop walks on from line i - 1 instead of from the start.
    // Kept for an immutable text only (retained here), with the delimiter
    // and comparison option it was found under.
    TsStringRef m_hint_text = nullptr;
    TsStringRef m_hint_delimiter = nullptr;
    uint32_t m_hint_option = 0;
    TsTextChunkHint m_hint = {0, 0};
};

#endif
