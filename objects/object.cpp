// The object base: construction and destruction, identity and the text
// forms of names and ids, the script with its on-demand handler list, and
// running one handler of the object in a fresh execution context.

#include "objects/object.h"
#include "objects/selection.h"
#include "objects/undo_list.h"

#include "objects/stack.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"

#include <cstdio>
#include <initializer_list>

#include "objects/error_report.h"
#include "objects/names.h"
#include "script/control.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/inserted_scripts.h"
#include "script/parent_script.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handlerlist.h"
#include "script/machine_stack.h"
#include "script/parameter.h"

uint32_t Tsobjectrundepth = 0;

void *TsObject::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsObject::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsDLlist *Tstodelete = nullptr;
TsObject *Tsdefaultstackptr = nullptr;
TsObject *Tstargetptr = nullptr;
TsObjectStackGoneHook Tsstackgonehook = nullptr;
bool Tsfreescripts = true;
bool Tsmessagemessages = false;
bool Tsobjectpropertieschanged = false;

void *TsObjectHandle::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsObjectHandle::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsObjectHandle *TsObjectHandle::Retain()
{
    m_references++;
    return this;
}

void TsObjectHandle::Release()
{
    if (--m_references != 0)
        return;
    if (m_object != nullptr && m_object->m_weak_handle == this)
        m_object->m_weak_handle = nullptr;
    delete this;
}

bool TsObjectVisitor::OnObject(TsObject *)
{
    return true;
}
bool TsObjectVisitor::OnControl(TsObject *p_object) { return OnObject(p_object); }
bool TsObjectVisitor::OnStack(TsObject *p_object) { return OnObject(p_object); }
bool TsObjectVisitor::OnAudioClip(TsObject *p_object) { return OnObject(p_object); }
bool TsObjectVisitor::OnVideoClip(TsObject *p_object) { return OnObject(p_object); }
bool TsObjectVisitor::OnCard(TsObject *p_object) { return OnObject(p_object); }
bool TsObjectVisitor::OnGroup(TsObject *p_object) { return OnControl(p_object); }
bool TsObjectVisitor::OnField(TsObject *p_object) { return OnControl(p_object); }
bool TsObjectVisitor::OnButton(TsObject *p_object) { return OnControl(p_object); }
bool TsObjectVisitor::OnImage(TsObject *p_object) { return OnControl(p_object); }
bool TsObjectVisitor::OnScrollbar(TsObject *p_object) { return OnControl(p_object); }
bool TsObjectVisitor::OnPlayer(TsObject *p_object) { return OnControl(p_object); }
bool TsObjectVisitor::OnParagraph(void *) { return true; }
bool TsObjectVisitor::OnBlock(void *) { return true; }
bool TsObjectVisitor::OnStyledText(TsObject *p_object) { return OnObject(p_object); }

TsObject::TsObject()
    : m_parent(nullptr), m_name(TsValueRetain(kTsEmptyName)), m_script(TsValueRetain(kTsEmptyString)),
      m_handlers(nullptr), m_props(nullptr), m_tooltip(TsValueRetain(kTsEmptyString)), m_colors(nullptr),
      m_color_names(nullptr), m_patterns(nullptr), m_behavior(nullptr), m_weak_handle(nullptr),
      m_font_attrs(nullptr), m_id(0), m_flags(kTsObjectDefaultFlags), m_state(0), m_open_count(0),
      m_script_depth(0), m_rect{0, 0, 0, 0}, m_text_height(0), m_alt_id(0), m_aux_flags(0), m_color_bits(0),
      m_color_count(0), m_pattern_count(0), m_handler_bits(0), m_border_width(2), m_shadow_offset(4), m_ink(3),
      m_extra_flags(0), m_opacity(100), m_font_flags(0), m_call_state(kTsObjectCallScriptEmpty)
{
}

