// The group: its ring of children, their lookup by ordinal, id and name,
// opening and closing with its card, copying with or without the children's
// ids, deletion, and the visit of its contents.

#include "objects/group.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/names.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/name_matching.h"
#include "script/number_format.h"
#include "script/random.h"

// The width of scrollbars made for groups.
constexpr uint16_t kTsGroupScrollbarWidth = 20;

// The label starts as a retained empty string and setlabel turns null into the same, so m_label
// holds a string for the group's whole life and the destructor can release it without a test.
TsGroup::TsGroup()
    : m_controls(nullptr), m_kfocused(nullptr), m_lastkfocused(nullptr), m_pendingkfocused(nullptr),
      m_mfocused(nullptr), m_vscrollbar(nullptr), m_hscrollbar(nullptr), m_hscrollpos(0), m_vscrollpos(0),
      m_scrollbarwidth(kTsGroupScrollbarWidth), m_label(TsValueRetain(kTsEmptyString)), m_minrect{0, 0, 0, 0},
      m_layernumber(kTsGroupLayerTop), m_mousegrabbed(false), m_lockupdates(false), m_clipstorect(false)
{
    m_flags |= kTsObjectFlagTraversalOn | kTsGroupFlagRadioBehavior | kTsGroupFlagGroupOnly;
    m_flags &= ~(kTsObjectFlagShowBorder | kTsObjectFlagOpaque);
}

// The focus fields start null instead of being copied, because they would point at children of the
// source group. The scroll position, label, minimum rectangle and clipping setting are carried
// over. The children and both scrollbars are cloned one by one in the body, so that the two groups
// share no control.
TsGroup::TsGroup(const TsGroup &p_source, bool p_copy_ids)
    : TsControl(p_source), m_controls(nullptr), m_kfocused(nullptr), m_lastkfocused(nullptr),
      m_pendingkfocused(nullptr), m_mfocused(nullptr), m_vscrollbar(nullptr), m_hscrollbar(nullptr),
      m_hscrollpos(p_source.m_hscrollpos), m_vscrollpos(p_source.m_vscrollpos),
      m_scrollbarwidth(p_source.m_scrollbarwidth), m_label(TsValueRetain(p_source.m_label)),
      m_minrect(p_source.m_minrect), m_layernumber(kTsGroupLayerTop), m_mousegrabbed(false), m_lockupdates(false),
      m_clipstorect(p_source.m_clipstorect)
{
    if (p_source.m_controls != nullptr)
    {
        TsControl *t_child = p_source.m_controls;
        do
        {
            // A nested group goes through doclone because clone has no parameter for the ids; this
            // way p_copy_ids reaches every depth. Each copy is made unattached, as it is linked
            // into this ring below.
            TsControl *t_copy;
            if (t_child->gettype() == kTsObjectTypeGroup)
                t_copy = static_cast<TsGroup *>(t_child)->doclone(false, 0, p_copy_ids, false);
            else
                t_copy = t_child->clone(false, 0, false);
            // A child whose clone fails is left out and the copying goes on, so the copy may hold
            // fewer controls than its source.
            if (t_copy != nullptr)
            {
                if (p_copy_ids)
                    t_copy->setid(t_child->getid());
                t_copy->setparent(this);
                TsRingAppend(m_controls, t_copy);
            }
            t_child = TsRingNext(t_child);
        } while (t_child != p_source.m_controls);
    }
    // The scrollbars are not members of the m_controls ring, so each step that walks the children
    // (copying, opening, closing, destroying) has to treat them separately.
    if (p_source.m_vscrollbar != nullptr)
    {
        m_vscrollbar = p_source.m_vscrollbar->clone(false, 0, false);
        if (m_vscrollbar != nullptr)
        {
            m_vscrollbar->setparent(this);
            m_vscrollbar->allowmessages(false);
        }
    }
    if (p_source.m_hscrollbar != nullptr)
    {
        m_hscrollbar = p_source.m_hscrollbar->clone(false, 0, false);
        if (m_hscrollbar != nullptr)
        {
            m_hscrollbar->setparent(this);
            m_hscrollbar->allowmessages(false);
        }
    }
}

