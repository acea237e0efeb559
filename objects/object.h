// TsObject, the root of every script object: its identity (id, name, type,
// long id), its owner link, its script and the handler list parsed from it
// on demand, and message delivery along the owner chain; with its custom
// property sets (TsObjectPropertySet). Stacks, cards, groups and controls
// derive from it and override handle, gettype and gettypestring.

#ifndef TS_OBJECTS_OBJECT_H
#define TS_OBJECTS_OBJECT_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/handler.h"

class TsHandlerlist;
class TsParameter;

// The property codes of the name and id forms that names answers.
constexpr uint32_t kTsPropertyName = 215;
constexpr uint32_t kTsPropertyShortName = 216;
constexpr uint32_t kTsPropertyAbbrevName = 217;
constexpr uint32_t kTsPropertyLongName = 218;
constexpr uint32_t kTsPropertyId = 219;
constexpr uint32_t kTsPropertyShortId = 220;
constexpr uint32_t kTsPropertyAbbrevId = 221;
constexpr uint32_t kTsPropertyLongId = 222;

// Object type codes answered by gettype: every control is 47 or above and
// every container below 47.
constexpr uint32_t kTsObjectTypeNone = 0;
constexpr uint32_t kTsObjectTypeStack = 41;
constexpr uint32_t kTsObjectTypeGroup = 47;

// Bits of the state word (run time only, never saved).
constexpr uint32_t kTsObjectStateNoMessages = 0x1;  // messages are refused
constexpr uint32_t kTsObjectStateSelected = 0x8;
constexpr uint32_t kTsObjectStateBehavior = 0x200000; // a button serving as a behaviour

// Bits of the handler bits: the often-sent messages the script handles, and
// a script that failed to parse (kept until the script is set again).
constexpr uint8_t kTsHandlerBitIdle = 0x01;
constexpr uint8_t kTsHandlerBitMouseWithin = 0x02;
constexpr uint8_t kTsHandlerBitMouseStillDown = 0x04;
constexpr uint8_t kTsHandlerBitParseFailed = 0x08;
constexpr uint8_t kTsHandlerBitOpenControl = 0x10;
constexpr uint8_t kTsHandlerBitPreOpenControl = 0x20;
constexpr uint8_t kTsHandlerBitResizeControl = 0x40;
constexpr uint8_t kTsHandlerBitCloseControl = 0x80;

// One custom property set: a name (the empty name for the default set) and
// one mutable array of keys and values. The sets of an object form a singly
// linked list owned by the object; the first set is the current one.
class TsObjectPropertySet
{
public:
    ~TsObjectPropertySet();
    TsObjectPropertySet(const TsObjectPropertySet &) = delete;
    TsObjectPropertySet &operator=(const TsObjectPropertySet &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // A new set holding a new reference to [p_name] and an empty array.
    static bool createwithname(TsNameRef p_name, TsObjectPropertySet *&r_set);

    // The value under [p_key] (a new reference), keys compared exactly when
    // the context's caseSensitive setting is true; false when absent.
    bool fetchelement(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value);
    // Stores [p_value] (retained) under [p_key], compared as above.
    bool storeelement(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value);

    TsNameRef getname() const { return m_name; }
    TsObjectPropertySet *getnext() const { return m_next; }
    void setnext(TsObjectPropertySet *p_next) { m_next = p_next; }

private:
    TsObjectPropertySet() : m_next(nullptr), m_name(nullptr), m_values(nullptr) {}

    TsObjectPropertySet *m_next; // the following set; not owned by this set
    TsNameRef m_name;            // owned
    TsArrayRef m_values;         // owned, mutable
};

class TsObject
{
public:
    TsObject();
    virtual ~TsObject();
    TsObject(const TsObject &) = delete;
    TsObject &operator=(const TsObject &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // [SECTION] Identity

    uint32_t getid() const { return m_id; }
    void setid(uint32_t p_id) { m_id = p_id; }
    // The owner on the message path: not owned.
    TsObject *getparent() const { return m_parent; }
    void setparent(TsObject *p_parent) { m_parent = p_parent; }
    TsNameRef getname() const { return m_name; }
    // Replaces the name (new reference).
    void setname(TsNameRef p_name);
    // Caseless comparison of the name with [p_name].
    bool hasname(TsNameRef p_name) const;

    // The object type code; 0 for the base class.
    virtual uint32_t gettype() const { return kTsObjectTypeNone; }
    // The type word of the name forms ("control" for the base class).
    virtual const char *gettypestring() const;
    // The stack the object belongs to: the owner's; none above the top.
    virtual TsObject *getstack();
    // The name and id forms (property codes 215-222) as a new string; false
    // for any other code or when the owner's long form fails.
    bool names(uint32_t p_which, TsValueRef &r_value);

    uint32_t getstate(uint32_t p_mask) const { return m_state & p_mask; }
    // Sets ([p_on]) or clears the bits [p_mask] of the state word.
    void setstate(bool p_on, uint32_t p_mask);
    uint32_t getflags() const { return m_flags; }

    // [SECTION] Script and handlers

    TsStringRef getscript() const { return m_script; }
    // Replaces the script (new reference) and forgets its parse: the next
    // need parses the new text, and a former failure no longer counts.
    void setscript(TsStringRef p_script);
    TsHandlerlist *gethandlers() const { return m_handlers; }
    uint8_t gethandlerbits() const { return m_handler_bits; }
    uint32_t getscriptdepth() const { return m_script_depth; }

    // Parses the script into the handler list; false when it does not
    // parse (or is known not to, unless [p_force]). With [p_report] a failure
    // is reported through "scriptParsingError" and Tsperror is emptied;
    // without it the errors stay in Tsperror.
    bool parsescript(bool p_report, bool p_force);
    // The handler of [p_type] named [p_name], private ones included; the
    // script is parsed first when needed (without reporting). Null for none.
    TsHandler *findhandler(Handler_type p_type, TsNameRef p_name);
    // Runs [p_handler] of this object's script with [p_params] in a fresh
    // context; a failure adds 353 with the object's long id.
    Exec_stat exechandler(TsHandler *p_handler, TsParameter *p_params);

    // [SECTION] Messages

    // Sends [p_name] to the object (Algorithms of message delivery): 1
    // handled, 8 passed, 10 not handled, 0 error. [p_send]: from the send
    // command or a pending message (no result clearing, no error report);
    // [p_force]: deliver even to a disabled object.
    Exec_stat message(TsNameRef p_name, TsParameter *p_params = nullptr, bool p_changedefault = true, bool p_send = false,
                      bool p_force = false);
    // message with one argument holding [p_value].
    Exec_stat message_with_valueref_args(TsNameRef p_name, TsValueRef p_value);
    // Offers a message, call or property request to the object's own
    // script, then, when [p_passing] is given and it was passed or not
    // handled, to the owner.
    virtual Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing);
    // The object's own handling: its script alone.
    Exec_stat handleself(Handler_type p_type, TsNameRef p_name, TsParameter *p_params);

