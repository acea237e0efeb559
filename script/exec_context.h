// The execution context: the state record of one running piece of script.
// It carries the status of the last step, the running object and handler,
// the script position for error entries and the handler-local settings
// (number format, century cutoff, comparison flags, chunk delimiters), and
// offers error raising and the conversions of foundation values.

#ifndef TS_SCRIPT_EXEC_CONTEXT_H
#define TS_SCRIPT_EXEC_CONTEXT_H

#include "foundation/foundation.h"
#include "script/errors.h"
#include "script/exec_value.h"
#include "script/geometry_types.h"
#include "script/machine_stack.h"

class TsObject;
class TsHandler;
class TsHandlerlist;
class TsParentScriptUse;
class TsExpression;
class TsParameter;
class TsVarref;

// The outcome of executing a step.
enum Exec_stat : int32_t
{
    ES_ERROR = 0,
    ES_NORMAL = 1,
    ES_NEXT_REPEAT = 2,
    ES_EXIT_REPEAT = 3,
    ES_EXIT_HANDLER = 4,
    ES_EXIT_SWITCH = 5,
    ES_EXIT_ALL = 6,
    ES_RETURN_HANDLER = 7,
    ES_PASS = 8,
    ES_PASS_ALL = 9,
    ES_NOT_HANDLED = 10,
    ES_NOT_FOUND = 11,
};

// A plain record with value semantics: every place that starts running
// script makes a fresh one with the default settings, so the local settings
// a handler changes end with its run. Copies retain the delimiters. Main
// thread only.
class TsExecContext
{
public:
    // A context with no object, handler list or handler.
    TsExecContext();
    // A context for running script of [p_object] (any of them may be null);
    // [p_parent_use] only while a behaviour's handler runs for the object.
    explicit TsExecContext(TsObject *p_object, TsHandlerlist *p_handler_list = nullptr, TsHandler *p_handler = nullptr,
                           TsParentScriptUse *p_parent_use = nullptr);
    TsExecContext(const TsExecContext &p_other);
    TsExecContext &operator=(const TsExecContext &p_other);
    // Inline: a context is made and dropped for every handler run, and
    // owns no delimiter unless a script set one.
    ~TsExecContext()
    {
        if (m_owned_delimiters != 0)
            ReleaseDelimiters();
    }

    // [SECTION] Status, position and running script

    Exec_stat GetExecStat() const { return m_stat; }
    void SetExecStat(Exec_stat p_stat) { m_stat = p_stat; }
    // In error when the status is 0 (error), 10 (not handled) or 11 (not
    // found); every other status counts as success.
    // (One test of a bit of a mask: every statement and operand asks.)
    bool HasError() const
    {
        constexpr uint32_t kErrorStatuses = (1u << ES_ERROR) | (1u << ES_NOT_HANDLED) | (1u << ES_NOT_FOUND);
        return ((kErrorStatuses >> (uint32_t(m_stat) & 31)) & 1) != 0;
    }
    // Makes the context normal again after a failure its caller has dealt with.
    void IgnoreLastError() { m_stat = ES_NORMAL; }

    TsObject *GetObject() const { return m_object; }
    void SetObject(TsObject *p_object) { m_object = p_object; }
    TsParentScriptUse *GetParentScript() const { return m_parent_use; }
    void SetParentScript(TsParentScriptUse *p_use) { m_parent_use = p_use; }
    TsHandlerlist *GetHandlerList() const { return m_handler_list; }
    void SetHandlerList(TsHandlerlist *p_list) { m_handler_list = p_list; }
    TsHandler *GetHandler() const { return m_handler; }
    void SetHandler(TsHandler *p_handler) { m_handler = p_handler; }

    uint16_t GetLine() const { return m_line; }
    uint16_t GetColumn() const { return m_column; }
    // Set from each statement before it runs, so that its errors carry its
    // position.
    void SetLineAndColumn(uint16_t p_line, uint16_t p_column)
    {
        m_line = p_line;
        m_column = p_column;
    }

    // [SECTION] Local settings

