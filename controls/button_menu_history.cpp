// The menu history of a button: the line chosen by script (menuHistory),
// the pick path of pulldown, popup and cascade menus built from the menu
// text, the selected line's range, and the label an option or combo-box
// menu shows for its chosen line.

#include "controls/button.h"

#include "controls/menu_parse.h"
#include "objects/names.h"
#include "script/exec_context.h"
#include "text/field.h"

#include <vector>

namespace
{
// Follows the parse to line [target]: the components of the path to it,
// one a level, each the item's tag or its label.
class TsMenuPickBuilder : public IParseMenuCallback
{
public:
    explicit TsMenuPickBuilder(uint32_t p_target) : m_target(p_target) {}
    ~TsMenuPickBuilder() override
    {
        for (TsStringRef t_component : m_components)
            if (t_component != nullptr)
                TsValueRelease(t_component);
    }
    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (m_done)
            return false;
        // The tag wins over the label, and the item's kTsMenuItemTagPath flag is set or cleared to
        // record which of the two went into the path.
        TsStringRef t_component = p_item->tag;
        if (t_component != nullptr && !TsStringIsEmpty(t_component))
            p_item->flags |= kTsMenuItemTagPath;
        else
        {
            t_component = p_item->label;
            p_item->flags &= ~kTsMenuItemTagPath;
        }
        // The components at this depth and deeper go; this one takes its
        // depth (a depth past the path's end starts at its end).
        size_t t_depth = p_item->depth < m_components.size() ? p_item->depth : m_components.size();
        // With "File", "Open", "Recent" held and an item "Save" of depth 1 arriving, "Recent" and
        // "Open" are popped and the path becomes "File", "Save".
        while (m_components.size() > t_depth)
        {
            if (m_components.back() != nullptr)
                TsValueRelease(m_components.back());
            m_components.pop_back();
        }
        // A null component still takes its slot, so an entry's index stays equal to its level in
        // the path.
        m_components.push_back(t_component != nullptr ? TsValueRetain(t_component) : nullptr);
        m_count++;
        // Items are counted from 1 across all depths. A target beyond the last item is never met,
        // so count and path end as those of the last item.
        if (m_count == m_target)
            m_done = true;
        return true;
    }
    uint32_t count() const { return m_count; }
    // The path joined with "|", level 0 first; a new reference.
    bool path(TsStringRef &r_path) const
    {
        TsStringRef t_path = nullptr;
        if (!TsStringCreateMutable(0, t_path))
            return false;
        // The separator goes before each component but the first, even a null one: "File", null,
        // "Open" gives "File||Open".
        for (size_t i = 0; i < m_components.size(); i++)
            if ((i != 0 && !TsStringAppendChar(t_path, '|')) ||
                (m_components[i] != nullptr && !TsStringAppend(t_path, m_components[i])))
            {
                TsValueRelease(t_path);
                return false;
            }
        return TsStringCopyAndRelease(t_path, r_path);
    }

private:
    uint32_t m_target;
    uint32_t m_count = 0;
    bool m_done = false;
    // Each non-null entry holds its own reference, given up when it is popped or in the
    // destructor.
    std::vector<TsStringRef> m_components;
};

// Counts newlines plus one, so "a\nb" gives 2, "a\n" also gives 2 and an empty text gives 1.
uint32_t LineCount(TsStringRef p_text)
{
    uindex_t t_length = TsStringGetLength(p_text);
    uint32_t t_count = 1;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(p_text, i) == '\n')
            t_count++;
    return t_count;
}
} // namespace

// Returns the zero-based offset and length of line m_menuhistory, without its newline. For
// "ab\ncd\ne" and history 2 the start moves to 3 and the end stops at 5, giving (3, 2). Length 0
// stands for no menu text, history 0 or a line past the end, but also for a blank line.
TsRange TsButton::getmenurange() const
{
    if (m_menustring == nullptr || TsStringIsEmpty(m_menustring) || m_menuhistory == 0)
        return TsRangeMake(0, 0);
    uindex_t t_length = TsStringGetLength(m_menustring);
    uindex_t t_start = 0;
    for (uint32_t t_line = 1; t_line < m_menuhistory; t_line++)
    {
        while (t_start < t_length && TsStringGetCharAtIndex(m_menustring, t_start) != '\n')
            t_start++;
        // The text ran out before another newline, so it has fewer lines than m_menuhistory.
        if (t_start >= t_length)
            return TsRangeMake(0, 0);
        t_start++;
    }
    uindex_t t_end = t_start;
    while (t_end < t_length && TsStringGetCharAtIndex(m_menustring, t_end) != '\n')
        t_end++;
    return TsRangeMake(t_start, t_end - t_start);
}