    // Runs [p_text] as the body of a handler of the object; the statements'
    // result is left in the result variable. False when the text does not
    // parse or does not end normally (the execution errors are then cleared).
    bool domess(TsStringRef p_text);
    // Evaluates [p_text] as an expression in the object's context into
    // [r_value] (a new reference); on failure [r_value] is the text "Error
    // parsing expression\n" and [ctxt] is in error.
    void eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value);

    // [SECTION] Properties

    // The object's property tables have no rows yet: both add their error
    // (348 reading, 361 setting) to Tseerror at (0, 0) and answer false,
    // leaving the context's status alone.
    bool getprop(TsExecContext &ctxt, uint32_t p_part, uint32_t p_which, TsNameRef p_index, bool p_effective,
                 TsExecValue &r_value);
    bool setprop(TsExecContext &ctxt, uint32_t p_part, uint32_t p_which, TsNameRef p_index, bool p_effective,
                 TsExecValue p_value);

    // A custom property: offered first to getProp handlers on the message
    // path; when none handles it, the element of the set [p_set_name], or
    // empty. False when a handler fails.
    bool getcustomprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsExecValue &r_value);
    // Offered first to setProp handlers; when none handles it, stored in the
    // set [p_set_name] (created when missing). [p_value] is consumed.
    bool setcustomprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsExecValue p_value);
    // The getProp and setProp messages alone: 1 handled (the returned value
    // in [r_value]), 8 passed, 10 not handled or not sent, 0 error.
    Exec_stat sendgetprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef &r_value);
    Exec_stat sendsetprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef p_value);

    // The current set's name; the empty name without sets. Borrowed.
    TsNameRef getdefaultpropsetname() const;
    // The set named [p_name] (caselessly); with [p_default_for_empty] an
    // empty name means the current set. False when there is none.
    bool findpropset(TsNameRef p_name, bool p_default_for_empty, TsObjectPropertySet *&r_set);
    // As findpropset, creating the empty-named set first when the object has
    // none and a missing set just after the current one.
    bool ensurepropset(TsNameRef p_name, bool p_default_for_empty, TsObjectPropertySet *&r_set);
    void deletepropsets();

protected:
    uint32_t m_id;
    TsObject *m_parent;                // the owner; not owned
    TsNameRef m_name;                  // owned
    uint32_t m_flags;                  // persistent flag bits
    TsStringRef m_script;              // owned
    TsHandlerlist *m_handlers;         // owned; null until parsed
    TsObjectPropertySet *m_props;      // owned list; the first is the current set
    uint32_t m_state;                  // run-time state bits
    uint8_t m_handler_bits;
    // Handlers of this object now running. Wider than a byte: nested runs are
    // bounded only by the recursion checks of exechandler.
    uint32_t m_script_depth;

private:
    bool names_long(bool p_long_id, TsValueRef &r_value);
};

#endif
