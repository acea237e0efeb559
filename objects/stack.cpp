// The stack object: construction with its defaults, the copy of a whole
// stack with its cards, controls and clips, destruction, visiting, the
// message path above the cards, opening and closing, deletion, the rings
// of cards, controls, clips and substacks, and the id counter.

#include "objects/stack.h"
#include "network/external.h"
#include "objects/stack_list.h"
#include "objects/error_report.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "objects/card.h"
#include "objects/card_list.h"
#include "objects/card_data.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/rings.h"
#include "objects/stack_idcache.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handlerlist.h"
#include "script/parent_script.h"

TsStackDispatcherHooks TsStackDispatcher = {};

// [SECTION] The card a control is placed on

TsCard *TsStackFindCard(TsStack *p_stack, uint32_t p_id)
{
    if (p_stack == nullptr)
        return nullptr;
    if (p_id == 0)
        return p_stack->getcurcard();
    // While a background is edited the edit card stands for the card whose
    // id it carries.
    TsCard *t_current = p_stack->getcurcard();
    if (p_stack->isediting() && t_current != nullptr && t_current->getid() == p_id)
        return t_current;
    return p_stack->findcardbyid(p_id);
}

// The default smallest window of a new stack.
constexpr uint16_t kTsStackMinWidth = 32;
constexpr uint16_t kTsStackMinHeight = 32;
constexpr uint32_t kTsStackFirstId = 1001;
constexpr uint16_t kTsStackDefaultDecorations = 543;

TsStack::TsStack()
    : m_substacks(nullptr), m_cards(nullptr), m_curcard(nullptr), m_controls(nullptr), m_editing(nullptr),
      m_savecards(nullptr), m_savecontrols(nullptr), m_aclips(nullptr), m_vclips(nullptr), m_backgroundid(0),
      m_mode(0), m_title(TsValueRetain(kTsEmptyString)), m_iconid(0), m_windowshapeid(0),
      m_minwidth(kTsStackMinWidth), m_minheight(kTsStackMinHeight), m_maxwidth(65535), m_maxheight(65535),
      m_decorations(kTsStackDefaultDecorations), m_old_blendlevel(100), m_stackfiles(TsValueRetain(kTsEmptyString)),
      m_linkatts(nullptr), m_externals(TsValueRetain(kTsEmptyString)), m_externalhandlers(nullptr), m_filename(TsValueRetain(kTsEmptyString)),
      m_menubar(TsValueRetain(kTsEmptyName)), m_extendedstate(0), m_scroll(0), m_old_rect{0, 0, 0, 0},
      m_idcache(nullptr), m_scriptonly(false), m_fullscreenmode(1), m_deferupdates(false), m_scalefactor(1.0f)
{
    m_id = kTsStackFirstId;
    m_flags = kTsStackDefaultFlags;
    m_rect = {0, 0, uint16_t(32 * Tsminsize), uint16_t(32 * Tsminsize)};
}

// The process-wide memory of the names given to unnamed copies: the second
// and later copies made within one second are told apart by a counter.
static time_t s_stack_copy_time = 0;
static int s_stack_copy_counter = 2;

static TsLinkAtts *TsLinkAttsCopy(const TsLinkAtts *p_source)
{
    if (p_source == nullptr)
        return nullptr;
    void *t_block;
    if (!TsMemoryNew(sizeof(TsLinkAtts), t_block))
        return nullptr;
    TsLinkAtts *t_atts = static_cast<TsLinkAtts *>(t_block);
    *t_atts = *p_source;
    if (t_atts->colorname != nullptr)
        TsValueRetain(t_atts->colorname);
    if (t_atts->hilitecolorname != nullptr)
        TsValueRetain(t_atts->hilitecolorname);
    if (t_atts->visitedcolorname != nullptr)
        TsValueRetain(t_atts->visitedcolorname);
    return t_atts;
}

void TsLinkAttsFree(TsLinkAtts *p_atts)
{
    if (p_atts == nullptr)
        return;
    if (p_atts->colorname != nullptr)
        TsValueRelease(p_atts->colorname);
    if (p_atts->hilitecolorname != nullptr)
        TsValueRelease(p_atts->hilitecolorname);
    if (p_atts->visitedcolorname != nullptr)
        TsValueRelease(p_atts->visitedcolorname);
    TsMemoryDelete(p_atts);
}

