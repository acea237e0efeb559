// External libraries: native code modules, loaded at run time by absolute
// path, whose exported handlers become script commands and functions. The
// process-wide module list holds one counted record per loaded library; each
// stack with externals has a handler list that maps handler names to the
// modules that answer them. The two library interfaces are the exec floor's
// (exec/externals.h); this floor reaches them through Tsexternalfactories.

#ifndef TS_NETWORK_EXTERNAL_H
#define TS_NETWORK_EXTERNAL_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/handler.h"
#include "system/system.h"

#include <cstdint>
#include "network/hooks.h"

class TsObject;
class TsParameter;

// Reports one handler of a library: its kind (HT_MESSAGE for a command,
// HT_FUNCTION), its NUL-terminated name and the library's index of it.
// False stops the listing.
typedef bool (*TsExternalListHandlersCallback)(void *p_context, Handler_type p_type, const char *p_name,
                                                uint32_t p_index);

// The most handlers one library may report: handler entries keep the
// library's index in 16 bits.
constexpr uint32_t kTsExternalHandlerLimit = 65535;
// The longest handler name taken from a library, in bytes; a longer one (or
// one that is not terminated within it) is skipped.
constexpr uint32_t kTsExternalNameLimit = 1024;

// One loaded library (abstract): the record of the module list.
class TsExternal
{
public:
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    virtual ~TsExternal() = default;
    // The library's name, NUL-terminated, owned by the library.
    virtual const char *GetName() const = 0;
    // The kind of handler [p_index]: HT_MESSAGE or HT_FUNCTION.
    virtual Handler_type GetHandlerType(uint32_t p_index) const = 0;
    // Reports every handler in the library's order; false as soon as
    // [p_callback] answers false.
    virtual bool ListHandlers(TsExternalListHandlersCallback p_callback, void *p_context) = 0;
    // Calls handler [p_index] for [p_object] with the message's arguments.
    virtual Exec_stat Handle(TsObject *p_object, Handler_type p_type, uint32_t p_index, TsParameter *p_params) = 0;
    // Binds the library's entry points, once, right after the record is made.
    virtual bool Prepare() = 0;
    // Runs as the reference count goes from 0 to 1.
    virtual bool Initialize() = 0;
    // Runs as the reference count drops to 0.
    virtual void Finalize() = 0;

    // Finds or loads the library at the absolute path [p_path] and adds one
    // reference; null when it cannot be loaded, exports neither interface's
    // entry point, or fails to prepare or initialise. Callers check secure
    // mode first.
    static TsExternal *Load(TsStringRef p_path);
    // Drops one reference; the last finalises the library, whose record stays
    // in the module list.
    void Release();
    // At shut-down: deletes every record, calls no Finalize and unloads no
    // code module.
    static void Cleanup();

    // The address of [p_symbol] in the library, or null.
    void *ResolveSymbol(const char *p_symbol) const;
    uint32_t GetReferences() const { return m_references; }

protected:
    TsExternal() : m_next(nullptr), m_references(0), m_module(nullptr), m_unusable(false) {}

private:
    static TsExternal *s_externals; // the module list, newest first; owns its records until Cleanup

    TsExternal *m_next;
    uint32_t m_references;     // handler lists holding the module; 0 when not initialised
    TsSysModuleHandle m_module; // never unloaded
    bool m_unusable;            // Prepare failed: never used for handlers
};


// The handler list of one stack: the modules it holds a reference on, in
// load order, and the handler entries, unique by caseless name.
class TsExternalHandlerList
{
public:
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsExternalHandlerList();
    // Drops the reference on each module, in module order, then frees the
    // entries.
    ~TsExternalHandlerList();
    TsExternalHandlerList(const TsExternalHandlerList &) = delete;
    TsExternalHandlerList &operator=(const TsExternalHandlerList &) = delete;

    // Loads the library at [p_path] and adds the handlers whose names no
    // entry has yet. False when the library does not load or memory runs
    // out; nothing of it is added then.
    bool Load(TsStringRef p_path);
    // True when the list has no entries (it may still hold modules).
    bool IsEmpty() const { return m_entry_count == 0; }
    // Calls the handler named [p_name] (any case) for [p_object];
    // ES_NOT_HANDLED when there is none or it is of the other kind.
    Exec_stat Handle(TsObject *p_object, Handler_type p_type, TsNameRef p_name, TsParameter *p_params);
    // The names of the entries of kind [p_type], one a line, in entry order.
    // False only when memory runs out.
    bool ListHandlers(Handler_type p_type, TsStringRef &r_list);
    // The names of the modules, one a line, in module order.
    bool ListExternals(TsStringRef &r_list);

private:
    struct Entry
    {
        TsNameRef name;          // owned
        uint16_t module_index;   // into m_modules
        uint16_t handler_index;  // the library's index of the handler
    };

    static bool AddHandler(void *p_context, Handler_type p_type, const char *p_name, uint32_t p_index);
    // The position of [p_key] in the entries: found, or where to insert it.
    bool Search(TsNameRef p_key, uint32_t &r_index) const;

    TsExternal **m_modules; // one reference held on each
    uint32_t m_module_count;
    Entry *m_entries;       // ordered by caseless search key
    uint32_t m_entry_count;
    uint32_t m_entry_capacity; // entries the array has room for
};

#endif