TsGroup::~TsGroup()
{
    // Closing walks the children and scrollbars, so it has to be finished before any of them is
    // destroyed below. A group opened twice is closed twice.
    while (m_open_count != 0)
        close();
    TsValueRelease(m_label);
    // Each child is unlinked before it is destroyed, which moves m_controls on to the next one;
    // the loop ends when the last removal leaves it null.
    while (m_controls != nullptr)
    {
        TsControl *t_child = m_controls;
        TsRingRemove(m_controls, t_child);
        t_child->destroy();
    }
    if (m_vscrollbar != nullptr)
        m_vscrollbar->destroy();
    if (m_hscrollbar != nullptr)
        m_hscrollbar->destroy();
}

void TsGroup::setlabel(TsStringRef p_label)
{
    // The new value is retained before the old one is released, so that passing the current label
    // back in cannot free it in between.
    TsStringRef t_old = m_label;
    m_label = TsValueRetain(p_label != nullptr ? p_label : kTsEmptyString);
    TsValueRelease(t_old);
}

// [SECTION] Margins

void TsGroup::notemargins()
{
    // The flag is worked out anew from all four margins: one that differs from the default sets
    // it, and it is cleared again once the last differing margin is put back.
    bool t_default = m_left_margin == defaultmargin && m_right_margin == defaultmargin &&
                     m_top_margin == defaultmargin && m_bottom_margin == defaultmargin;
    setflag(!t_default, kTsGroupFlagMargins);
}

void TsGroup::SetLeftMargin(TsExecContext &ctxt, int32_t p_margin)
{
    // The base setter has to run first, as notemargins reads the stored fields and not the
    // argument. The other margin setters keep the same order.
    TsControl::SetLeftMargin(ctxt, p_margin);
    notemargins();
}

void TsGroup::SetRightMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetRightMargin(ctxt, p_margin);
    notemargins();
}

void TsGroup::SetTopMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetTopMargin(ctxt, p_margin);
    notemargins();
}

void TsGroup::SetBottomMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetBottomMargin(ctxt, p_margin);
    notemargins();
}

void TsGroup::SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins)
{
    TsControl::SetMargins(ctxt, p_margins);
    notemargins();
}

// [SECTION] Children

// Runs [p_action] on each control of the ring headed by [p_head] in order.
// The head is re-read after each control, as an action may change the ring.
template <typename F>
static void TsGroupEachChild(TsControl *const &p_head, F p_action)
{
    if (p_head == nullptr)
        return;
    TsControl *t_child = p_head;
    do
    {
        // The action must leave its control linked in this ring, since the next one is read from
        // that control afterwards. A control removed from its list points at itself, and the walk
        // would then not get back to the head.
        p_action(t_child);
        t_child = TsRingNext(t_child);
    } while (t_child != p_head);
}

// The first control [p_find] answers for a control of the ring headed by
// [p_head], in ring order, or null.
template <typename F>
static TsControl *TsGroupFirstFound(TsControl *const &p_head, F p_find)
{
    if (p_head == nullptr)
        return nullptr;
    TsControl *t_child = p_head;
    do
    {
        // The search stops at the first hit. A counter that the callable captures by reference
        // therefore keeps its value from one control to the next, which the lookups by number
        // depend on.
        TsControl *t_found = p_find(t_child);
        if (t_found != nullptr)
            return t_found;
        t_child = TsRingNext(t_child);
    } while (t_child != p_head);
    return nullptr;
}

void TsGroup::setcontrols(TsControl *p_ring)
{
    // The ring is taken over as it stands: only the parents of its controls are set. Controls of
    // the ring held before are neither closed nor destroyed, and none of the new ones is opened to
    // the group's count.
    m_controls = p_ring;
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->setparent(this); });
}

void TsGroup::appendcontrol(TsControl *p_control)
{
    p_control->setparent(this);
    TsRingAppend(m_controls, p_control);
    // The child is brought up to the group's open count, so that later calls of close stay
    // balanced. In a group opened twice, a closed child is opened twice; one that is already open
    // more often is left as it is.
    while (p_control->getopencount() < m_open_count)
        p_control->open();
}