TsStack::TsStack(const TsStack &p_source)
    : TsObject(p_source), m_substacks(nullptr), m_cards(nullptr), m_curcard(nullptr), m_controls(nullptr),
      m_editing(nullptr), m_savecards(nullptr), m_savecontrols(nullptr), m_aclips(nullptr), m_vclips(nullptr),
      m_backgroundid(0), m_mode(0), m_title(TsValueRetain(p_source.m_title)), m_iconid(0),
      m_windowshapeid(p_source.m_windowshapeid), m_minwidth(p_source.m_minwidth), m_minheight(p_source.m_minheight),
      m_maxwidth(p_source.m_maxwidth), m_maxheight(p_source.m_maxheight), m_decorations(p_source.m_decorations),
      m_old_blendlevel(p_source.m_opacity <= 100 ? p_source.m_opacity : 100), m_stackfiles(TsValueRetain(p_source.m_stackfiles)),
      m_linkatts(TsLinkAttsCopy(p_source.m_linkatts)), m_externals(TsValueRetain(p_source.m_externals)),
      m_externalhandlers(nullptr), m_filename(TsValueRetain(kTsEmptyString)), m_menubar(TsValueRetain(p_source.m_menubar)), m_extendedstate(0),
      m_scroll(0), m_old_rect(p_source.m_old_rect), m_idcache(nullptr), m_scriptonly(p_source.m_scriptonly),
      m_fullscreenmode(p_source.m_fullscreenmode), m_deferupdates(p_source.m_deferupdates),
      m_scalefactor(p_source.m_scalefactor)
{
    m_id = p_source.m_id;
    m_rect.height = uint16_t(p_source.m_rect.height + p_source.m_scroll);

    if (TsNameIsEmpty(m_name))
    {
        time_t t_now = time(nullptr);
        char t_buffer[64];
        if (t_now == s_stack_copy_time)
            snprintf(t_buffer, sizeof(t_buffer), "Stack %ld.%d", long(t_now), s_stack_copy_counter++);
        else
        {
            snprintf(t_buffer, sizeof(t_buffer), "Stack %ld", long(t_now));
            s_stack_copy_time = t_now;
            s_stack_copy_counter = 2;
        }
        setname_cstring(t_buffer);
    }

    // Controls first, so that the copied cards resolve their entries.
    if (p_source.m_controls != nullptr)
    {
        TsControl *t_control = p_source.m_controls;
        do
        {
            TsControl *t_copy;
            if (t_control->gettype() == kTsObjectTypeGroup)
                t_copy = static_cast<TsGroup *>(t_control)->doclone(false, 0, true, false);
            else
                t_copy = t_control->clone(false, 0, false);
            if (t_copy != nullptr)
            {
                t_copy->setid(t_control->getid());
                t_copy->setparent(this);
                TsRingAppend(m_controls, t_copy);
                // The copied cards resolve their entries through the cache
                // rather than a walk of the ring per entry.
                cacheobjectbyid(t_copy);
            }
            t_control = TsRingNext(t_control);
        } while (t_control != p_source.m_controls);
    }
    if (p_source.m_cards != nullptr)
    {
        TsCard *t_card = p_source.m_cards;
        do
        {
            TsCard *t_copy = new TsCard(*t_card);
            if (t_copy != nullptr)
            {
                t_copy->setid(t_card->getid());
                t_copy->setparent(this);
                t_copy->clonedata(t_card);
                t_copy->replacedata(nullptr);
                TsRingAppend(m_cards, t_copy);
            }
            t_card = t_card->next();
        } while (t_card != p_source.m_cards);
        m_curcard = m_cards;
    }
    // (Audio and video clips are copied once they are built.)
}

TsStack::~TsStack()
{
    if (Tsstackgonehook != nullptr)
        Tsstackgonehook(this);
    m_flags &= ~kTsStackFlagDestroyStack;
    setstate(true, kTsStackStateBeingDestroyed);
    while (m_open_count != 0)
        close();
    extraclose(false);
    destroywindow();
    if (m_parentstack != nullptr)
        m_parentstack->Release();
    m_parentstack = nullptr;
    TsValueRelease(m_titlestring);
    m_titlestring = nullptr;
    // The buttons whose menu this stack is forget it, the last first.
    while (m_nneeds != 0)
        m_needs[--m_nneeds]->removelink(this);
    TsMemoryDeleteArray(m_needs);
    m_needs = nullptr;
    TsMemoryDeleteArray(m_mnemonics);
    m_mnemonics = nullptr;
    m_nmnemonics = 0;
    // No list may keep pointing at a stack that is gone.
    if (Tsstacks != nullptr)
        Tsstacks->remove(this);
    if (Tstodestroy != nullptr)
        Tstodestroy->remove(this);
    view_destroyredraw();

    bool t_had_substacks = m_substacks != nullptr;
    while (m_substacks != nullptr)
    {
        TsStack *t_stack = m_substacks;
        TsRingRemove(m_substacks, t_stack);
        t_stack->destroy();
    }
    if (t_had_substacks)
    {
        m_open_count++;
        TsMessagePathChanged();
        TsObject::close();
    }

    // The id cache goes first: the objects below leave it as they go.
    freeobjectidcache();
    TsCardControlsMayHaveGone();
    while (m_controls != nullptr)
    {
        TsControl *t_control = m_controls;
        TsRingRemove(m_controls, t_control);
        t_control->destroy();
    }
    while (m_aclips != nullptr)
    {
        TsObject *t_clip = m_aclips;
        TsRingRemove(m_aclips, t_clip);
        t_clip->destroy();
    }
    while (m_vclips != nullptr)
    {
        TsObject *t_clip = m_vclips;
        TsRingRemove(m_vclips, t_clip);
        t_clip->destroy();
    }
    m_curcard = nullptr;
    while (m_cards != nullptr)
    {
        TsCard *t_card = m_cards;
        TsRingRemove(m_cards, t_card);
        t_card->destroy();
    }

    if (Tsdefaultstackptr == this)
        Tsdefaultstackptr = nullptr;
    unloadexternals();
    TsValueRelease(m_title);
    TsValueRelease(m_externals);
    TsValueRelease(m_stackfiles);
    TsLinkAttsFree(m_linkatts);
    TsValueRelease(m_filename);
    TsValueRelease(m_menubar);
}