TsObject::TsObject(const TsObject &p_source)
    : TsDLlist(), m_parent(p_source.m_parent != nullptr ? p_source.m_parent : Tsdefaultstackptr),
      m_name(TsValueRetain(p_source.m_name)), m_script(TsValueRetain(p_source.m_script)), m_handlers(nullptr),
      m_props(nullptr), m_tooltip(TsValueRetain(p_source.m_tooltip)), m_colors(nullptr), m_color_names(nullptr),
      m_patterns(nullptr), m_behavior(nullptr), m_weak_handle(nullptr), m_font_attrs(nullptr), m_id(0),
      m_flags(p_source.m_flags), m_state(p_source.m_state & ~kTsObjectStateSelected), m_open_count(0),
      m_script_depth(0), m_rect(p_source.m_rect), m_text_height(p_source.m_text_height),
      m_alt_id(p_source.m_alt_id), m_aux_flags(0), m_color_bits(0), m_color_count(0), m_pattern_count(0),
      m_handler_bits(0), m_border_width(p_source.m_border_width), m_shadow_offset(p_source.m_shadow_offset),
      m_ink(p_source.m_ink), m_extra_flags(p_source.m_extra_flags), m_opacity(p_source.m_opacity),
      m_font_flags(p_source.m_font_flags),
      m_call_state(uint8_t(p_source.m_call_state & kTsObjectCallScriptEmpty))
{
    // The copy's colours, patterns and text attributes are its own; its
    // patterns are made again from their ids when it opens.
    m_font_flags = uint8_t(m_font_flags & ~kTsFontFlagOwnAttributes);
    if (p_source.m_font_attrs != nullptr &&
        !setfontattrs(p_source.m_font_flags & kTsFontFlagOwnAttributes, p_source.m_font_attrs->name,
                      p_source.m_font_attrs->size, p_source.m_font_attrs->style))
        m_font_flags = uint8_t(m_font_flags & ~kTsFontFlagOwnAttributes);
    if (setcolors(p_source.m_color_bits, p_source.m_color_count, p_source.m_colors, p_source.m_color_names))
    {
        uint32_t t_ids[16];
        for (uint16_t i = 0; i < p_source.m_pattern_count && i < 16; i++)
            t_ids[i] = p_source.m_patterns[i].id;
        setpatterns(uint16_t(p_source.m_color_bits & 0xFF00), p_source.m_pattern_count < 16 ? p_source.m_pattern_count : 16,
                    t_ids);
    }
    clonepropsets(p_source);
    if (p_source.m_behavior != nullptr)
        m_behavior = p_source.m_behavior->Clone(this);
    // The low byte of the auxiliary flags stays clear: a copy is in no id
    // cache and reports no property changes.
    m_aux_flags = uint16_t(p_source.m_aux_flags & 0xFF00);
}

TsObject::~TsObject()
{
    // A call site may remember this object: another made in its place must
    // not be taken for it.
    TsMessagePathChanged();
    // An owner deletes through destroy, which closes through the derived
    // close first; here only the base's own close is left to do.
    while (m_open_count != 0)
        TsObject::close();
    unmapfont();
    if (m_weak_handle != nullptr)
    {
        m_weak_handle->Clear();
        m_weak_handle = nullptr;
    }
    if (m_behavior != nullptr)
    {
        m_behavior->Release();
        m_behavior = nullptr;
    }
    // The button of a behaviour record goes: the record is unresolved.
    if (getstate(kTsObjectStateBehavior) != 0)
        TsParentScript::FlushObject(this);
    // Neither a breakpoint nor a watch may keep pointing here.
    // No id cache may keep pointing here, nor the selection or the undo list.
    uncache();
    Tsselected->forget(this);
    Tsundos->freeobject(this);
    TsB_clearbreaks(this);
    TsB_clearwatches(this);
    if (Tserrorptr == this)
        Tserrorptr = nullptr;
    if (Tserrorlockptr == this)
        Tserrorlockptr = nullptr;
    if (Tstargetptr == this)
        Tstargetptr = nullptr;
    if (Tstracedobject == this)
        Tstracedobject = nullptr;
    if (Tstracestackptr == this)
        Tstracestackptr = nullptr;
    if (Tsdefaultstackptr == this)
        Tsdefaultstackptr = nullptr;
    // A menu it popped up closes with it.
    if (getstate(kTsObjectStateMenuAttached) != 0)
        TsObject::closemenu(false, true);
    for (TsObject **t_global :
         {&Tsclickstackptr, &Tsmousestackptr, &Tsclickfield, &Tsactivefield, &Tsactiveimage, &Tsmenubar, &Tsdefaultmenubar,
          &Tsfocusedstackptr, &Tsdragtargetptr, &Tsmenuobjectptr})
        if (*t_global == this)
            *t_global = nullptr;
    if (Tsscripthooks.cancel_messages != nullptr)
        Tsscripthooks.cancel_messages(this, nullptr);
    // (Once they exist: the object leaves the selection, its sockets close
    // and the undo list drops its saved state.)
    TsU_markinsertedremoved(this);
    delete m_handlers;
    TsValueRelease(m_name);
    TsValueRelease(m_script);
    deletepropsets();
    TsValueRelease(m_tooltip);
    deletecolors();
    clearfontattrs();
    // The ring link goes with the list node's destructor.
}