void TsGroup::clearfocus(TsControl *p_control)
{
    // The grab goes together with m_mfocused, as it has no meaning without the control that held
    // it.
    if (m_mfocused == p_control)
    {
        m_mfocused = nullptr;
        m_mousegrabbed = false;
    }
    if (m_lastkfocused == p_control)
        m_lastkfocused = nullptr;
    if (m_pendingkfocused == p_control)
        m_pendingkfocused = nullptr;
    if (m_kfocused == p_control)
    {
        // Losing m_kfocused means that this group no longer holds the focus for its parent either,
        // so the clearing climbs from group to group. It ends at the first one whose m_kfocused is
        // not the group below it, or at an owner that is no group.
        m_kfocused = nullptr;
        TsGroup *t_parent = TsGroupFromObject(m_parent);
        if (t_parent != nullptr)
            t_parent->clearfocus(this);
    }
}

void TsGroup::removecontrol(TsControl *p_control, bool p_clear_focus)
{
    // The rectangle is taken while the child still belongs to the group, as the steps below change
    // its parent and the group's extent. It is needed at the end to redraw the area the child
    // covered.
    TsRectangle t_shown = p_control->geteffectiverect();
    TsRingRemove(m_controls, p_control);
    // The child was opened as often as the group; an extra opening of its
    // own (a relayered control kept open while it moves) stays.
    for (uint32_t i = 0; i < m_open_count && p_control->getopencount() != 0; i++)
        p_control->close();
    // The focus fields never keep a child that left.
    (void)p_clear_focus;
    clearfocus(p_control);
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack != nullptr)
        t_stack->uncachecontrol(p_control);
    // The child is not destroyed: it goes on living under the stack, or without a parent when the
    // group has no stack, and the caller decides what becomes of it.
    p_control->setparent(t_stack);
    // The group follows its children that are left; where that did not
    // draw it whole, the part the child covered is drawn again.
    if (!computeminrect(false))
        layer_redrawrect(t_shown);
}

void TsGroup::relayercontrol(TsControl *p_control, TsControl *p_before)
{
    if (p_control == p_before)
        return;
    // Nothing is done when the control already stands in its place; a null p_before means the end
    // of the ring. The head needs the extra test because the ring is circular: in A, B, C the
    // control after C is A, yet moving C before A has to give C, A, B.
    if (p_before != nullptr ? TsRingNext(p_control) == p_before && p_before != m_controls
                            : TsRingLast(m_controls) == p_control)
        return;
    TsRingRemove(m_controls, p_control);
    TsRingInsertBefore(m_controls, p_control, p_before);
}

void TsGroup::relayercontrol_remove(TsControl *p_control)
{
    // This is just the unlinking half of a move. Unlike removecontrol it leaves the open count,
    // the focus fields and the parent alone, so that relayercontrol_insert can put the control
    // back in without closing it.
    TsRingRemove(m_controls, p_control);
}

void TsGroup::relayercontrol_insert(TsControl *p_control, TsControl *p_before)
{
    // The parent is set here because the control may come from another owner. Its open count is
    // not matched to the group's, as appendcontrol would do.
    p_control->setparent(this);
    TsRingInsertBefore(m_controls, p_control, p_before);
}

// Answers how many levels of groups the control contains, counting itself: 0 for a control that is
// no group, 1 for a group without inner groups, 2 for a group that holds such a group.
uint32_t TsGroupNestingOf(TsControl *p_control)
{
    TsGroup *t_group = TsGroupFromObject(p_control);
    if (t_group == nullptr)
        return 0;
    uint32_t t_deepest = 0;
    TsControl *t_children = t_group->getcontrols();
    TsGroupEachChild(t_children, [&](TsControl *t_child) {
        uint32_t t_depth = TsGroupNestingOf(t_child);
        if (t_depth > t_deepest)
            t_deepest = t_depth;
    });
    return t_deepest + 1;
}