// [SECTION] Object operations

bool TsStack::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    if (p_style == kTsVisitStyleDepthFirst && !p_visitor->OnStack(this))
        return true;
    bool t_continue = true;
    if (m_cards != nullptr)
    {
        TsCard *t_card = m_cards;
        do
        {
            t_continue = p_visitor->OnCard(t_card);
            t_card = t_card->next();
        } while (t_continue && t_card != m_cards);
    }
    if (t_continue && m_controls != nullptr)
    {
        TsControl *t_control = m_controls;
        do
        {
            t_continue = t_control->visit(p_style, 0, p_visitor);
            t_control = TsRingNext(t_control);
        } while (t_continue && t_control != m_controls);
    }
    if (p_style == kTsVisitStyleDepthLast)
        p_visitor->OnStack(this);
    return true;
}

bool TsStack::ismainstack() const
{
    TsStack *t_parent = TsStackFromObject(m_parent);
    if (t_parent == nullptr || t_parent->m_substacks == nullptr)
        return true;
    TsStack *t_stack = t_parent->m_substacks;
    do
    {
        if (t_stack == this)
            return false;
        t_stack = TsRingNext(t_stack);
    } while (t_stack != t_parent->m_substacks);
    return true;
}

TsStack *TsStack::getmainstack()
{
    if (ismainstack())
        return this;
    return static_cast<TsStack *>(m_parent);
}

Exec_stat TsStack::handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing)
{
    // A message to a closed stack makes its window first, which starts its
    // externals; without a screen only the externals remain of that.
    if (m_open_count == 0 && m_externalhandlers == nullptr && !TsStringIsEmpty(m_externals) &&
        getstate(kTsStackStateBeingDestroyed) == 0 &&
        (TsM_start_up == nullptr || !TsNameIsEqualTo(p_name, TsM_start_up, kTsUnicodeCompareOptionCaseless)))
        loadexternals();
    return TsObject::handle(p_type, p_name, p_params, p_passing);
}

Exec_stat TsStack::handleowners(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing,
                                Exec_stat p_stat)
{
    // (The dynamic path joins this path once it exists.)
    Exec_stat t_stat = p_stat;
    // The external modules come after the stack's own script.
    if (m_externalhandlers != nullptr && ((p_passing != nullptr && t_stat == ES_PASS) || t_stat == ES_NOT_HANDLED))
    {
        Exec_stat t_external_stat = m_externalhandlers->Handle(this, p_type, p_name, p_params);
        if (t_external_stat != ES_NOT_HANDLED || t_stat != ES_PASS)
            t_stat = t_external_stat;
    }
    if (p_passing != nullptr && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED) && m_parent != nullptr)
    {
        // A main stack whose parent is the home stack goes straight on to
        // the dispatcher: this engine has no home stack of its own.
        TsObject *t_next = m_parent;
        TsStack *t_home = TsStackFromObject(m_parent);
        if (t_home != nullptr && ismainstack() && t_home->getparent() != nullptr)
            t_next = t_home->getparent();
        Exec_stat t_parent_stat = t_next->handle(p_type, p_name, p_params, this);
        if (t_parent_stat == ES_NOT_HANDLED && t_stat == ES_PASS)
            t_stat = ES_PASS;
        else
            t_stat = t_parent_stat;
    }
    if (t_stat == ES_ERROR && Tserrorptr == nullptr)
        Tserrorptr = this;
    return t_stat;
}

void TsStack::open()
{
    openrect(m_rect, kTsStackModeDefault, nullptr, 0, 0);
}

void TsStack::openobject()
{
    TsObject::open();
    // A stack opened again is no longer due for destruction, nor is the
    // main stack of a substack that opens (it would go with it).
    if (Tstodestroy != nullptr)
        Tstodestroy->remove(getmainstack());
    if (m_mode == 0)
        m_mode = kTsStackModeTopLevel;
    if (Tsstacks != nullptr)
    {
        if (Tsstacks->contains(this))
            Tsstacks->top(this);
        else
            Tsstacks->add(this);
    }
    if (m_curcard == nullptr)
        m_curcard = m_cards;
    if (m_curcard != nullptr)
        m_curcard->open();
    // The externals start as the stack's window is made.
    loadexternals();
}