    uint16_t GetNumberFormatWidth() const { return m_number_format_width; }
    uint16_t GetNumberFormatTrailing() const { return m_number_format_trailing; }
    uint16_t GetNumberFormatForce() const { return m_number_format_force; }
    void SetNumberFormat(uint16_t p_width, uint16_t p_trailing, uint16_t p_force)
    {
        m_number_format_width = p_width;
        m_number_format_trailing = p_trailing;
        m_number_format_force = p_force;
        m_number_keys_plain = NumberFormatKeysPlain(p_width, p_trailing, p_force);
    }

    uint16_t GetCutOff() const { return m_century_cutoff; }
    void SetCutOff(uint16_t p_cutoff) { m_century_cutoff = p_cutoff; }

    bool GetConvertOctals() const { return m_convert_octals; }
    void SetConvertOctals(bool p_value) { m_convert_octals = p_value; }
    bool GetCaseSensitive() const { return m_case_sensitive; }
    void SetCaseSensitive(bool p_value) { m_case_sensitive = p_value; }
    bool GetFormSensitive() const { return m_form_sensitive; }
    void SetFormSensitive(bool p_value) { m_form_sensitive = p_value; }
    bool GetWholeMatches() const { return m_whole_matches; }
    void SetWholeMatches(bool p_value) { m_whole_matches = p_value; }
    bool GetUseSystemDate() const { return m_use_system_date; }
    void SetUseSystemDate(bool p_value) { m_use_system_date = p_value; }
    bool GetUseUnicode() const { return m_use_unicode; }
    void SetUseUnicode(bool p_value) { m_use_unicode = p_value; }
    // Set while an operand is evaluated for a numeric use.
    bool GetNumberExpected() const { return m_number_expected; }
    void SetNumberExpected(bool p_value) { m_number_expected = p_value; }

    // The compare option of text operations, from the two comparison flags:
    // case and form sensitive 0 exact, case only 1 normalised, neither 2
    // caseless, form only 3 folded.
    TsStringOptions GetStringComparisonType() const;

    // The chunk delimiters, borrowed. The setters retain the new string and
    // release the old one.
    TsStringRef GetItemDelimiter() const { return m_item_delimiter; }
    TsStringRef GetColumnDelimiter() const { return m_column_delimiter; }
    TsStringRef GetLineDelimiter() const { return m_line_delimiter; }
    TsStringRef GetRowDelimiter() const { return m_row_delimiter; }
    void SetItemDelimiter(TsStringRef p_delimiter);
    void SetColumnDelimiter(TsStringRef p_delimiter);
    void SetLineDelimiter(TsStringRef p_delimiter);
    void SetRowDelimiter(TsStringRef p_delimiter);

    // [SECTION] Errors

    // Appends [p_code] to Tseerror at the context's line and column with the
    // text of [p_hint] (null: no hint), then sets the status to error.
    void LegacyThrow(Exec_errors p_code, TsValueRef p_hint = nullptr);
    // The same with an unsigned number as the hint.
    void LegacyThrow(Exec_errors p_code, uint32_t p_hint);
    // Hands a script's own error text to Tseerror as a thrown error and sets
    // the status to error.
    void UserThrow(TsStringRef p_text);
    // True while the machine stack has room for evaluating or running one
    // more level of script; otherwise throws the recursion error (kTsExecErrorRecursion) and
    // answers false. Every recursive evaluation and statement run asks first.
    bool HasStackRoom()
    {
        if (TsScriptStackHasRoom())
            return true;
        LegacyThrow(kTsExecErrorRecursion);
        return false;
    }
    // Marks a path that has no behaviour: reports the misuse on the standard
    // error stream and sets the status to error.
    void Unimplemented();

    // [SECTION] it, the result and variables