// Counts the unbroken run of groups from the object upwards, the object included. A group placed
// directly on a card gives 1 and a group inside it gives 2, but a button inside either gives 0,
// because the run ends at the button itself.
uint32_t TsGroupLevelOf(TsObject *p_object)
{
    uint32_t t_level = 0;
    for (TsObject *t_owner = p_object; t_owner != nullptr && t_owner->gettype() == kTsObjectTypeGroup;
         t_owner = t_owner->getparent())
        t_level++;
    return t_level;
}

// [SECTION] Lists of children

bool TsGroupAppendListEntry(TsExecContext &ctxt, TsListRef p_list, TsControl *p_control, bool p_ids)
{
    if (p_ids)
        return TsListAppendFormat(p_list, "%d", int32_t(p_control->getid()));
    TsStringRef t_name = nullptr;
    p_control->GetShortName(ctxt, t_name);
    // A missing name, an error left in the context and a failed append all count as failure; the
    // name is released in each case.
    bool t_done = t_name != nullptr && !ctxt.HasError() && TsListAppend(p_list, t_name);
    TsValueRelease(t_name);
    return t_done;
}

bool TsGroupAppendChildList(TsExecContext &ctxt, TsListRef p_list, TsGroup *p_group, bool p_ids, bool p_deep)
{
    // Each level builds a list of its own and adds it to the outer one as a single item once it is
    // complete, so a failure part way adds nothing of this level to p_list.
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
        return false;
    bool t_done = true;
    TsControl *t_children = p_group->getcontrols();
    TsGroupEachChild(t_children, [&](TsControl *t_child) {
        // TsGroupEachChild cannot be stopped early, so after a failure the remaining children are
        // passed over here.
        if (!t_done)
            return;
        t_done = TsGroupAppendListEntry(ctxt, t_list, t_child, p_ids);
        TsGroup *t_inner = TsGroupFromObject(t_child);
        // The contents of an inner group follow directly after its own entry. With a button A and
        // a group H that holds B and C, the deep list reads A, H, B, C and the shallow one A, H.
        if (t_done && p_deep && t_inner != nullptr)
            t_done = TsGroupAppendChildList(ctxt, t_list, t_inner, p_ids, true);
    });
    t_done = t_done && TsListAppend(p_list, t_list);
    TsValueRelease(t_list);
    return t_done;
}

// The list of [p_group]'s children as a string; a failure stops the get.
static void TsGroupGetList(TsExecContext &ctxt, TsGroup *p_group, bool p_ids, bool p_deep, TsStringRef &r_list)
{
    // The result is null until the text has been copied, so a caller can tell a failure from an
    // empty list.
    r_list = nullptr;
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The children's list is the one item of an outer list, whose text is
    // then the children's text.
    if (!TsGroupAppendChildList(ctxt, t_list, p_group, p_ids, p_deep) || !TsListCopyAsString(t_list, r_list))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_list);
}

void TsGroup::GetChildControlIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsGroupGetList(ctxt, this, true, false, r_list);
}

void TsGroup::GetChildControlNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsGroupGetList(ctxt, this, false, false, r_list);
}

void TsGroup::GetControlIds(TsExecContext &ctxt, uint32_t, TsStringRef &r_list)
{
    // The number argument is ignored. These two getters descend into inner groups, whereas the two
    // for child controls list the direct children alone.
    TsGroupGetList(ctxt, this, true, true, r_list);
}

void TsGroup::GetControlNames(TsExecContext &ctxt, uint32_t, TsStringRef &r_list)
{
    TsGroupGetList(ctxt, this, false, true, r_list);
}