void TsObject::deletecolors()
{
    // Most objects have neither: nothing to give back.
    if (m_colors == nullptr && m_color_names == nullptr && m_patterns == nullptr)
    {
        m_color_count = 0;
        m_pattern_count = 0;
        m_color_bits = 0;
        return;
    }
    freepatterns();
    for (uint16_t i = 0; i < m_color_count; i++)
        TsValueRelease(m_color_names[i]);
    TsMemoryDeallocate(m_colors);
    TsMemoryDeallocate(m_color_names);
    TsMemoryDeallocate(m_patterns);
    m_colors = nullptr;
    m_color_names = nullptr;
    m_patterns = nullptr;
    m_color_count = 0;
    m_pattern_count = 0;
    m_color_bits = 0;
}

bool TsObject::setcolors(uint16_t p_bits, uint16_t p_count, const TsColor *p_colors, const TsStringRef *p_names)
{
    TsColor *t_colors = nullptr;
    TsStringRef *t_names = nullptr;
    if (p_count != 0)
    {
        void *t_block = nullptr, *t_name_block = nullptr;
        if (!TsMemoryAllocate(sizeof(TsColor) * p_count, t_block))
            return false;
        if (!TsMemoryAllocate(sizeof(TsStringRef) * p_count, t_name_block))
        {
            TsMemoryDeallocate(t_block);
            return false;
        }
        t_colors = static_cast<TsColor *>(t_block);
        t_names = static_cast<TsStringRef *>(t_name_block);
        for (uint16_t i = 0; i < p_count; i++)
        {
            t_colors[i] = p_colors[i];
            t_names[i] = p_names != nullptr && p_names[i] != nullptr ? TsValueRetain(p_names[i]) : nullptr;
        }
    }
    if (m_colors != nullptr || m_color_names != nullptr)
    {
        for (uint16_t i = 0; i < m_color_count; i++)
            TsValueRelease(m_color_names[i]);
        TsMemoryDeallocate(m_colors);
        TsMemoryDeallocate(m_color_names);
    }
    m_colors = t_colors;
    m_color_names = t_names;
    m_color_count = p_count;
    m_color_bits = uint16_t((m_color_bits & 0xFF00) | (p_bits & 0x00FF));
    return true;
}

bool TsObject::setpatterns(uint16_t p_slots, uint16_t p_count, const uint32_t *p_ids)
{
    TsPatternEntry *t_patterns = nullptr;
    if (p_count != 0)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(sizeof(TsPatternEntry) * p_count, t_block))
            return false;
        t_patterns = static_cast<TsPatternEntry *>(t_block);
        for (uint16_t i = 0; i < p_count; i++)
            t_patterns[i] = TsPatternEntry{p_ids[i], nullptr};
    }
    freepatterns();
    if (m_patterns != nullptr)
        TsMemoryDeallocate(m_patterns);
    m_patterns = t_patterns;
    m_pattern_count = p_count;
    m_color_bits = uint16_t((m_color_bits & 0x00FF) | (p_slots & 0xFF00));
    if (m_open_count != 0)
        allocpatterns();
    return true;
}

void TsObject::settooltip(TsStringRef p_tip)
{
    TsStringRef t_old = m_tooltip;
    m_tooltip = TsValueRetain(p_tip);
    TsValueRelease(t_old);
}

// [SECTION] Lifecycle

void TsObject::destroy()
{
    while (m_open_count != 0)
        close();
    delete this;
}