    // The running handler's reference to its "it"; null when no handler
    // runs.
    TsVarref *GetIt() const;
    // Stores a copy of [p_value] into "it" of the running handler; the status
    // becomes error when no handler runs or the store fails.
    void SetItToValue(TsValueRef p_value);
    void SetItToEmpty();
    // Clears the result variable: it then holds nothing, which reads as
    // empty.
    void SetTheResultToEmpty();
    // Stores a copy of [p_value] into the result variable. Each of these sets
    // the status to error when the store fails.
    void SetTheResultToValue(TsValueRef p_value);
    // Store a string of the native characters of the NUL-terminated
    // [p_text]; the first is for texts that live as long as the engine.
    void SetTheResultToStaticCString(const char *p_text);
    void SetTheResultToCString(const char *p_text);
    // Stores [p_number] unboxed, so that reading it formats it under the
    // reader's number format.
    void SetTheResultToNumber(double p_number);
    // A new reference to the variable [p_name] as the running handler finds
    // (or makes) it, else as the handler list finds a script-local or
    // global. False, with the status left alone, when neither runs or the
    // name is not found.
    bool FindVar(TsNameRef p_name, TsVarref *&r_variable);

    // [SECTION] Secure mode
    // Each asks the secure-mode check of its category at line 0, column 0;
    // when the access is barred the check has appended its error (kTsExecErrorSecureDisk disk,
    // kTsExecErrorSecureNetwork network, kTsExecErrorSecureProcess process, kTsExecErrorSecurePrinter printing, kTsExecErrorSecurePrivacy privacy) and the status
    // becomes error.

    [[nodiscard]] bool EnsureDiskAccessIsAllowed();
    [[nodiscard]] bool EnsureNetworkAccessIsAllowed();
    [[nodiscard]] bool EnsureProcessIsAllowed();
    [[nodiscard]] bool EnsurePrintingIsAllowed();
    [[nodiscard]] bool EnsurePrivacyIsAllowed();

    // [SECTION] Conversions of foundation values
    // Each answers false on failure, leaves the status alone and adds no error
    // entry; the output is a new reference.

    [[nodiscard]] bool ConvertToString(TsValueRef p_value, TsStringRef &r_string);
    bool ForceToString(TsValueRef p_value, TsStringRef &r_string);
    [[nodiscard]] bool ConvertToBoolean(TsValueRef p_value, TsBooleanRef &r_boolean);
    [[nodiscard]] bool ConvertToNumber(TsValueRef p_value, TsNumberRef &r_number);
    [[nodiscard]] bool ConvertToReal(TsValueRef p_value, double &r_real);
    // Reals rounded half away from zero.
    [[nodiscard]] bool ConvertToInteger(TsValueRef p_value, int32_t &r_integer);
    // Negative numbers give 0, reals are rounded.
    [[nodiscard]] bool ConvertToUnsignedInteger(TsValueRef p_value, uint32_t &r_integer);
    // Data is itself; anything else becomes the native bytes of its text.
    [[nodiscard]] bool ConvertToData(TsValueRef p_value, TsDataRef &r_data);
    [[nodiscard]] bool ConvertToName(TsValueRef p_value, TsNameRef &r_name);
    // The name a number value of [p_real] converts to, without boxing it
    // when the name exists.
    [[nodiscard]] bool ConvertRealToName(double p_real, TsNameRef &r_name);
    // The array key a subscript value gives (one reference of a name among
    // them): a number whose text is its plain digits is its own key, any
    // other value the name of its text.
    [[nodiscard]] bool ConvertToArrayKey(TsValueRef p_value, TsArrayKey &r_key);
    // A whole number within 1e15 under a number format that pads no whole
    // number (no width beyond one digit and the point with the kept
    // places, none forced), the commonest subscript, keys as itself here;
    // the rest takes the general test.
    [[nodiscard]] bool ConvertRealToArrayKey(double p_real, TsArrayKey &r_key)
    {
        return ConvertRealToPlainArrayKey(p_real, r_key) || ConvertRealToArrayKeyGeneral(p_real, r_key);
    }
    // That key when the number keys as itself; false, with nothing made,
    // when the general test must decide.
    [[nodiscard]] bool ConvertRealToPlainArrayKey(double p_real, TsArrayKey &r_key) const
    {
        if (m_number_keys_plain && p_real > -1e15 && p_real < 1e15 && p_real == double(int64_t(p_real)))
        {
            r_key = TsArrayKey{uintptr_t(uint64_t(int64_t(p_real)) << 1) | 1};
            return true;
        }
        return false;
    }
    // Whether a number format pads no whole number: no width beyond one
    // digit and the point with the kept places, none forced.
    static bool NumberFormatKeysPlain(uint16_t p_width, uint16_t p_trailing, uint16_t p_force)
    {
        uint16_t t_width_limit = p_trailing != 0 ? uint16_t(p_trailing + 2) : uint16_t(1);
        return p_force == 0 && p_trailing <= 60 && p_width <= t_width_limit;
    }
    [[nodiscard]] bool ConvertRealToArrayKeyGeneral(double p_real, TsArrayKey &r_key);
    // An array is itself and an empty value the empty array; any other value
    // fails when [p_strict], else gives the empty array when it has a text.
    [[nodiscard]] bool ConvertToArray(TsValueRef p_value, TsArrayRef &r_array, bool p_strict = false);
    // "left,top,right,bottom"; a size that is not positive becomes 1.
    [[nodiscard]] bool ConvertToLegacyRectangle(TsValueRef p_value, TsRectangle &r_rectangle);
    // The arithmetic commands' destination: a double, or an array the value
    // already is (an empty value becomes the empty array). False, with the
    // value unchanged, when it is neither.
    [[nodiscard]] bool ConvertToNumberOrArray(TsExecValue &x_value);