void TsGroup::ensureids()
{
    // New ids come from the stack, so a group that is not yet under one is left untouched.
    TsStack *t_stack = TsStackFromObject(getstack());
    if (m_controls == nullptr || t_stack == nullptr)
        return;
    TsControl *t_child = m_controls;
    do
    {
        // An id of 0 marks a control that has none yet; existing ids are kept, so the call can be
        // repeated. The group's own id is not looked at here, only those below it.
        if (t_child->getid() == 0)
            t_child->setid(t_stack->newid());
        if (t_child->gettype() == kTsObjectTypeGroup)
            static_cast<TsGroup *>(t_child)->ensureids();
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
}

// [SECTION] Lookup

static bool TsGroupKindFits(uint32_t p_type)
{
    // A search for groups and one for any control both accept a group itself. count and findnum
    // share this test, so that a number worked out by one leads to the same control in the other.
    return p_type == kTsObjectTypeGroup || p_type == kTsObjectTypeAnyControl;
}

// Adds the matching controls to x_count, a group before its contents, and answers true when the
// walk has to end. Callers must pass that answer on at once, otherwise controls behind p_stop
// would be counted too.
bool TsGroup::count(uint32_t p_type, TsObject *p_stop, uint32_t &x_count)
{
    if (p_type == kTsObjectTypeCard)
    {
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_stack == nullptr)
            return true;
        uint32_t t_cards = 0;
        // The background is a setting of the stack that its count works under, so it has to be
        // cleared again straight after the call. The answer is true on this path, as the stack has
        // counted the cards and no further walk is wanted.
        t_stack->setbackground(this);
        t_stack->count(kTsObjectTypeCard, 0, p_stop, t_cards);
        t_stack->clearbackground();
        x_count += t_cards;
        return true;
    }
    if (TsGroupKindFits(p_type))
        x_count++;
    // The stop is tested after the group was counted, so p_stop is included in the total. Counting
    // groups in G, which holds the groups H and K, up to H gives 2.
    if (p_stop == this)
        return true;
    if (m_controls == nullptr)
        return false;
    TsControl *t_child = m_controls;
    do
    {
        if (t_child->count(p_type, p_stop, x_count))
            return true;
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
    return false;
}

TsControl *TsGroup::findnum(uint32_t p_type, uint32_t &x_number)
{
    if (TsGroupKindFits(p_type))
    {
        // x_number is the number of matches still to be skipped, and it is shared by reference
        // through the whole walk. With 1 and a search for groups, G lowers it to 0 and its first
        // inner group is the answer.
        if (x_number == 0)
            return this;
        x_number--;
    }
    if (m_controls == nullptr)
        return nullptr;
    return TsGroupFirstFound(m_controls, [&](TsControl *t_child) { return t_child->findnum(p_type, x_number); });
}

TsControl *TsGroup::findname(uint32_t p_type, TsNameRef p_name)
{
    // The group is tried before its contents, so an outer group hides an inner control of the same
    // name. The contents are searched even when the group's own kind does not fit.
    if (TsGroupKindFits(p_type) && TsU_matchname(p_name, kTsObjectTypeGroup, m_name))
        return this;
    if (m_controls == nullptr)
        return nullptr;
    return TsGroupFirstFound(m_controls, [&](TsControl *t_child) { return t_child->findname(p_type, p_name); });
}

TsControl *TsGroup::findid(uint32_t p_type, uint32_t p_id, bool p_alt)
{
    if (TsGroupKindFits(p_type) && (p_id == m_id || (p_alt && p_id == m_alt_id)))
        return this;
    // Without p_alt the contents are searched for images alone. Any other type has to be looked
    // for with findchildwithid, which always descends.
    if (!(p_alt || p_type == kTsObjectTypeImage))
        return nullptr;
    return TsGroupFirstFound(m_controls, [&](TsControl *t_child) { return t_child->findid(p_type, p_id, p_alt); });
}

TsControl *TsGroup::findchildwithid(uint32_t p_type, uint32_t p_id)
{
    if (TsGroupKindFits(p_type) && p_id == m_id)
        return this;
    return TsGroupFirstFound(m_controls, [&](TsControl *t_child) {
        // Inner groups are entered by recursion because their findid, called without p_alt, would
        // not look at their contents for types other than images. Alternate ids play no part in
        // this lookup.
        return t_child->gettype() == kTsObjectTypeGroup ? static_cast<TsGroup *>(t_child)->findchildwithid(p_type, p_id)
                                                        : t_child->findid(p_type, p_id, false);
    });
}

// The child at [p_index] (0-based) among the controls of type [p_type].
static TsControl *TsGroupChildByIndex(TsControl *p_ring, uint32_t p_type, int64_t p_index)
{
    // The index is wider than the counter so that a value below 0 or beyond 32 bits is refused
    // here instead of wrapping round to some other control.
    if (p_ring == nullptr || p_index < 0 || p_index > int64_t(UINT32_MAX))
        return nullptr;
    uint32_t t_counter = uint32_t(p_index);
    // The search begins at the children, so the group itself takes no number. The counter lives
    // outside the callable and carries on from one child to the next, through inner groups as
    // well.
    return TsGroupFirstFound(p_ring, [&](TsControl *t_child) { return t_child->findnum(p_type, t_counter); });
}

TsControl *TsGroup::getchildbyordinal(uint32_t p_kind, uint32_t p_type)
{
    if (p_type < kTsObjectTypeGroup || m_controls == nullptr)
        return nullptr;
    int64_t t_index;
    // The subtraction relies on the terms from first to tenth having consecutive values: first
    // gives index 0 and tenth gives 9.
    if (p_kind >= kChunkTermFirst && p_kind <= kChunkTermTenth)
        t_index = p_kind - kChunkTermFirst;
    else if (p_kind == kChunkTermLast || p_kind == kChunkTermMiddle || p_kind == kChunkTermAny)
    {
        uint32_t t_count = 0;
        // count starts with the group itself, which is why one is taken off below when its kind
        // fits. For any control in a group of four, the count is 5 and n is 4: last is index 3 and
        // middle is index 2, the third control.
        count(p_type, nullptr, t_count);
        // The group itself is none of its children.
        int64_t n = t_count - (TsGroupKindFits(p_type) ? 1 : 0);
        if (n <= 0)
            return nullptr;
        t_index = p_kind == kChunkTermLast ? n - 1 : p_kind == kChunkTermMiddle ? n / 2 : TsU_any(uint32_t(n));
    }
    else
        return nullptr;
    return TsGroupChildByIndex(m_controls, p_type, t_index);
}

TsControl *TsGroup::getchildbyid(uint32_t p_id, uint32_t p_type)
{
    if (p_type < kTsObjectTypeGroup)
        return nullptr;
    // Passing true lets alternate ids match and also makes inner groups search their contents. The
    // first match in ring order is the answer, and the group itself is not a candidate.
    return TsGroupFirstFound(m_controls, [&](TsControl *t_child) { return t_child->findid(p_type, p_id, true); });
}

TsControl *TsGroup::getchildbyname(TsNameRef p_name, uint32_t p_type)
{
    if (p_type < kTsObjectTypeGroup || m_controls == nullptr)
        return nullptr;
    // Numbers past 16 bits count too: a group may hold more controls.
    uint32_t t_number;
    // A name that reads as a number is taken as a position, with no second try by name: "3" means
    // the third control of the type even when another control is called "3".
    if (TsU_stoui4(TsNameGetString(p_name), t_number))
    {
        if (t_number == 0)
            return nullptr;
        // Positions count from 1 in the text and from 0 in the lookup; zero was refused above, so
        // the result cannot be negative.
        return TsGroupChildByIndex(m_controls, p_type, int64_t(t_number) - 1);
    }
    return TsGroupFirstFound(m_controls, [&](TsControl *t_child) { return t_child->findname(p_type, p_name); });
}

TsControl *TsGroup::getchild(uint32_t p_kind, TsStringRef p_text, uint32_t p_type)
{
    if (p_type < kTsObjectTypeGroup || m_controls == nullptr)
        return nullptr;
    if (p_kind == kChunkTermId)
    {
        uint32_t t_id;
        if (p_text == nullptr || !TsU_stoui4(p_text, t_id))
            return nullptr;
        return getchildbyid(t_id, p_type);
    }
    if (p_kind == kChunkTermExpression)
    {
        if (p_text == nullptr)
            return nullptr;
        // The name made here is held just for the lookup and has to be released on both outcomes,
        // before the result is returned.
        TsNameRef t_name;
        if (!TsNameCreate(p_text, t_name))
            return nullptr;
        TsControl *t_found = getchildbyname(t_name, p_type);
        TsValueRelease(t_name);
        return t_found;
    }
    return getchildbyordinal(p_kind, p_type);
}

// [SECTION] Per-card data

void *TsGroup::getdata(uint32_t p_card_id, bool p_clone)
{
    TsCdata *t_ring = nullptr;
    if (m_controls == nullptr)
        return nullptr;
    TsControl *t_child = m_controls;
    do
    {
        // An inner group answers a whole ring here and not a single entry. That still works,
        // because appendto splices in the complete ring that starts at the node it is called on.
        TsCdata *t_data = static_cast<TsCdata *>(t_child->getdata(p_card_id, p_clone));
        if (t_data != nullptr)
        {
            // appendto needs a reference to a pointer of the base type, which a TsCdata pointer
            // cannot supply, hence the local head and the cast back. The first entry found stays
            // the head and later ones join at the tail, so the data follows the order of the
            // children.
            TsDLlist *t_head = t_ring;
            t_data->appendto(t_head);
            t_ring = static_cast<TsCdata *>(t_head);
        }
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
    return t_ring;
}

void TsGroup::replacedata(void *&x_data, uint32_t p_card_id)
{
    // The same x_data passes through the children in ring order, so what one child leaves in it is
    // what the next receives. That is the order in which getdata builds its ring.
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->replacedata(x_data, p_card_id); });
}

