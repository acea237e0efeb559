// The place and size of every object: the rectangle, its edges, width and
// height, corners and centre, plain and effective, each setter building a
// whole new rectangle for SetRectProp; and the lock-location flag that
// decides whether a new width or height keeps the centre.

#include "objects/object.h"

#include "objects/control.h"
#include "objects/mouse_focus.h"
#include "script/geometry.h"

// [SECTION] The worker

void TsObject::SetRectProp(TsExecContext &ctxt, bool p_effective, const TsRectangle &p_rect)
{
    // A working copy, because an effective request is rewritten in place below. From the
    // conversion on, t_rect is a plain rectangle, and the comparison, the pointer tests and the
    // final move all rely on that.
    TsRectangle t_rect = p_rect;
    // The comparison and the pointer tests below use the plain m_rect, so a request in effective
    // terms has to be converted first. A plain request skips this and is used as it came.
    if (p_effective)
    {
        // Back to a plain rectangle by the difference the object model
        // makes between its two forms.
        TsRectangle t_plain = getrectangle(false);
        // Both forms are read before anything moves, so their difference belongs to the same old
        // state of the object.
        TsRectangle t_effective = getrectangle(true);
        // Each field gets the plain value minus the effective one added. With a plain rectangle at
        // x 10, width 100 and an effective one at x 8, width 104, a request for effective x 20,
        // width 124 becomes plain x 20 + 10 - 8 = 22 and width 124 + 100 - 104 = 120.
        t_rect.x = int16_t(t_rect.x + t_plain.x - t_effective.x);
        t_rect.y = int16_t(t_rect.y + t_plain.y - t_effective.y);
        // The size needs its own correction besides the origin: where the effective form is the
        // larger one, the plain size comes out smaller than the size asked for by that same
        // amount.
        t_rect.width = uint16_t(t_rect.width + t_plain.width - t_effective.width);
        t_rect.height = uint16_t(t_rect.height + t_plain.height - t_effective.height);
    }
    // Setting what is already there ends here, before the control is laid out, its owner resized
    // or the pointer refocused. The test comes after the conversion, so an effective request that
    // maps back to the current m_rect counts as no change too.
    if (t_rect.x == m_rect.x && t_rect.y == m_rect.y && t_rect.width == m_rect.width && t_rect.height == m_rect.height)
        return;

    // The pointer's control is found again afterwards when the object
    // leaves the pointer while holding it, or comes under the pointer
    // while not holding it.
    TsCard *t_mouse_card = TsObjectMouseCard(this);
    // Decided now and acted on at the end: the decision compares the old rectangle with the new
    // one, and m_rect is the old one only until the move below.
    bool t_refocus = false;
    if (t_mouse_card != nullptr)
    {
        bool t_focused = TsObjectHoldsMouseFocus(this, t_mouse_card);
        // With the pointer inside the old rectangle, only an object that holds the focus and moves
        // off the pointer needs a refocus; with the pointer outside it, only one without the focus
        // that arrives under the pointer does. An object under the pointer both before and after,
        // or at neither time, leaves the focus as it is.
        if (TsU_point_in_rect(m_rect, Tsmousex, Tsmousey))
            t_refocus = t_focused && !TsU_point_in_rect(t_rect, Tsmousex, Tsmousey);
        else
            t_refocus = !t_focused && TsU_point_in_rect(t_rect, Tsmousex, Tsmousey);
    }

    // The comparison relies on the order of the type constants: types below kTsObjectTypeGroup are
    // never asked for a control. Those, and an object whose ascontrol() gives null, take the
    // setrect path instead.
    TsControl *t_control = gettype() >= kTsObjectTypeGroup ? ascontrol() : nullptr;
    if (t_control != nullptr)
    {
        // The control has to hold its new rectangle before resizeparent runs, since the owner is
        // fitted round where its children are now.
        t_control->layer_setrect(t_rect, false);
        // An owning group fits itself round its children again.
        t_control->resizeparent();
    }
    else
        setrect(t_rect);

    // Comes last, so that the card looks for the control under the pointer with the object already
    // in its new place. t_refocus can only be true when t_mouse_card is not null, so no second
    // check is needed.
    if (t_refocus)
        t_mouse_card->mfocus(Tsmousex, Tsmousey);
}

// [SECTION] Reading