    // These always answer true; [r_converted] tells whether the value
    // converted.
    bool TryToConvertToReal(TsValueRef p_value, bool &r_converted, double &r_real);
    bool TryToConvertToUnsignedInteger(TsValueRef p_value, bool &r_converted, uint32_t &r_integer);
    bool TryToConvertToLegacyColor(TsValueRef p_value, bool &r_converted, TsColor &r_color);
    bool TryToConvertToLegacyPoint(TsValueRef p_value, bool &r_converted, TsPoint &r_point);
    // As ConvertToLegacyRectangle, but the sizes are right - left and
    // bottom - top cut to 16 bits.
    bool TryToConvertToLegacyRectangle(TsValueRef p_value, bool &r_converted, TsRectangle &r_rectangle);

    // The element of [p_array] under [p_key] (matched exactly when
    // [p_case_sensitive], else caselessly), converted; false when missing.
    bool CopyElementAsBoolean(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, TsBooleanRef &r_boolean);
    bool CopyElementAsString(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, TsStringRef &r_string);
    bool CopyElementAsInteger(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, int32_t &r_integer);
    bool CopyElementAsUnsignedInteger(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, uint32_t &r_integer);

    // [p_real] under the context's number format.
    [[nodiscard]] bool FormatReal(double p_real, TsStringRef &r_string);
    [[nodiscard]] bool FormatUnsignedInteger(uint32_t p_integer, TsStringRef &r_string);
    // "r,g,b" of the high bytes of the channels.
    [[nodiscard]] bool FormatLegacyColor(const TsColor &p_color, TsStringRef &r_string);


    // [SECTION] Evaluating expressions
    // Each evaluates [p_expression] into the form asked for. On failure it
    // appends [p_error] (the caller's code) at the context's line and column,
    // sets the status to error and answers false. Outputs are new references.

    [[nodiscard]] bool EvalExprAsValueRef(TsExpression *p_expression, Exec_errors p_error, TsValueRef &r_value);
    [[nodiscard]] bool EvalExprAsBooleanRef(TsExpression *p_expression, Exec_errors p_error, TsBooleanRef &r_value);
    [[nodiscard]] bool EvalExprAsStringRef(TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value);
    [[nodiscard]] bool EvalExprAsNameRef(TsExpression *p_expression, Exec_errors p_error, TsNameRef &r_value);
    [[nodiscard]] bool EvalExprAsDataRef(TsExpression *p_expression, Exec_errors p_error, TsDataRef &r_value);
    [[nodiscard]] bool EvalExprAsArrayRef(TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value);
    [[nodiscard]] bool EvalExprAsBool(TsExpression *p_expression, Exec_errors p_error, bool &r_value);
    [[nodiscard]] bool EvalExprAsPoint(TsExpression *p_expression, Exec_errors p_error, TsPoint &r_value);
    [[nodiscard]] bool EvalExprAsRectangle(TsExpression *p_expression, Exec_errors p_error, TsRectangle &r_value);
    [[nodiscard]] bool EvalExprAsMutableStringRef(TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value);
    // With the number-expected flag set while the node evaluates.
    [[nodiscard]] bool EvalExprAsUInt(TsExpression *p_expression, Exec_errors p_error, uint32_t &r_value);
    [[nodiscard]] bool EvalExprAsInt(TsExpression *p_expression, Exec_errors p_error, int32_t &r_value);
    [[nodiscard]] bool EvalExprAsDouble(TsExpression *p_expression, Exec_errors p_error, double &r_value);
    // The node's own result, unconverted.
    [[nodiscard]] bool EvaluateExpression(TsExpression *p_expression, Exec_errors p_error, TsExecValue &r_value);
    // True only for the text "true" (caselessly); any other text is false.
    [[nodiscard]] bool EvalExprAsNonStrictBool(TsExpression *p_expression, Exec_errors p_error, bool &r_value);