// Brings the label, the entry field and kTsButtonFlagHasLabel in line with the chosen line. True
// means the label changed; false covers an unchanged label, tabs, other menu modes and a failed
// copy.
bool TsButton::resetlabel()
{
    if (istabbed())
    {
        settabs();
        return false;
    }
    if (m_menumode != kTsButtonMenuOption && m_menumode != kTsButtonMenuComboBox)
        return false;
    if (m_menustring == nullptr || TsStringIsEmpty(m_menustring))
    {
        if (m_entry != nullptr)
            m_entry->settext(0, kTsEmptyString, false);
        // Read before the old label is released, since the result tells whether a non-empty label
        // was lost.
        bool t_had = m_label != nullptr && !TsStringIsEmpty(m_label);
        if (m_label != nullptr)
            TsValueRelease(m_label);
        m_label = TsValueRetain(kTsEmptyString);
        m_flags &= ~kTsButtonFlagHasLabel;
        return t_had;
    }
    TsRange t_range = getmenurange();
    TsStringRef t_text = nullptr;
    if (t_range.length == 0)
    {
        m_menuhistory = 1;
        // Retained so that t_text is an owned reference on both branches, and the code below can
        // release it or keep it alike.
        t_text = TsValueRetain(kTsEmptyString);
    }
    else if (!TsStringCopySubstring(m_menustring, t_range, t_text))
        return false;
    // Written before the comparison, so the field is refreshed even when the label turns out to be
    // the same.
    if (m_entry != nullptr)
        m_entry->settext(0, t_text, false);
    m_flags |= kTsButtonFlagHasLabel;
    if (m_label != nullptr && TsStringIsEqualTo(m_label, t_text, kTsUnicodeCompareOptionExact))
    {
        TsValueRelease(t_text);
        return false;
    }
    if (m_label != nullptr)
        TsValueRelease(m_label);
    // The label takes over the reference held by t_text, so nothing is retained or released here.
    m_label = t_text;
    return true;
}

// For pulldown, popup and cascade menus the number counts parsed items and the message carries a
// path. For the other modes it counts text lines and the message carries the new and old line
// texts.
void TsButton::setmenuhistory(uint32_t p_line)
{
    if (m_menustring == nullptr || TsStringIsEmpty(m_menustring))
        return;
    if (m_menumode == kTsButtonMenuPulldown || m_menumode == kTsButtonMenuPopup ||
        m_menumode == kTsButtonMenuCascade)
    {
        TsMenuPickBuilder t_builder(p_line);
        if (!TsParseMenuString(m_menustring, &t_builder, m_menumode))
            return;
        // The builder's count is stored rather than p_line, so a number past the last item becomes
        // that of the last item.
        m_menuhistory = uint16_t(t_builder.count());
        TsStringRef t_path = nullptr;
        if (t_builder.path(t_path))
        {
            message_with_valueref_args(TsM_menu_pick, t_path);
            TsValueRelease(t_path);
        }
        resetlabel();
        return;
    }
    uint32_t t_count = LineCount(m_menustring);
    // Clamped to the lines that exist: with three lines, 9 becomes 3 and 0 becomes 1.
    uint32_t t_line = p_line > t_count ? t_count : p_line;
    if (t_line < 1)
        t_line = 1;
    // Choosing the current line again refreshes the label but sends no message and forces no
    // redraw.
    if (t_line == m_menuhistory)
    {
        resetlabel();
        return;
    }
    // Must be taken before m_menuhistory changes, because getmenurange reads that field.
    TsRange t_old = getmenurange();
    m_menuhistory = uint16_t(t_line);
    TsRange t_new = getmenurange();
    // A named menu or a pressed button holds back only the message; the new history, label and
    // redraw still follow.
    if ((m_menuname == nullptr || TsNameIsEmpty(m_menuname)) && getstate(kTsObjectStatePressed) == 0)
    {
        // Both start as null because a failed first copy skips the second, and the releases below
        // test each one.
        TsStringRef t_new_text = nullptr, t_old_text = nullptr;
        if (TsStringCopySubstring(m_menustring, t_new, t_new_text) &&
            TsStringCopySubstring(m_menustring, t_old, t_old_text))
            message_with_valueref_args(TsM_menu_pick, t_new_text, t_old_text);
        if (t_new_text != nullptr)
            TsValueRelease(t_new_text);
        if (t_old_text != nullptr)
            TsValueRelease(t_old_text);
    }
    resetlabel();
    redrawall();
}

// [SECTION] The selected chunk, line and text

void TsButton::selectedchunk(TsStringRef &r_text)
{
    // Turns the zero-based range into one-based, inclusive positions: (3, 2) reads "char 4 to 5",
    // and an empty range at 0 reads "char 1 to 0".
    TsRange t_range = getmenurange();
    TsExecContext t_context;
    uint32_t t_number = 0;
    GetNumber(t_context, 0, t_number);
    if (!TsStringFormat(r_text, "char %d to %d of button %d", int(t_range.offset + 1),
                        int(t_range.offset + t_range.length), int(t_number)))
        r_text = TsValueRetain(kTsEmptyString);
}

void TsButton::selectedline(TsStringRef &r_text)
{
    TsExecContext t_context;
    uint32_t t_number = 0;
    GetNumber(t_context, 0, t_number);
    if (!TsStringFormat(r_text, "line %d of button %d", int(m_menuhistory), int(t_number)))
        r_text = TsValueRetain(kTsEmptyString);
}

void TsButton::selectedtext(TsStringRef &r_text)
{
    // With an entry field the label text is the answer, and the menu line is not looked up.
    if (m_entry != nullptr)
    {
        r_text = TsValueRetain(getlabeltext());
        return;
    }
    TsRange t_range = getmenurange();
    // The (0, 0) range of an absent line copies as an empty string, so it needs no case of its
    // own.
    if (m_menustring == nullptr || !TsStringCopySubstring(m_menustring, t_range, r_text))
        r_text = TsValueRetain(kTsEmptyString);
}
