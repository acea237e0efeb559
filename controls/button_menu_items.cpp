// Menu items of a button's text marked, disabled and enabled through the
// chunk rows of the button's table: the item that starts at the chunk's
// start gains or loses a leading "(", or its marker character turns between
// unmarked and marked.

#include "controls/button.h"

#include "objects/object.h"
#include "script/property_codes.h"

#include <algorithm>

namespace
{

// Two pairs of opposite edits. A request the item already meets leaves the text alone.
enum class MenuItemChange
{
    Hilite,
    Unhilite,
    Disable,
    Enable,
};

// The button's text for [p_part], a new reference; null with the context
// in error.
TsStringRef ButtonText(TsExecContext &ctxt, TsButton *p_button, uint32_t p_part)
{
    TsExecValue t_value = {};
    if (!p_button->getprop(ctxt, p_part, kTsPropertyText, kTsEmptyName, false, t_value))
        return nullptr;
    TsStringRef t_text = nullptr;
    // The conversion releases t_value whether or not it succeeds, so no release follows here.
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
    return ctxt.HasError() ? nullptr : t_text;
}

// Reads the part's text, edits a mutable copy and writes it back through setprop only if something
// changed. Failures are reported through ctxt.
void ChangeMenuItem(TsExecContext &ctxt, TsButton *p_button, uint32_t p_part, int32_t p_start, MenuItemChange p_change)
{
    TsAutoStringRef t_text(ButtonText(ctxt, p_button, p_part));
    if (t_text.Get() == nullptr)
    {
        // An error already set by reading the text is kept; ES_ERROR only fills in when there is
        // none.
        if (!ctxt.HasError())
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_length = TsStringGetLength(t_text);
    uindex_t t_at = p_start < 0 ? 0 : std::min<uindex_t>(uindex_t(p_start), t_length);
    auto t_char = [&](uindex_t p_index) -> unichar_t {
        // Reading past the end gives 0, which matches neither "(" nor a marker letter, so the
        // tests below need no bounds checks.
        return p_index < t_length ? TsStringGetCharAtIndex(t_text, p_index) : 0;
    };
    TsAutoStringRef t_new;
    if (!TsStringMutableCopy(t_text, t_new.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_changed = false, t_made = true;
    switch (p_change)
    {
    case MenuItemChange::Disable:
        // An item that already starts with "(" gets no second one, so a single Enable undoes
        // repeated Disables.
        if (t_char(t_at) != '(')
        {
            const unichar_t t_paren = '(';
            t_made = TsStringInsertChars(t_new, t_at, &t_paren, 1);
            t_changed = true;
        }
        break;
    case MenuItemChange::Enable:
        if (t_char(t_at) == '(')
        {
            t_made = TsStringRemove(t_new, TsRangeMake(t_at, 1));
            t_changed = true;
        }
        break;
    case MenuItemChange::Hilite:
    case MenuItemChange::Unhilite:
    {
        // The marker is the item's second character, or the third when "(" leads. In "!nBold" it
        // is at 1 and Hilite gives "!cBold"; in "(!uLeft" it is at 2 and Hilite gives "(!rLeft".
        uindex_t t_marker = t_at + (t_char(t_at) == '(' ? 2 : 1);
        unichar_t t_old = t_char(t_marker), t_to = 0;
        if (p_change == MenuItemChange::Hilite)
            t_to = t_old == 'n' ? 'c' : t_old == 'u' ? 'r' : 0;
        else
            t_to = t_old == 'c' ? 'n' : t_old == 'r' ? 'u' : 0;
        // Zero means the character has no counterpart for this change, as when Hilite meets "c" or
        // "r".
        if (t_to != 0)
        {
            t_made = TsStringReplaceChars(t_new, TsRangeMake(t_marker, 1), &t_to, 1);
            t_changed = true;
        }
        break;
    }
    }
    if (!t_made)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!t_changed)
        return;
    TsExecValue t_value = {};
    // The value gets a reference of its own, apart from the one t_new gives up at the end of the
    // scope.
    TsExecTypeSetValueRef(t_value, TsValueRetain(static_cast<TsStringRef>(t_new.Get())));
    if (!p_button->setprop(ctxt, p_part, kTsPropertyText, kTsEmptyName, false, t_value) && !ctxt.HasError())
        ctxt.SetExecStat(ES_ERROR);
}

} // namespace

// The chunk's end is left unnamed because the start alone finds the item.
void TsButton::SetHiliteOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t, bool p_value)
{
    ChangeMenuItem(ctxt, this, p_part, p_start, p_value ? MenuItemChange::Hilite : MenuItemChange::Unhilite);
}

void TsButton::SetDisabledOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t, bool p_value)
{
    ChangeMenuItem(ctxt, this, p_part, p_start, p_value ? MenuItemChange::Disable : MenuItemChange::Enable);
}

// Mirrors SetDisabledOfCharChunk: true removes the leading "(" and false inserts it.
void TsButton::SetEnabledOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t, bool p_value)
{
    ChangeMenuItem(ctxt, this, p_part, p_start, p_value ? MenuItemChange::Enable : MenuItemChange::Disable);
}