// Halves are taken by an unsigned shift.
static TsPoint TsObjectRectPoint(const TsRectangle &p_rect, int p_which)
{
    // Right and bottom are the origin plus the size, one past the last pixel covered: x 10 with
    // width 5 gives 15, while the last column is 14. The setters subtract the full size in the
    // same way, so a value read back and set again leaves the object where it was.
    int16_t t_right = int16_t(p_rect.x + p_rect.width);
    int16_t t_bottom = int16_t(p_rect.y + p_rect.height);
    // The numbers 0 to 4 are shared with TsObjectPlacePoint and with the accessor macros below; a
    // change to one has to be made in all three.
    switch (p_which)
    {
    case 0: // top left
        return TsPoint{p_rect.x, p_rect.y};
    case 1: // top right
        return TsPoint{t_right, p_rect.y};
    case 2: // bottom left
        return TsPoint{p_rect.x, t_bottom};
    case 3: // bottom right
        return TsPoint{t_right, t_bottom};
    default: // the centre
        // An odd size rounds towards the top left: x 10 with width 5 has its centre at 10 + 2 =
        // 12.
        return TsPoint{int16_t(p_rect.x + (p_rect.width >> 1)), int16_t(p_rect.y + (p_rect.height >> 1))};
    }
}

// [SECTION] Setting

// The new rectangle for a width or height of [p_value]: at least 1, and
// unless the location is locked centred on the old one by the requested
// value.
static void TsObjectResize(const TsObject *p_object, TsRectangle &x_rect, bool p_width, uint32_t p_value)
{
    // The lock comes from the object's flags, while the rectangle is the caller's copy, plain or
    // effective. Nothing on the object changes here; the caller passes the result to SetRectProp.
    bool t_locked = (p_object->getflags() & kTsObjectFlagLockLocation) != 0;
    // The rectangle holds 16-bit sizes, so the request is narrowed once and both the centring and
    // the minimum work from the same value.
    uint16_t t_value = uint16_t(p_value);
    if (p_width)
    {
        // Half the difference moves the left edge: x 100, width 50 set to 80 gives (50 - 80) >> 1
        // = -15, so x is 85 and the centre stays at 125. An odd difference is rounded down, so the
        // centre read back can then differ by one.
        if (!t_locked)
            x_rect.x = int16_t(x_rect.x + ((int32_t(x_rect.width) - int32_t(t_value)) >> 1));
        // The width is written after x, because the centring needs the old one. A request of 0 on
        // x 100, width 50 centres with 0, giving x 125, and is then stored as width 1.
        x_rect.width = t_value > 1 ? t_value : 1;
    }
    else
    {
        // The same for the vertical axis: y moves by half the change in height, and must do so
        // before the height is overwritten.
        if (!t_locked)
            x_rect.y = int16_t(x_rect.y + ((int32_t(x_rect.height) - int32_t(t_value)) >> 1));
        x_rect.height = t_value > 1 ? t_value : 1;
    }
}

// The inverse of TsObjectRectPoint: moves the rectangle so that the numbered point lands on
// p_point. Only x and y are written, so the size is kept, and the lock-location flag is not
// consulted.
static void TsObjectPlacePoint(TsRectangle &x_rect, int p_which, const TsPoint &p_point)
{
    switch (p_which)
    {
    case 0:
        x_rect.x = p_point.x;
        x_rect.y = p_point.y;
        break;
    case 1:
        // The right edge is x plus width, so x is found by going back a full width: a top right
        // corner at 200 with width 60 puts x at 140.
        x_rect.x = int16_t(p_point.x - x_rect.width);
        x_rect.y = p_point.y;
        break;
    case 2:
        x_rect.x = p_point.x;
        x_rect.y = int16_t(p_point.y - x_rect.height);
        break;
    case 3:
        x_rect.x = int16_t(p_point.x - x_rect.width);
        x_rect.y = int16_t(p_point.y - x_rect.height);
        break;
    default:
        // Uses the same halving as the reading side, which makes the two agree for odd sizes:
        // centre 12 with width 5 gives x 12 - 2 = 10, and that reads back as 12.
        x_rect.x = int16_t(p_point.x - (x_rect.width >> 1));
        x_rect.y = int16_t(p_point.y - (x_rect.height >> 1));
        break;
    }
}

// [SECTION] The accessors, plain and effective