void TsStack::close()
{
    if (m_open_count == 0)
        return;
    // A clipped menu comes back to its whole content.
    if (m_mode >= kTsStackModePulldown && m_mode <= kTsStackModeCombo)
        unclipmenu();
    if (getstate(kTsStackStateClosing) != 0)
    {
        setstate(false, kTsStackStateClosing);
        return;
    }
    stopedit();
    setstate(true, kTsStackStateClosing);
    // A menu stack closed while it is open as a menu lets its owner go.
    if (TsObject *t_owner = TsObjectGetOpenMenuOwner(this))
        t_owner->closemenu(false, true);
    if (m_curcard != nullptr)
    {
        m_curcard->closecontrols();
        m_curcard->message(TsM_close_card);
        m_curcard->closebackgrounds(nullptr);
        m_curcard->message(TsM_close_stack);
        // A handler may have closed or emptied the stack meanwhile.
        if (m_curcard != nullptr && m_open_count != 0)
            m_curcard->close();
    }
    // A closed stack is no longer the one under the pointer, clicked or
    // holding the keyboard focus.
    if (Tsmousestackptr == this)
        Tsmousestackptr = nullptr;
    if (Tsclickstackptr == this)
        Tsclickstackptr = nullptr;
    if (Tsfocusedstackptr == this)
        Tsfocusedstackptr = nullptr;
    if (Tsstacks != nullptr)
        Tsstacks->remove(this);
    m_mode = 0;
    // The window is hidden and kept, unless destroyWindow asks for it to go
    // (never the home stack's).
    closewindow();
    if ((m_flags & kTsStackFlagDestroyWindow) != 0 &&
        (TsStackDispatcher.gethome == nullptr || TsStackDispatcher.gethome() != this))
        destroywindow();
    // The externals stop as the stack's window goes.
    unloadexternals();
    if (m_open_count != 0)
    {
        if (m_substacks != nullptr)
        {
            m_open_count--;
            TsMessagePathChanged();
        }
        else
            TsObject::close();
    }
    setstate(false, kTsStackStateClosing | kTsObjectStateFocused);
}

bool TsStack::del()
{
    if (m_parent == nullptr || m_script_depth != 0 || (m_flags & kTsStackFlagCantDelete) != 0)
    {
        Tseerror->add(kTsExecErrorObjectCantDelete, 0, 0);
        return false;
    }
    // The home stack is never deleted.
    if (TsStackDispatcher.gethome != nullptr && TsStackDispatcher.gethome() == this)
        return false;
    if (m_open_count != 0)
    {
        m_flags |= kTsStackFlagDestroyWindow;
        close();
    }
    TsCard *t_card = m_curcard != nullptr ? m_curcard : m_cards;
    if (t_card != nullptr)
        t_card->message(TsM_delete_stack);
    TsStack *t_main = TsStackFromObject(m_parent);
    if (t_main != nullptr && !ismainstack())
        t_main->removesubstack(this);
    else if (TsStackDispatcher.removestack != nullptr)
        TsStackDispatcher.removestack(this);
    if (Tsdefaultstackptr == this)
        Tsdefaultstackptr = nullptr;
    // A stack cut from the tree is no longer the main loop's to destroy.
    if (Tstodestroy != nullptr)
        Tstodestroy->remove(this);
    if ((m_extendedstate & kTsStackExtendedHasBehaviors) != 0)
        TsParentScript::FlushStack(this);
    return true;
}

bool TsStack::resolveparentscript()
{
    if (!TsObject::resolveparentscript())
        return false;
    if (m_cards != nullptr)
    {
        TsCard *t_card = m_cards;
        do
        {
            if (!t_card->resolveparentscript())
                return false;
            t_card = t_card->next();
        } while (t_card != m_cards);
    }
    if (m_controls != nullptr)
    {
        TsControl *t_control = m_controls;
        do
        {
            if (!t_control->resolveparentscript())
                return false;
            t_control = TsRingNext(t_control);
        } while (t_control != m_controls);
    }
    if (m_substacks != nullptr)
    {
        TsStack *t_stack = m_substacks;
        do
        {
            if (!t_stack->resolveparentscript())
                return false;
            t_stack = TsRingNext(t_stack);
        } while (t_stack != m_substacks);
    }
    return true;
}

// [SECTION] Rings

void TsStack::appendcard(TsCard *p_card)
{
    p_card->setparent(this);
    TsRingAppend(m_cards, p_card);
    if (m_curcard == nullptr)
        m_curcard = p_card;
}