void TsGroup::compactdata()
{
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->compactdata(); });
}

void TsGroup::resetfontindex(TsObject *p_stack)
{
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->resetfontindex(p_stack); });
    TsControl::resetfontindex(p_stack);
}

// [SECTION] Life cycle

void TsGroup::open()
{
    // The base is opened before the children and scrollbars, and m_open_count already includes
    // this opening when it is tested below.
    TsControl::open();
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->open(); });
    if (m_vscrollbar != nullptr)
        m_vscrollbar->open();
    if (m_hscrollbar != nullptr)
        m_hscrollbar->open();
    // The focus is reset on the first opening alone; opening a group that is already open leaves
    // it as it was.
    if (m_open_count == 1)
    {
        m_mousegrabbed = false;
        m_kfocused = m_lastkfocused = m_pendingkfocused = m_mfocused = nullptr;
    }
}

void TsGroup::close()
{
    // A surplus call is ignored here, before it can reach the children, whose counts would
    // otherwise fall behind the group's.
    if (m_open_count == 0)
        return;
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->close(); });
    if (m_vscrollbar != nullptr)
        m_vscrollbar->close();
    if (m_hscrollbar != nullptr)
        m_hscrollbar->close();
    TsControl::close();
}

// Whether a handler of [p_group] or of any control inside it runs now.
static bool TsGroupScriptRuns(TsControl *p_ring)
{
    if (p_ring == nullptr)
        return false;
    TsControl *t_child = p_ring;
    do
    {
        // The controls of the ring are asked, and inner groups both for themselves and for their
        // contents. The group that owns the outermost ring is not asked here.
        if (t_child->getscriptdepth() != 0)
            return true;
        if (t_child->gettype() == kTsObjectTypeGroup && TsGroupScriptRuns(static_cast<TsGroup *>(t_child)->getcontrols()))
            return true;
        t_child = TsRingNext(t_child);
    } while (t_child != p_ring);
    return false;
}