    // With no expression the output is the default (a new reference for the
    // reference forms).
    [[nodiscard]] bool EvalOptionalExprAsValueRef(TsExpression *p_expression, TsValueRef p_default, Exec_errors p_error, TsValueRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsStringRef(TsExpression *p_expression, TsStringRef p_default, Exec_errors p_error, TsStringRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNameRef(TsExpression *p_expression, TsNameRef p_default, Exec_errors p_error, TsNameRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsArrayRef(TsExpression *p_expression, TsArrayRef p_default, Exec_errors p_error, TsArrayRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsUInt(TsExpression *p_expression, uint32_t p_default, Exec_errors p_error, uint32_t &r_value);
    [[nodiscard]] bool EvalOptionalExprAsInt(TsExpression *p_expression, int32_t p_default, Exec_errors p_error, int32_t &r_value);
    [[nodiscard]] bool EvalOptionalExprAsDouble(TsExpression *p_expression, double p_default, Exec_errors p_error, double &r_value);
    // [x_value] points at the caller's storage, which receives the result;
    // with no expression it becomes [p_default] (possibly null).
    [[nodiscard]] bool EvalOptionalExprAsPoint(TsExpression *p_expression, TsPoint *p_default, Exec_errors p_error, TsPoint *&x_value);
    [[nodiscard]] bool EvalOptionalExprAsRectangle(TsExpression *p_expression, TsRectangle *p_default, Exec_errors p_error, TsRectangle *&x_value);
    // With no expression the output is null.
    [[nodiscard]] bool EvalOptionalExprAsNullableStringRef(TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNullableNameRef(TsExpression *p_expression, Exec_errors p_error, TsNameRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNullableArrayRef(TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value);

    // A failure gives the empty array with the status back to normal and no
    // error entry; always true.
    [[nodiscard]] bool TryToEvalExprAsArrayRef(TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value);
    // A failure records [p_error] but sets the status back to normal and the
    // output to null; always true.
    [[nodiscard]] bool TryToEvalOptionalExprAsColor(TsExpression *p_expression, TsColor *p_default, Exec_errors p_error, TsColor *&x_value);

    // The forms of the control structures: a failure is first offered to the
    // script debugger (told [p_line] and [p_column]), which may ask for the
    // step to be repeated; a failure that stands is recorded as above.
    [[nodiscard]] bool TryToEvaluateExpression(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error, TsValueRef &r_value);
    [[nodiscard]] bool TryToEvaluateExpressionAsDouble(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error, double &r_value);
    [[nodiscard]] bool TryToEvaluateExpressionAsNonStrictBool(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error, bool &r_value);
    // The rest of TryToEvaluateExpressionAsNonStrictBool for a caller that
    // made the first evaluation itself (after the stack check) and found
    // [x_value] (taken over) no unboxed true or false, or the context in
    // error: the same conversion, debugger offer and error.
    bool FinishEvaluatingAsNonStrictBool(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error,
                                         TsExecValue &x_value, bool &r_value);
    [[nodiscard]] bool TryToEvaluateParameter(TsParameter *p_parameter, uint16_t p_line, uint16_t p_column, Exec_errors p_error, TsExecValue &r_value);
    // Stores a copy of [p_value] (an unboxed number, as its callers pass)
    // into the variable [p_variable] names.
    bool TryToSetVariable(TsVarref *p_variable, uint16_t p_line, uint16_t p_column, Exec_errors p_error, const TsExecValue &p_value);

private:
    void Clear();
    // Bits of m_owned_delimiters: the delimiters the context holds a
    // reference to; the others are the library's default constants, borrowed.
    enum : uint8_t
    {
        kTsExecContextOwnsItem = 0x01,
        kTsExecContextOwnsColumn = 0x02,
        kTsExecContextOwnsLine = 0x04,
        kTsExecContextOwnsRow = 0x08,
    };
    void RetainDelimiters();
    void ReleaseDelimiters();
    void ReplaceDelimiter(TsStringRef &x_slot, uint8_t p_bit, TsStringRef p_delimiter);
    [[nodiscard]] bool ConvertStringToNumber(TsStringRef p_string, TsNumberRef &r_number);
    TsNameRef FindNumberName(bool p_is_integer, int64_t p_integer, double p_real, bool &r_plain, int64_t &r_integer);
    bool IsPlainWholeReal(double p_real, int64_t &r_integer);

    Exec_stat m_stat;
    TsObject *m_object;                 // borrowed
    TsParentScriptUse *m_parent_use;    // borrowed; set for behaviour handlers
    TsHandlerlist *m_handler_list;      // borrowed
    TsHandler *m_handler;               // borrowed; null when no handler runs
    uint16_t m_number_format_width;
    uint16_t m_number_format_trailing;
    uint16_t m_number_format_force;
    uint16_t m_century_cutoff;          // for two-digit years of the date parser
    uint16_t m_line;
    uint16_t m_column;
    bool m_convert_octals;
    bool m_case_sensitive;
    bool m_form_sensitive;
    bool m_whole_matches;
    bool m_use_system_date;
    bool m_use_unicode;
    bool m_number_expected;
    bool m_number_keys_plain;           // NumberFormatKeysPlain of the number format
    TsStringRef m_item_delimiter;       // owned or borrowed, see m_owned_delimiters
    TsStringRef m_column_delimiter;
    TsStringRef m_line_delimiter;
    TsStringRef m_row_delimiter;
    uint8_t m_owned_delimiters;         // kTsExecContextOwns... bits; the rest are borrowed constants
};

// Default local settings of every fresh context. Inline: a context is made
// for every handler run.
constexpr uint16_t kTsExecContextDefaultCutOff = 35;

inline void TsExecContext::Clear()
{
    m_stat = ES_NORMAL;
    m_object = nullptr;
    m_parent_use = nullptr;
    m_handler_list = nullptr;
    m_handler = nullptr;
    m_number_format_width = kTsNumberFormatDefaultWidth;
    m_number_format_trailing = kTsNumberFormatDefaultTrailing;
    m_number_format_force = kTsNumberFormatDefaultForce;
    m_number_keys_plain = NumberFormatKeysPlain(kTsNumberFormatDefaultWidth, kTsNumberFormatDefaultTrailing,
                                                kTsNumberFormatDefaultForce);
    m_century_cutoff = kTsExecContextDefaultCutOff;
    m_line = 0;
    m_column = 0;
    m_convert_octals = false;
    m_case_sensitive = false;
    m_form_sensitive = false;
    m_whole_matches = false;
    m_use_system_date = false;
    m_use_unicode = false;
    m_number_expected = false;
    // The default delimiters are the library's constants, which live as
    // long as it does: a fresh context, one made for every handler run,
    // borrows them.
    m_item_delimiter = kTsCommaString;
    m_column_delimiter = kTsTabString;
    m_line_delimiter = kTsLineEndString;
    m_row_delimiter = kTsLineEndString;
    m_owned_delimiters = 0;
}

inline TsExecContext::TsExecContext()
{
    Clear();
}

inline TsExecContext::TsExecContext(TsObject *p_object, TsHandlerlist *p_handler_list, TsHandler *p_handler,
                                    TsParentScriptUse *p_parent_use)
{
    Clear();
    m_object = p_object;
    m_handler_list = p_handler_list;
    m_handler = p_handler;
    m_parent_use = p_parent_use;
}

#endif