void TsStack::removecard(TsCard *p_card)
{
    // A card out of the stack is no place to go back or pop to.
    TsCardlistForgetCard(p_card);
    bool t_was_current = m_curcard == p_card;
    if (t_was_current)
        m_curcard = p_card->next() != p_card ? p_card->next() : nullptr;
    uncacheobjectbyid(p_card);
    TsRingRemove(m_cards, p_card);
    // A stack always has a card: the last one gone, a fresh copy of the
    // template card takes its place. The card that becomes current in an
    // open stack is opened.
    if (m_cards == nullptr && !ensurecard())
        return;
    if (t_was_current && m_open_count != 0 && m_curcard != nullptr && m_curcard->getopencount() == 0)
        m_curcard->open();
}

void TsStack::appendcontrol(TsControl *p_control)
{
    TsRingAppend(m_controls, p_control);
}

// Takes every object it visits out of one stack's id cache.
class TsStackUncacheVisitor : public TsObjectVisitor
{
public:
    explicit TsStackUncacheVisitor(TsStack *p_stack) : m_stack(p_stack) {}
    bool OnObject(TsObject *p_object) override
    {
        m_stack->uncacheobjectbyid(p_object);
        return true;
    }

private:
    TsStack *m_stack;
};

void TsStack::uncachecontrol(TsControl *p_control)
{
    if (m_idcache == nullptr)
        return;
    TsStackUncacheVisitor t_visitor(this);
    p_control->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
}

void TsStack::removecontrol(TsControl *p_control)
{
    // A control that leaves the stack leaves its cache with its children,
    // wherever it goes next.
    uncachecontrol(p_control);
    TsRingRemove(m_controls, p_control);
    TsCardControlsMayHaveGone();
}

void TsStack::appendaclip(TsObject *p_clip)
{
    TsRingAppend(m_aclips, p_clip);
    p_clip->setid(newid());
    p_clip->setparent(this);
}

void TsStack::removeaclip(TsObject *p_clip)
{
    TsRingRemove(m_aclips, p_clip);
}

void TsStack::appendvclip(TsObject *p_clip)
{
    TsRingAppend(m_vclips, p_clip);
    p_clip->setid(newid());
    p_clip->setparent(this);
}

void TsStack::removevclip(TsObject *p_clip)
{
    TsRingRemove(m_vclips, p_clip);
}

void TsStack::appendsubstack(TsStack *p_stack)
{
    bool t_first = m_substacks == nullptr;
    p_stack->setparent(this);
    TsRingAppend(m_substacks, p_stack);
    if (t_first)
        extraopen(true);
}

void TsStack::removesubstack(TsStack *p_stack)
{
    TsRingRemove(m_substacks, p_stack);
    if (m_substacks == nullptr)
        extraclose(true);
}

// [SECTION] Ids

uint32_t TsStack::newid()
{
    return ++m_id;
}

void TsStack::compact()
{
    // (Nothing in this build starts editing a background, so there is no
    // editing to stop first.)
    uint32_t t_count = TsRingCount(m_controls);
    TsControl *t_control = m_controls;
    for (uint32_t i = 0; i < t_count; i++)
    {
        t_control->compactdata();
        t_control = TsRingNext(t_control);
    }
    t_count = TsRingCount(m_substacks);
    TsStack *t_substack = m_substacks;
    for (uint32_t i = 0; i < t_count; i++)
    {
        t_substack->compact();
        t_substack = TsRingNext(t_substack);
    }
}

bool TsStack::checkid(uint32_t p_card_id, uint32_t p_control_id)
{
    if (m_cards != nullptr)
    {
        TsCard *t_card = m_cards;
        do
        {
            if (t_card->getid() == p_card_id)
                return t_card->checkid(p_control_id);
            t_card = t_card->next();
        } while (t_card != m_cards);
    }
    return m_curcard != nullptr && m_curcard->checkid(p_control_id);
}

// [SECTION] Extra open and state

void TsStack::extraopen(bool p_force)
{
    if (m_substacks == nullptr && !p_force)
        return;
    m_extendedstate |= kTsStackExtendedExtraOpened;
    TsObject::open();
    m_open_count--;
    TsMessagePathChanged();
}

void TsStack::extraclose(bool p_force)
{
    if (m_substacks == nullptr && !p_force)
        return;
    if ((m_extendedstate & kTsStackExtendedExtraOpened) == 0)
        return;
    m_extendedstate &= ~kTsStackExtendedExtraOpened;
    m_open_count++;
    TsMessagePathChanged();
    TsObject::close();
}

bool TsStack::changeextendedstate(bool p_set, uint32_t p_bits)
{
    uint32_t t_old = m_extendedstate;
    if (p_set)
        m_extendedstate |= p_bits;
    else
        m_extendedstate &= ~p_bits;
    return t_old != m_extendedstate;
}