bool TsGroup::del()
{
    // Both refusals come before anything is changed, so a group that cannot be deleted stays as it
    // was, editing included.
    if ((m_flags & kTsGroupFlagCantDelete) != 0 || TsGroupScriptRuns(m_controls))
    {
        Tseerror->add(kTsExecErrorObjectCantDelete, 0, 0);
        return false;
    }
    TsStack *t_stack = TsStackFromObject(getstack());
    // A background being edited gets its controls back before it goes.
    if (t_stack != nullptr && t_stack->getediting() == this)
        t_stack->stopedit();
    if (t_stack != nullptr && t_stack->getcurcard() != nullptr)
        m_rect = t_stack->getcurcard()->getrect();
    return TsControl::del();
}

TsControl *TsGroup::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    return doclone(p_attach, p_position, false, p_invisible);
}

TsGroup *TsGroup::doclone(bool p_attach, uint16_t p_position, bool p_copy_ids, bool p_invisible)
{
    TsGroup *t_copy = new TsGroup(*this, p_copy_ids);
    if (t_copy == nullptr)
        return nullptr;
    if (p_attach)
    {
        // Attaching comes first because the stack is found through the copy's new owner. Inner
        // groups are cloned unattached by the constructor, so copying a nested group sends a
        // single message, for the outermost one.
        t_copy->attach(p_position, p_invisible);
        TsStack *t_stack = TsStackFromObject(t_copy->getstack());
        if (t_stack != nullptr && t_stack->getcurcard() != nullptr)
            t_stack->getcurcard()->message(TsM_new_background);
    }
    // A copy that was not attached has no owner yet; the caller has to link it in or destroy it.
    return t_copy;
}