void TsObject::open()
{
    // The first opening gives an object that has none an id from its stack
    // and makes the patterns of its pattern slots. (Its font is mapped when
    // first asked for.)
    if (m_open_count++ == 0)
    {
        if (m_id == 0 && m_parent != nullptr)
        {
            TsStack *t_stack = dynamic_cast<TsStack *>(getstack());
            if (t_stack != nullptr)
                m_id = t_stack->newid();
        }
        allocpatterns();
    }
    TsMessagePathChanged();
}

void TsObject::close()
{
    if (m_open_count == 0)
        return;
    TsMessagePathChanged();
    if (--m_open_count != 0)
        return;
    // An attached menu closes with its owner.
    if (getstate(kTsObjectStateMenuAttached) != 0)
        closemenu(false, true);
    // The patterns and the font are given back. (The selection and drag
    // globals are cleared once those exist.)
    freepatterns();
    unmapfont();
    if (getstate(kTsObjectStateSelected) != 0)
        setstate(false, kTsObjectStateSelected);
    if (Tsfreescripts && m_script_depth == 0 && m_handlers != nullptr)
    {
        delete m_handlers;
        m_handlers = nullptr;
    }
}

void TsObject::scheduledelete()
{
    appendto(Tstodelete);
    if (m_weak_handle != nullptr)
    {
        m_weak_handle->Clear();
        m_weak_handle = nullptr;
    }
    uncache();
}

void TsObject::uncache()
{
    if ((m_aux_flags & kTsObjectAuxFlagInIdCache) == 0)
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack != nullptr)
        t_stack->uncacheobjectbyid(this);
    m_aux_flags &= ~kTsObjectAuxFlagInIdCache;
}

void TsObject::markpropertychange(uint16_t p_bits)
{
    if ((m_aux_flags & kTsObjectAuxFlagReportsChanges) == 0)
        return;
    m_aux_flags |= p_bits;
    Tsobjectpropertieschanged = true;
}

TsObjectHandle *TsObject::gethandle()
{
    if (m_weak_handle != nullptr)
        return m_weak_handle->Retain();
    m_weak_handle = new TsObjectHandle(this);
    return m_weak_handle;
}

bool TsObjectTakeHandles(TsObject *p_first, TsObject *p_second, TsObjectHandle *&r_first,
                         TsObjectHandle *&r_second)
{
    r_first = p_first->gethandle();
    r_second = p_second->gethandle();
    if (r_first != nullptr && r_second != nullptr)
        return true;
    if (r_first != nullptr)
        r_first->Release();
    if (r_second != nullptr)
        r_second->Release();
    r_first = r_second = nullptr;
    return false;
}

bool TsObjectFreeDeleted()
{
    bool t_freed = false;
    // An object whose handler is still running (its own deletion came from a
    // nested wait inside it) stays queued until it returns.
    TsDLlist *t_waiting = nullptr;
    while (Tstodelete != nullptr)
    {
        TsObject *t_object = static_cast<TsObject *>(Tstodelete->remove(Tstodelete));
        if (t_object->getscriptdepth() != 0)
        {
            t_object->appendto(t_waiting);
            continue;
        }
        t_object->destroy();
        t_freed = true;
    }
    Tstodelete = t_waiting;
    return t_freed;
}

bool TsObject::visit(TsVisitStyle, uint32_t, TsObjectVisitor *p_visitor)
{
    return p_visitor->OnObject(this);
}

// The base's complaint about an operation only its subclasses can do.
static void TsObjectComplain(TsObject *p_object, const char *p_what)
{
    char *t_name = nullptr;
    if (!TsStringConvertToCString(TsNameGetString(p_object->getname()), t_name))
        t_name = nullptr;
    fprintf(stderr, "Object: ERROR tried to %s %s\n", p_what, t_name != nullptr ? t_name : "");
    TsMemoryDeallocate(t_name);
}

bool TsObject::del()
{
    TsObjectComplain(this, "delete");
    return false;
}

void TsObject::paste()
{
    TsObjectComplain(this, "paste");
}

void TsObject::undo(Ustruct *)
{
    TsObjectComplain(this, "undo");
}

void TsObject::select()
{
    setstate(true, kTsObjectStateSelected);
}