void TsStack::setasscriptonly(TsStringRef p_script)
{
    setscript(p_script);
    m_scriptonly = true;
    // Its card is a copy of the template card; a plain card while there are
    // no templates.
    if (m_cards == nullptr && !ensurecard())
    {
        TsCard *t_card = new TsCard();
        if (t_card == nullptr)
            return;
        t_card->setid(newid());
        appendcard(t_card);
        m_curcard = t_card;
    }
}

bool TsStack::resolve_relative_path(TsStringRef p_path, TsStringRef &r_result)
{
    if (TsStringIsEmpty(p_path))
        return false;
    TsStringRef t_base = m_filename;
    if (TsStringIsEmpty(t_base) && !ismainstack())
        t_base = static_cast<TsStack *>(m_parent)->m_filename;
    uindex_t t_length = TsStringGetLength(t_base);
    uindex_t t_slash = t_length;
    for (uindex_t i = t_length; i > 0; i--)
        if (TsStringGetCharAtIndex(t_base, i - 1) == '/')
        {
            t_slash = i - 1;
            break;
        }
    if (t_slash == t_length)
        return false;
    uindex_t t_skip = 0;
    if (TsStringGetLength(p_path) >= 2 && TsStringGetCharAtIndex(p_path, 0) == '.' &&
        (TsStringGetCharAtIndex(p_path, 1) == '/' || TsStringGetCharAtIndex(p_path, 1) == '\\'))
        t_skip = 2;
    TsStringRef t_result;
    if (!TsStringMutableCopySubstring(t_base, TsRangeMake(0, t_slash + 1), t_result))
        return false;
    if (!TsStringAppendSubstring(t_result, p_path, TsRangeMake(t_skip, TsStringGetLength(p_path) - t_skip)))
    {
        TsValueRelease(t_result);
        return false;
    }
    return TsStringCopyAndRelease(t_result, r_result);
}

bool TsStack::foreachchildstack(bool (*p_callback)(TsStack *, void *), void *p_context)
{
    if (m_substacks == nullptr)
        return true;
    TsStack *t_stack = m_substacks;
    do
    {
        TsStack *t_next = TsRingNext(t_stack);
        if (t_stack->getparent() == this && !p_callback(t_stack, p_context))
            return false;
        t_stack = t_next;
    } while (t_stack != m_substacks);
    return true;
}

void TsStack::renumber(TsCard *p_card, uint32_t p_number)
{
    TsRingRemove(m_cards, p_card);
    if (m_cards != nullptr && p_number > 1)
    {
        TsCard *t_card = m_cards;
        for (uint32_t i = 0; i + 2 < p_number + 0 && t_card->next() != m_cards; i++)
            t_card = t_card->next();
        t_card->append(p_card);
    }
    else
    {
        TsDLlist *t_head = m_cards;
        p_card->insertto(t_head);
        m_cards = static_cast<TsCard *>(t_head);
    }
}

// [SECTION] Simple fields

static void TsStackReplaceString(TsStringRef &x_field, TsStringRef p_value)
{
    TsStringRef t_old = x_field;
    x_field = TsValueRetain(p_value != nullptr ? p_value : kTsEmptyString);
    TsValueRelease(t_old);
}

void TsStack::setfilename(TsStringRef p_filename) { TsStackReplaceString(m_filename, p_filename); }
void TsStack::settitle(TsStringRef p_title) { TsStackReplaceString(m_title, p_title); }
void TsStack::setexternals(TsStringRef p_externals) { TsStackReplaceString(m_externals, p_externals); }
void TsStack::setstackfiles(TsStringRef p_stackfiles) { TsStackReplaceString(m_stackfiles, p_stackfiles); }

void TsStack::setmenubar(TsNameRef p_name)
{
    TsNameRef t_old = m_menubar;
    m_menubar = TsValueRetain(p_name != nullptr ? p_name : kTsEmptyName);
    TsValueRelease(t_old);
}

void TsStack::getsizelimits(uint16_t &r_minw, uint16_t &r_minh, uint16_t &r_maxw, uint16_t &r_maxh) const
{
    r_minw = m_minwidth;
    r_minh = m_minheight;
    r_maxw = m_maxwidth;
    r_maxh = m_maxheight;
}

void TsStack::setsizelimits(uint16_t p_minw, uint16_t p_minh, uint16_t p_maxw, uint16_t p_maxh)
{
    m_minwidth = p_minw;
    m_minheight = p_minh;
    m_maxwidth = p_maxw;
    m_maxheight = p_maxh;
}

void TsStack::setlinkatts(TsLinkAtts *p_atts)
{
    TsLinkAttsFree(m_linkatts);
    m_linkatts = p_atts;
}

// [SECTION] Unique ids