#define TS_OBJECT_GEOMETRY_ACCESSORS(m_form, m_effective)                                                         \
    void TsObject::Get##m_form##Rectangle(TsExecContext &ctxt, TsRectangle &r_rect)                               \
    {                                                                                                              \
        r_rect = getrectangle(m_effective);                                                                        \
    }                                                                                                              \
    void TsObject::Set##m_form##Rectangle(TsExecContext &ctxt, TsRectangle p_rect)                                \
    {                                                                                                              \
        SetRectProp(ctxt, m_effective, p_rect);                                                                    \
    }                                                                                                              \
    void TsObject::Get##m_form##Width(TsExecContext &ctxt, uint32_t &r_width)                                     \
    {                                                                                                              \
        r_width = getrectangle(m_effective).width;                                                                 \
    }                                                                                                              \
    void TsObject::Set##m_form##Width(TsExecContext &ctxt, uint32_t p_width)                                      \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        TsObjectResize(this, t_rect, true, p_width);                                                               \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }                                                                                                              \
    void TsObject::Get##m_form##Height(TsExecContext &ctxt, uint32_t &r_height)                                   \
    {                                                                                                              \
        r_height = getrectangle(m_effective).height;                                                               \
    }                                                                                                              \
    void TsObject::Set##m_form##Height(TsExecContext &ctxt, uint32_t p_height)                                    \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        TsObjectResize(this, t_rect, false, p_height);                                                             \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }                                                                                                              \
    void TsObject::Get##m_form##Left(TsExecContext &ctxt, int32_t &r_left)                                        \
    {                                                                                                              \
        r_left = getrectangle(m_effective).x;                                                                      \
    }                                                                                                              \
    void TsObject::Set##m_form##Left(TsExecContext &ctxt, int32_t p_left)                                         \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        t_rect.x = int16_t(p_left);                                                                                \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }                                                                                                              \
    void TsObject::Get##m_form##Top(TsExecContext &ctxt, int32_t &r_top)                                          \
    {                                                                                                              \
        r_top = getrectangle(m_effective).y;                                                                       \
    }                                                                                                              \
    void TsObject::Set##m_form##Top(TsExecContext &ctxt, int32_t p_top)                                           \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        t_rect.y = int16_t(p_top);                                                                                 \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }                                                                                                              \
    void TsObject::Get##m_form##Right(TsExecContext &ctxt, int32_t &r_right)                                      \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        r_right = int16_t(t_rect.x + t_rect.width);                                                                \
    }                                                                                                              \
    void TsObject::Set##m_form##Right(TsExecContext &ctxt, int32_t p_right)                                       \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        t_rect.x = int16_t(p_right - t_rect.width);                                                                \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }                                                                                                              \
    void TsObject::Get##m_form##Bottom(TsExecContext &ctxt, int32_t &r_bottom)                                    \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        r_bottom = int16_t(t_rect.y + t_rect.height);                                                              \
    }                                                                                                              \
    void TsObject::Set##m_form##Bottom(TsExecContext &ctxt, int32_t p_bottom)                                     \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        t_rect.y = int16_t(p_bottom - t_rect.height);                                                              \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }                                                                                                              \
    TS_OBJECT_POINT_ACCESSORS(m_form, m_effective, TopLeft, 0)                                                     \
    TS_OBJECT_POINT_ACCESSORS(m_form, m_effective, TopRight, 1)                                                    \
    TS_OBJECT_POINT_ACCESSORS(m_form, m_effective, BottomLeft, 2)                                                  \
    TS_OBJECT_POINT_ACCESSORS(m_form, m_effective, BottomRight, 3)                                                 \
    TS_OBJECT_POINT_ACCESSORS(m_form, m_effective, Location, 4)

// The accessor macro above already names this one, which works because a macro body is expanded
// only where it is used; both definitions just have to come before the two uses below. The setter
// reads and writes in the same form, as mixing plain and effective would shift the object by their
// difference.
#define TS_OBJECT_POINT_ACCESSORS(m_form, m_effective, m_name, m_which)                                            \
    void TsObject::Get##m_form##m_name(TsExecContext &ctxt, TsPoint &r_point)                                      \
    {                                                                                                              \
        r_point = TsObjectRectPoint(getrectangle(m_effective), m_which);                                           \
    }                                                                                                              \
    void TsObject::Set##m_form##m_name(TsExecContext &ctxt, TsPoint p_point)                                       \
    {                                                                                                              \
        TsRectangle t_rect = getrectangle(m_effective);                                                            \
        TsObjectPlacePoint(t_rect, m_which, p_point);                                                              \
        SetRectProp(ctxt, m_effective, t_rect);                                                                    \
    }

// The empty first argument gives the plain names, such as GetWidth, and the second use gives
// GetEffectiveWidth and its like. Edge setters move the object and keep its size: a right of 200
// on a width of 60 sets x to 140, and the left edge does not stay put.
TS_OBJECT_GEOMETRY_ACCESSORS(, false)
TS_OBJECT_GEOMETRY_ACCESSORS(Effective, true)

#undef TS_OBJECT_GEOMETRY_ACCESSORS
#undef TS_OBJECT_POINT_ACCESSORS

void TsObject::GetLockLocation(TsExecContext &ctxt, bool &r_locked)
{
    r_locked = (m_flags & kTsObjectFlagLockLocation) != 0;
}

// No rectangle changes here. The flag matters at the next width or height set, where
// TsObjectResize reads it; setters for edges, corners, the centre or the whole rectangle move the
// object whether it is locked or not.
void TsObject::SetLockLocation(TsExecContext &ctxt, bool p_locked)
{
    // The redraw depends on what changeflag returns, so a call for which it returns false draws
    // nothing.
    if (changeflag(p_locked, kTsObjectFlagLockLocation))
        Redraw();
}