void TsObject::deselect()
{
    setstate(false, kTsObjectStateSelected);
}

bool TsObject::resolveparentscript()
{
    // Resolution finds the behaviour's stack by name and its button by id;
    // until stacks exist an unresolved behaviour is blocked, and one bound
    // directly keeps its binding.
    if (m_behavior == nullptr || m_behavior->GetParent()->IsBlocked())
        return true;
    if (m_behavior->GetParent()->GetObject() == nullptr)
    {
        m_behavior->GetParent()->Block();
        return true;
    }
    return m_behavior->Inherit();
}

void TsObject::setparentscriptuse(TsParentScriptUse *p_use)
{
    if (m_behavior != nullptr)
        m_behavior->Release();
    m_behavior = p_use;
    TsMessagePathChanged();
}

// [SECTION] Identity

void TsObject::setname(TsNameRef p_name)
{
    TsNameRef t_old = m_name;
    m_name = TsValueRetain(p_name);
    TsValueRelease(t_old);
}

bool TsObject::hasname(TsNameRef p_name) const
{
    return TsNameIsEqualTo(m_name, p_name, kTsUnicodeCompareOptionCaseless);
}

const char *TsObject::gettypestring() const
{
    return "control";
}

TsObject *TsObject::getstack()
{
    return m_parent != nullptr ? m_parent->getstack() : Tsdefaultstackptr;
}

void TsObject::setstate(bool p_on, uint32_t p_mask)
{
    if (p_on)
        m_state |= p_mask;
    else
        m_state &= ~p_mask;
}

void TsObject::setflag(bool p_on, uint32_t p_mask)
{
    m_flags = p_on ? (m_flags | p_mask) : (m_flags & ~p_mask);
}

void TsObject::setextraflag(bool p_on, uint8_t p_mask)
{
    m_extra_flags = p_on ? uint8_t(m_extra_flags | p_mask) : uint8_t(m_extra_flags & ~p_mask);
}

bool TsObject::changeflag(bool p_on, uint32_t p_mask)
{
    if (((m_flags & p_mask) != 0) == p_on)
        return false;
    setflag(p_on, p_mask);
    return true;
}

bool TsObject::changeextraflag(bool p_on, uint8_t p_mask)
{
    if (((m_extra_flags & p_mask) != 0) == p_on)
        return false;
    setextraflag(p_on, p_mask);
    return true;
}

bool TsObject::changestate(bool p_on, uint32_t p_mask)
{
    if (((m_state & p_mask) != 0) == p_on)
        return false;
    setstate(p_on, p_mask);
    return true;
}

bool TsObject::isvisible() const
{
    const TsObject *t_object = this;
    while (t_object->m_parent != nullptr)
    {
        bool t_visible = (t_object->m_flags & kTsObjectFlagVisible) != 0;
        if (t_object->m_parent->gettype() != kTsObjectTypeGroup)
            return t_visible;
        if (!t_visible)
            return false;
        t_object = t_object->m_parent;
    }
    return (t_object->m_flags & kTsObjectFlagVisible) != 0;
}

bool TsObject::isselectable(bool p_only_self) const
{
    if (p_only_self)
        return (m_extra_flags & kTsObjectExtraFlagCantSelect) == 0;
    for (const TsObject *t_object = this; t_object != nullptr && t_object->gettype() > kTsObjectTypeVideoClip;
         t_object = t_object->m_parent)
        if ((t_object->m_extra_flags & kTsObjectExtraFlagCantSelect) != 0)
            return false;
    return true;
}

void TsObject::setname_cstring(const char *p_name)
{
    TsNameRef t_name = nullptr;
    if (!TsNameCreateWithCString(p_name, t_name))
        return;
    setname(t_name);
    TsValueRelease(t_name);
}

// The word a name form calls the object by: its type string, with "card "
// or "bkgnd " in front for a control of a stack that uses HyperCard
// addressing ("bkgnd" when the control lies in a group).
static const char *TsObjectTypeWord(TsObject *p_object, char (&r_buffer)[32])
{
    const char *t_type = p_object->gettypestring();
    TsObject *t_parent = p_object->getparent();
    if (t_parent == nullptr || p_object->gettype() < kTsObjectTypeButton)
        return t_type;
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    if (t_stack == nullptr || !t_stack->hcaddress())
        return t_type;
    snprintf(r_buffer, sizeof(r_buffer), "%s %s", t_parent->gettype() == kTsObjectTypeGroup ? "bkgnd" : "card",
             t_type);
    return r_buffer;
}