// Collects the ids of a stack's objects and renumbers the children of
// groups whose ids an earlier object already has.
class TsStackIdCheckVisitor : public TsObjectVisitor
{
public:
    explicit TsStackIdCheckVisitor(TsStack *p_stack) : m_stack(p_stack), m_ids(nullptr), m_count(0), m_capacity(0),
                                                       m_largest(0), m_changed(0), m_failed(false)
    {
        // The ids a stack gave out lie below its counter, most of them
        // densely: those take one bit each. Any other id goes to the set.
        uint32_t t_counter = p_stack->getid();
        uint32_t t_limit = t_counter < kBitsLimit ? t_counter + 1 : kBitsLimit;
        if (TsMemoryNewArray((t_limit + 63) / 64, m_bits))
            m_bit_limit = t_limit;
    }
    ~TsStackIdCheckVisitor() override
    {
        TsMemoryDeleteArray(m_ids);
        TsMemoryDeleteArray(m_bits);
    }

    // The stack's own id is its counter, not an object's id.
    bool OnStack(TsObject *) override { return true; }
    bool OnObject(TsObject *p_object) override
    {
        uint32_t t_id = p_object->getid();
        if (t_id > m_largest)
            m_largest = t_id;
        // One probe finds or adds the id; only an id seen before asks where
        // the object lies.
        if (add(t_id))
            return true;
        bool t_nested = p_object->getparent() != nullptr && p_object->getparent()->gettype() == kTsObjectTypeGroup;
        if (t_nested)
        {
            // Nothing names a group's child by id from outside: it can take
            // a fresh one.
            fprintf(stderr, "ERROR: found duplicate id %u\n", t_id);
            m_renumber.push(p_object);
        }
        return true;
    }

    void finish()
    {
        // The counter must stay above every id so that new ids are fresh.
        if (m_largest > m_stack->getid())
            m_stack->setid(m_largest);
        for (uint32_t i = 0; i < m_renumber.count; i++)
        {
            m_stack->uncacheobjectbyid(m_renumber.items[i]);
            m_renumber.items[i]->setid(m_stack->newid());
            m_changed++;
        }
    }
    uint32_t changed() const { return m_changed; }

private:
    // A small growing array of object pointers.
    struct Pending
    {
        TsObject **items = nullptr;
        uint32_t count = 0;
        uint32_t capacity = 0;
        ~Pending() { TsMemoryDeleteArray(items); }
        void push(TsObject *p_object)
        {
            if (count == capacity && !TsMemoryResizeArray(capacity == 0 ? 8 : capacity * 2, items, capacity))
                return;
            items[count++] = p_object;
        }
    };

    // The ids seen above the bits form an open-addressing hash set (a slot
    // of 0 is empty; the id 0 has a flag of its own), so that a stack of any
    // size is checked in linear time whatever order its ids come in.
    static uint32_t slotof(uint32_t p_id, uint32_t p_capacity)
    {
        return (p_id * 2654435761u) & (p_capacity - 1);
    }
    // Adds [p_id]: false when it was there already; true when it is new,
    // or could not be kept for want of memory.
    bool add(uint32_t p_id)
    {
        if (p_id == 0)
        {
            bool t_new = !m_has_zero;
            m_has_zero = true;
            return t_new;
        }
        if (p_id < m_bit_limit)
        {
            uint64_t t_bit = uint64_t(1) << (p_id & 63);
            bool t_new = (m_bits[p_id >> 6] & t_bit) == 0;
            m_bits[p_id >> 6] |= t_bit;
            return t_new;
        }
        if (m_capacity != 0)
            for (uint32_t i = slotof(p_id, m_capacity); m_ids[i] != 0; i = (i + 1) & (m_capacity - 1))
                if (m_ids[i] == p_id)
                    return false;
        // At most half full.
        if (2 * (m_count + 1) > m_capacity)
        {
            uint32_t t_capacity = m_capacity == 0 ? 64 : m_capacity * 2;
            uint32_t *t_ids = nullptr;
            uindex_t t_size = 0;
            if (!TsMemoryResizeArray(t_capacity, t_ids, t_size))
            {
                m_failed = true;
                return true;
            }
            for (uint32_t i = 0; i < t_capacity; i++)
                t_ids[i] = 0;
            for (uint32_t i = 0; i < m_capacity; i++)
                if (m_ids[i] != 0)
                {
                    uint32_t j = slotof(m_ids[i], t_capacity);
                    while (t_ids[j] != 0)
                        j = (j + 1) & (t_capacity - 1);
                    t_ids[j] = m_ids[i];
                }
            TsMemoryDeleteArray(m_ids);
            m_ids = t_ids;
            m_capacity = t_capacity;
        }
        uint32_t i = slotof(p_id, m_capacity);
        while (m_ids[i] != 0)
            i = (i + 1) & (m_capacity - 1);
        m_ids[i] = p_id;
        m_count++;
        return true;
    }

    // At most 2^22 ids in bits (512 KB), whatever counter a file claims.
    static constexpr uint32_t kBitsLimit = 1u << 22;