bool TsGroup::opencontrols(bool p_preopen)
{
    if (m_controls == nullptr)
        return true;
    TsControl *t_child = m_controls;
    do
    {
        if (t_child->gettype() == kTsObjectTypeGroup)
        {
            // Messages go to the inner groups alone, and an outer group gets its message before
            // the groups inside it. The group this is called on is not sent one here.
            TsGroup *t_group = static_cast<TsGroup *>(t_child);
            Exec_stat t_stat = p_preopen ? t_group->conditionalmessage(kTsHandlerBitPreOpenControl, TsM_preopen_control)
                                         : t_group->conditionalmessage(kTsHandlerBitOpenControl, TsM_open_control);
            // An error ends the whole walk, at every level; any other result of the handler lets
            // it go on.
            if (t_stat == ES_ERROR || !t_group->opencontrols(p_preopen))
                return false;
        }
        // A handler may have emptied the ring. Without this test the loop would wait for the walk
        // to come back to a null head.
        if (m_controls == nullptr)
            return true;
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
    return true;
}

bool TsGroup::closecontrols()
{
    if (m_controls == nullptr)
        return true;
    TsControl *t_child = m_controls;
    do
    {
        if (t_child->gettype() == kTsObjectTypeGroup)
        {
            TsGroup *t_group = static_cast<TsGroup *>(t_child);
            // Closing runs the other way round from opening: the groups inside are told before the
            // group that holds them.
            if (!t_group->closecontrols())
                return false;
            if (t_group->conditionalmessage(kTsHandlerBitCloseControl, TsM_close_control) == ES_ERROR)
                return false;
        }
        if (m_controls == nullptr)
            return true;
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
    return true;
}

void TsGroup::recompute()
{
    TsGroupEachChild(m_controls, [&](TsControl *t_child) { t_child->recompute(); });
}

bool TsGroup::resolveparentscript()
{
    // The group's own parent script is resolved first, and the first failure ends the work, so
    // later children may be left unresolved.
    if (!TsObject::resolveparentscript())
        return false;
    if (m_controls == nullptr)
        return true;
    TsControl *t_child = m_controls;
    do
    {
        if (!t_child->resolveparentscript())
            return false;
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
    return true;
}

bool TsGroup::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    // The style decides when the group itself is shown: before its children for depth first, after
    // them for depth last. With any other style OnGroup is not called for it, but its children are
    // still visited.
    if (p_style == kTsVisitStyleDepthFirst && !p_visitor->OnGroup(this))
        return false;
    bool t_continue = true;
    if (m_controls != nullptr)
    {
        TsControl *t_child = m_controls;
        do
        {
            // The next child is read after the visit, so a visitor must not unlink or destroy the
            // control it is given.
            t_continue = t_child->visit(p_style, p_part, p_visitor);
            t_child = TsRingNext(t_child);
        } while (t_continue && t_child != m_controls);
    }
    // A child's visit that answered false also keeps a depth-last group from being shown, and the
    // false is handed up so that the outer walks stop too.
    if (t_continue && p_style == kTsVisitStyleDepthLast)
        t_continue = p_visitor->OnGroup(this);
    return t_continue;
}