bool TsObject::names(uint32_t p_which, TsValueRef &r_value)
{
    TsStringRef t_string = nullptr;
    char t_buffer[32];
    const char *t_type = TsObjectTypeWord(this, t_buffer);
    bool t_empty = TsNameIsEmpty(m_name);
    switch (p_which)
    {
    case kTsPropertyName:
    case kTsPropertyAbbrevName:
        if (t_empty)
            return names(kTsPropertyAbbrevId, r_value);
        if (!TsStringFormat(t_string, "%s \"%@\"", t_type, m_name))
            return false;
        break;
    case kTsPropertyShortName:
        if (t_empty)
            return names(kTsPropertyAbbrevId, r_value);
        if (!TsStringCopy(TsNameGetString(m_name), t_string))
            return false;
        break;
    case kTsPropertyId:
    case kTsPropertyShortId:
        if (!TsStringFormat(t_string, "%u", m_id))
            return false;
        break;
    case kTsPropertyAbbrevId:
        if (!TsStringFormat(t_string, "%s id %d", t_type, int32_t(m_id)))
            return false;
        break;
    case kTsPropertyLongName:
        return names_long(t_empty, r_value);
    case kTsPropertyLongId:
        return names_long(true, r_value);
    default:
        return false;
    }
    r_value = t_string;
    return true;
}

// The long forms of a stack: a stack with a file is named by its file, a
// main stack by its name (nothing when unnamed), a substack by its name (or
// its id when unnamed) and its main stack's long name, in both forms.
static bool TsObjectStackLongForm(TsStack *p_stack, TsValueRef &r_value)
{
    TsStringRef t_string = nullptr;
    TsStringRef t_filename = p_stack->getfilename();
    TsNameRef t_name = p_stack->getname();
    bool t_done;
    if (t_filename != nullptr && !TsStringIsEmpty(t_filename))
        t_done = TsStringFormat(t_string, "stack \"%@\"", t_filename);
    else if (p_stack->ismainstack() || p_stack->getparent() == nullptr)
        t_done = TsNameIsEmpty(t_name) ? TsStringCopy(kTsEmptyString, t_string)
                                       : TsStringFormat(t_string, "stack \"%@\"", t_name);
    else
    {
        TsValueRef t_owner = nullptr;
        if (!p_stack->getparent()->names(kTsPropertyLongName, t_owner))
            return false;
        t_done = TsNameIsEmpty(t_name)
                     ? TsStringFormat(t_string, "stack id %d of %@", int32_t(p_stack->getid()), t_owner)
                     : TsStringFormat(t_string, "stack \"%@\" of %@", t_name, t_owner);
        TsValueRelease(t_owner);
    }
    if (!t_done)
        return false;
    r_value = t_string;
    return true;
}

bool TsObject::names_long(bool p_long_id, TsValueRef &r_value)
{
    if (gettype() == kTsObjectTypeStack)
        return TsObjectStackLongForm(static_cast<TsStack *>(this), r_value);
    char t_buffer[32];
    const char *t_type = TsObjectTypeWord(this, t_buffer);
    TsStringRef t_string = nullptr;
    if (m_parent == nullptr)
    {
        // An object without an owner is a template: "the templateButton".
        t_type = gettypestring();
        char t_first = t_type[0];
        if (t_first >= 'a' && t_first <= 'z')
            t_first = char(t_first - 'a' + 'A');
        if (!TsStringFormat(t_string, "the template%c%s", t_first, t_type + 1))
            return false;
        r_value = t_string;
        return true;
    }

    TsValueRef t_owner = nullptr;
    if (!m_parent->names(p_long_id ? kTsPropertyLongId : kTsPropertyLongName, t_owner))
        return false;
    if (gettype() == kTsObjectTypeGroup && m_parent->gettype() == kTsObjectTypeStack)
        t_type = "bkgnd";
    bool t_done = p_long_id ? TsStringFormat(t_string, "%s id %d of %@", t_type, int32_t(m_id), t_owner)
                            : TsStringFormat(t_string, "%s \"%@\" of %@", t_type, m_name, t_owner);
    TsValueRelease(t_owner);
    if (!t_done)
        return false;
    r_value = t_string;
    return true;
}