    TsStack *m_stack;
    uint64_t *m_bits = nullptr; // ids below m_bit_limit, one bit each
    uint32_t m_bit_limit = 0;
    uint32_t *m_ids;            // the set of the other ids
    uint32_t m_count;
    uint32_t m_capacity;
    uint32_t m_largest;
    uint32_t m_changed;
    bool m_failed;
    bool m_has_zero = false;
    Pending m_renumber;
};

uint32_t TsStack::ensureuniqueids()
{
    TsStackIdCheckVisitor t_visitor(this);
    visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
    t_visitor.finish();
    return t_visitor.changed();
}

// [SECTION] Backgrounds after loading

struct TsGroupPlacementCount
{
    uint32_t id;
    uint32_t count;
    TsGroup *group;
};

static int TsGroupPlacementCountCompare(const void *p_left, const void *p_right)
{
    uint32_t a = static_cast<const TsGroupPlacementCount *>(p_left)->id;
    uint32_t b = static_cast<const TsGroupPlacementCount *>(p_right)->id;
    return a < b ? -1 : a > b ? 1 : 0;
}

void TsStack::checksharedgroups()
{
    if (m_cards == nullptr || m_controls == nullptr)
        return;
    uint32_t t_groups = 0;
    TsControl *t_control = m_controls;
    do
    {
        if (t_control->gettype() == kTsObjectTypeGroup && !static_cast<TsGroup *>(t_control)->isshared())
            t_groups++;
        t_control = TsRingNext(t_control);
    } while (t_control != m_controls);
    if (t_groups == 0)
        return;

    TsGroupPlacementCount *t_entries = nullptr;
    if (!TsMemoryNewArray(t_groups, t_entries))
    {
        // Without memory for the table, ask the cards group by group.
        t_control = m_controls;
        do
        {
            TsGroup *t_group = TsGroupFromObject(t_control);
            if (t_group != nullptr && !t_group->isshared())
            {
                uint32_t t_count = 0;
                TsCard *t_card = m_cards;
                do
                {
                    if (t_card->getchildid(t_group->getid()))
                        t_count++;
                    t_card = t_card->next();
                } while (t_count < 2 && t_card != m_cards);
                if (t_count != 1)
                    t_group->setflag(true, kTsGroupFlagShared);
            }
            t_control = TsRingNext(t_control);
        } while (t_control != m_controls);
        return;
    }
    uint32_t t_index = 0;
    t_control = m_controls;
    do
    {
        TsGroup *t_group = TsGroupFromObject(t_control);
        if (t_group != nullptr && !t_group->isshared())
            t_entries[t_index++] = {t_group->getid(), 0, t_group};
        t_control = TsRingNext(t_control);
    } while (t_control != m_controls);
    qsort(t_entries, t_groups, sizeof(TsGroupPlacementCount), TsGroupPlacementCountCompare);

    TsCard *t_card = m_cards;
    do
    {
        TsObjptr *t_layers = t_card->getlayers();
        if (t_layers != nullptr)
        {
            TsObjptr *t_entry = t_layers;
            do
            {
                TsGroupPlacementCount t_key = {t_entry->getid(), 0, nullptr};
                TsGroupPlacementCount *t_found = static_cast<TsGroupPlacementCount *>(
                    bsearch(&t_key, t_entries, t_groups, sizeof(TsGroupPlacementCount), TsGroupPlacementCountCompare));
                if (t_found != nullptr)
                    t_found->count++;
                t_entry = t_entry->next();
            } while (t_entry != t_layers);
        }
        t_card = t_card->next();
    } while (t_card != m_cards);

    for (uint32_t i = 0; i < t_groups; i++)
        if (t_entries[i].count != 1)
            t_entries[i].group->setflag(true, kTsGroupFlagShared);
    TsMemoryDeleteArray(t_entries);
}

// [SECTION] Script from the command line

bool TsStack::setscript_from_commandline(TsStringRef p_text)
{
    setscript(p_text);
    const char *t_cmd = "";
    char *t_cmd_text = nullptr;
    if (Tscmd != nullptr && TsStringConvertToCString(Tscmd, t_cmd_text))
        t_cmd = t_cmd_text;
    bool t_ok = true;
    if (!parsescript(false, true))
    {
        uint16_t t_line = 0, t_column = 0;
        TsAutoStringRef t_list;
        if (Tsperror != nullptr)
        {
            Tsperror->geterrorloc(t_line, t_column);
            Tsperror->copyasstringref(t_list.Out());
        }
        TsObjectReportParseError(this, t_list.Get(), t_line, t_column);
        t_ok = false;
    }
    else
    {
        uint32_t t_count = 0;
        for (uint32_t t_type = HT_MESSAGE; t_type <= HT_MAX; t_type++)
            t_count += gethandlers() != nullptr ? gethandlers()->gethandlercount(Handler_type(t_type)) : 0;
        if (t_count == 0)
        {
            fprintf(stderr, "%s: Script has no handlers\n", t_cmd);
            t_ok = false;
        }
    }
    TsMemoryDeallocate(t_cmd_text);
    return t_ok;
}