// [SECTION] Script and handler list

void TsObject::setscript(TsStringRef p_script)
{
    TsMessagePathChanged();
    TsStringRef t_old = m_script;
    m_script = TsValueRetain(p_script);
    m_call_state = uint8_t((m_call_state & ~kTsObjectCallScriptEmpty) |
                           (TsStringIsEmpty(m_script) ? kTsObjectCallScriptEmpty : 0));
    TsValueRelease(t_old);
    m_handler_bits = 0;
    // A list whose handlers are running stays until they end; the next
    // forced parse replaces it.
    if (m_script_depth == 0)
    {
        delete m_handlers;
        m_handlers = nullptr;
    }
}

// Whether the parsed script handles the message [p_name]: a public message
// handler, or a "before" or "after" handler of that name.
static bool TsObjectListHandles(TsHandlerlist *p_list, const char *p_name)
{
    TsNameRef t_name = TsNAME(p_name);
    if (t_name == nullptr)
        return false; // out of memory: the message counts as not handled
    TsHandler *t_handler = nullptr;
    if (p_list->findhandler(HT_MESSAGE, t_name, t_handler) == ES_NORMAL && !t_handler->isprivate())
        return true;
    return p_list->findhandler(HT_BEFORE, t_name, t_handler) == ES_NORMAL ||
           p_list->findhandler(HT_AFTER, t_name, t_handler) == ES_NORMAL;
}

bool TsObject::parsescript(bool p_report, bool p_force)
{
    if (!p_force && (m_handler_bits & kTsHandlerBitParseFailed) != 0)
        return false;
    if (TsStringIsEmpty(m_script) || m_parent == nullptr)
    {
        if (m_handler_bits != 0)
            TsMessagePathChanged();
        m_handler_bits = 0;
        return true;
    }
    if (!p_force && m_handlers != nullptr)
        return true;
    // Parsing again resets the list, which must not happen under handlers
    // of it that are still running.
    if (m_handlers != nullptr && m_script_depth != 0)
        return false;
    // What follows sets the parse state and the list.
    TsMessagePathChanged();

    if (Tsscripthooks.cancel_messages != nullptr)
        Tsscripthooks.cancel_messages(this, TsNAME("idle"));
    m_handler_bits = 0;
    if (m_handlers == nullptr)
    {
        m_handlers = new TsHandlerlist;
        if (m_handlers == nullptr)
            return false;
    }
    if (!m_handlers->parse(this, m_script))
    {
        m_handler_bits |= kTsHandlerBitParseFailed;
        // The failed list goes before the report, so that the report's own
        // delivery never looks into it.
        delete m_handlers;
        m_handlers = nullptr;
        if (p_report)
        {
            TsValueRef t_long_id = nullptr;
            if (names(kTsPropertyLongId, t_long_id))
                Tsperror->add(kTsParseErrorObject, 0, 0, t_long_id);
            TsValueRelease(t_long_id);
            uint16_t t_line = 0, t_column = 0;
            Tsperror->geterrorloc(t_line, t_column);
            TsStringRef t_text = nullptr;
            bool t_have_text = Tsperror->copyasstringref(t_text);
            Tsperror->clear();
            Exec_stat t_stat = ES_NOT_HANDLED;
            if (t_have_text)
                t_stat = message_with_valueref_args(TsNAME("scriptParsingError"), t_text);
            // Unless a handler takes the report nothing would ever show the
            // failure, and the object's handlers silently never run: say so
            // on standard error, as a script given on the command line does,
            // with windows too; as with execution errors, not while a try is
            // there to catch it.
            if (t_stat != ES_NORMAL && Tstrylock == 0 && Tserrorlock == 0)
                TsObjectReportParseError(this, t_have_text ? t_text : nullptr, t_line, t_column);
            TsValueRelease(t_text);
        }
        return false;
    }

    static const struct
    {
        uint8_t bit;
        const char *name;
    } kMessages[] = {
        {kTsHandlerBitIdle, "idle"},
        {kTsHandlerBitMouseWithin, "mouseWithin"},
        {kTsHandlerBitMouseStillDown, "mouseStillDown"},
        {kTsHandlerBitOpenControl, "openControl"},
        {kTsHandlerBitPreOpenControl, "preOpenControl"},
        {kTsHandlerBitResizeControl, "resizeControl"},
        {kTsHandlerBitCloseControl, "closeControl"},
    };
    for (const auto &t_message : kMessages)
        if (TsObjectListHandles(m_handlers, t_message.name))
            m_handler_bits |= t_message.bit;
    if ((m_handler_bits & kTsHandlerBitIdle) != 0 && m_open_count != 0 && Tsscripthooks.schedule_idle != nullptr)
        Tsscripthooks.schedule_idle(this);
    return true;
}

TsHandler *TsObject::findhandler(Handler_type p_type, TsNameRef p_name)
{
    if (m_handlers == nullptr && !parsescript(false, false))
        return nullptr;
    if (m_handlers == nullptr)
        return nullptr;
    TsHandler *t_handler = nullptr;
    if (m_handlers->findhandler(p_type, p_name, t_handler) != ES_NORMAL)
        return nullptr;
    return t_handler;
}

// [SECTION] Running a handler

void TsObjectRefuseRun(TsObject *p_object)
{
    Tseerror->add(kTsExecErrorRecursion, 0, 0);
    Tserrorptr = p_object;
}

void TsObjectNoteFailedRun(TsObject *p_script_object)
{
    // (A handler from an included file will name its file index, 728,
    // instead, once handlers record one.)
    TsValueRef t_long_id = nullptr;
    if (p_script_object->names(kTsPropertyLongId, t_long_id))
        Tseerror->add(kTsExecErrorObject, 0, 0, t_long_id);
    TsValueRelease(t_long_id);
}

// A handler run of [p_list]'s [p_handler] for [p_object], in a fresh
// context: the recursion checks, the watcher, the trace of the traced
// stack, and the object's line after a failure.
static inline __attribute__((always_inline)) Exec_stat TsObjectRunHandler(TsObject *p_object, TsObject *p_script_object,
                                                                          TsHandlerlist *p_list, TsHandler *p_handler,
                                                                          TsParameter *p_params, TsParentScriptUse *p_use,
                                                                          uint32_t &x_depth, uint32_t *x_script_depth)
{
    if (!TsObjectBeginRun(p_object, p_handler, x_depth, x_script_depth))
        return ES_ERROR;
    TsExecContext t_ctxt(p_object, p_list, p_handler, p_use);
    t_ctxt.SetExecStat(ES_NORMAL);
    bool t_old_trace = TsObjectBeginTrace(p_object);
    Exec_stat t_stat = p_handler->exec(t_ctxt, p_params);
    TsObjectEndTrace(t_ctxt, t_old_trace);
    TsObjectEndRun(p_script_object, t_stat, x_depth, x_script_depth);
    return t_stat;
}

Exec_stat TsObject::exechandler(TsHandler *p_handler, TsParameter *p_params)
{
    return TsObjectRunHandler(this, this, m_handlers, p_handler, p_params, nullptr, m_script_depth, nullptr);
}

Exec_stat TsObject::execparenthandler(TsHandler *p_handler, TsParameter *p_params, TsParentScriptUse *p_use)
{
    TsObject *t_behavior = p_use->GetParent()->GetObject();
    if (t_behavior == nullptr)
        return ES_NOT_HANDLED;
    return TsObjectRunHandler(this, t_behavior, t_behavior->m_handlers, p_handler, p_params, p_use, m_script_depth,
                              &t_behavior->m_script_depth);
}

void TsObject::editscript(TsStringRef p_at)
{
    TsStack *t_stack = TsStackFromObject(getstack());
    TsObject *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return;
    TsExecContext t_ctxt;
    TsAutoStringRef t_long_id;
    GetLongId(t_ctxt, t_long_id.Out());
    if (t_long_id.Get() == nullptr)
        return;
    t_card->message_with_valueref_args(TsM_edit_script, t_long_id, p_at);
}
