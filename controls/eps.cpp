// The EPS control: its document's text with the extents and pages read
// from its comments, the scales that fit it to the rectangle, the pointer,
// its drawing (a background, a border and a dashed cross while edited:
// the PostScript is not rendered) and its record (tag 19).

#include "controls/eps.h"
#include "controls/control_layer.h"

#include "images/image_control.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "rendering/context.h"
#include "script/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Records before this version have no page fields.
constexpr uint32_t kVersionPages = 1300;

// The edit-mode bits of the state: moving or resizing.
constexpr uint32_t kEditBits = kTsControlStateMoving | kTsControlStateSizeLeft | kTsControlStateSizeRight |
                               kTsControlStateSizeTop | kTsControlStateSizeBottom;

// A page comment more than this many times is not kept: the offsets are
// stored with a 16-bit count.
constexpr uint32_t kPageLimit = 65535;

// The dashes of the cross drawn while the control is edited: 4 on, 4 off.
const uint8_t kDashes[2] = {4, 4};

// A control whose stack lookup gives null is treated as used with the browse tool, so the pointer
// methods always have a tool to switch on.
uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

// The right and bottom edges are outside: a rectangle at x 10 with width 5 holds 10 to 14. The
// sums are made in 32 bits because a 16-bit position plus a 16-bit width can exceed the range of
// either.
bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

// Where [p_needle] first occurs in [p_bytes] from [p_from] on; -1 for
// nowhere.
int64_t Find(const uint8_t *p_bytes, uint32_t p_size, uint32_t p_from, const char *p_needle)
{
    size_t t_length = strlen(p_needle);
    // A needle longer than the data can't match, and null data counts as nowhere, so callers need
    // no check of their own before searching.
    if (p_bytes == nullptr || t_length > p_size)
        return -1;
    // The index is 64 bits wide so that adding the needle's length can't wrap near the top of the
    // 32-bit range. A start beyond the data runs no turn of the loop and gives -1. Since whole
    // matches are required, a found position plus the needle's length never passes the end, which
    // the cuts in setextents rely on.
    for (uint64_t i = p_from; i + t_length <= p_size; i++)
        if (memcmp(p_bytes + i, p_needle, t_length) == 0)
            return int64_t(i);
    return -1;
}

uint32_t ReadLE32(const uint8_t *p_bytes)
{
    // The value is put together byte by byte, so the result depends neither on the host's byte
    // order nor on the alignment of the pointer.
    return uint32_t(p_bytes[0]) | uint32_t(p_bytes[1]) << 8 | uint32_t(p_bytes[2]) << 16 | uint32_t(p_bytes[3]) << 24;
}

int16_t Clamp16(double p_value)
{
    // NaN has to be caught first: std::clamp would pass it through, and converting it to an
    // integer is undefined. Infinities are handled by the clamp and end at the limits.
    if (std::isnan(p_value))
        return 0;
    return int16_t(std::clamp(p_value, -32768.0, 32767.0));
}

uint16_t ClampU16(double p_value)
{
    // The same NaN guard as in Clamp16. Negative values become 0, so a bounding box with its
    // corners swapped yields an extent of 0 rather than a huge one.
    if (std::isnan(p_value))
        return 0;
    return uint16_t(std::clamp(p_value, 0.0, 65535.0));
}
} // namespace

// The screen is taken at 72 pixels an inch: a point a pixel.
double TsEPS::xf = 1.0;
// These factors divide in setsizefromextents and multiply in resetscale. They must be non-zero,
// and the two methods have to use the same values or a rectangle and its scales no longer agree.
double TsEPS::yf = 1.0;

// [SECTION] Lifetime

TsEPS::TsEPS()
    : m_postscript_size(0), m_postscript(nullptr), m_prolog(nullptr), m_xscale(0.5), m_yscale(0.5), m_angle(0),
      m_xoffset(0), m_yoffset(0), m_xextent(612), m_yextent(792), m_currentpage(1), m_pagecount(0),
      m_pageoffsets(nullptr), m_image(nullptr)
{
    m_flags |= kTsEPSFlagNew;
    // Uses the extents, scales and border flag already set up above. Without a border, 612 by 792
    // at a scale of 0.5 gives a control of 306 by 396.
    setsizefromextents();
}

// The scalars are copied in the initialiser list, while every owned block starts out null and is
// duplicated in the body. The counts start at 0 and are set only once their block exists, so a
// failed allocation leaves an empty but consistent copy instead of a count without data.
TsEPS::TsEPS(const TsEPS &p_source)
    : TsControl(p_source), m_postscript_size(0), m_postscript(nullptr), m_prolog(nullptr),
      m_xscale(p_source.m_xscale), m_yscale(p_source.m_yscale), m_angle(p_source.m_angle),
      m_xoffset(p_source.m_xoffset), m_yoffset(p_source.m_yoffset), m_xextent(p_source.m_xextent),
      m_yextent(p_source.m_yextent), m_currentpage(p_source.m_currentpage), m_pagecount(0), m_pageoffsets(nullptr),
      m_image(nullptr)
{
    void *t_copy = nullptr;
    // One byte more than the size is copied to bring the terminator along; setextents needs it
    // when it parses numbers with strtod.
    if (p_source.m_postscript != nullptr &&
        TsMemoryAllocateCopy(p_source.m_postscript, size_t(p_source.m_postscript_size) + 1, t_copy))
    {
        m_postscript = static_cast<uint8_t *>(t_copy);
        m_postscript_size = p_source.m_postscript_size;
    }
    if (p_source.m_prolog != nullptr && TsMemoryAllocateCopy(p_source.m_prolog, strlen(p_source.m_prolog) + 1, t_copy))
        m_prolog = static_cast<char *>(t_copy);
    if (p_source.m_pageoffsets != nullptr &&
        TsMemoryAllocateCopy(p_source.m_pageoffsets, sizeof(uint32_t) * p_source.m_pagecount, t_copy))
    {
        m_pageoffsets = static_cast<uint32_t *>(t_copy);
        m_pagecount = p_source.m_pagecount;
    }
    if (p_source.m_image != nullptr)
    {
        // The preview belongs to this control alone, so it is cloned rather than shared, and its
        // parent is then changed from the source to the copy.
        m_image = p_source.m_image->clone(false, 0, false);
        if (m_image != nullptr)
            m_image->setparent(this);
    }
    // The flag was copied from the source with the base class. It must not outlive a missing or
    // failed clone, because save follows it to the image pointer.
    if (m_image == nullptr)
        m_flags &= ~kTsEPSFlagPreview;
}

TsEPS::~TsEPS()
{
    TsMemoryDeallocate(m_postscript);
    TsMemoryDeallocate(m_prolog);
    freepages();
    // The image is a control, so it goes through its own destroy and not through the memory
    // functions used for the plain blocks.
    if (m_image != nullptr)
        m_image->destroy();
}

void TsEPS::freepages()
{
    // Pointer and count are cleared together, so the method can be called repeatedly and the loop
    // in save never runs over a freed table.
    TsMemoryDeallocate(m_pageoffsets);
    m_pageoffsets = nullptr;
    m_pagecount = 0;
}

TsControl *TsEPS::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    // The copy constructor does the duplication. With p_attach false the caller gets a control
    // that is not yet attached.
    TsEPS *t_copy = new TsEPS(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsEPSCreateControl()
{
    return new TsEPS();
}

// [SECTION] The document

void TsEPS::setsizefromextents()
{
    // The scales cover the document only, so the border's two sides are added after scaling. An
    // extent of 612 at 0.5 with a border of 2 gives 306 + 4 = 310. The fraction is dropped before
    // the border is added.
    double t_border = (m_flags & kTsObjectFlagShowBorder) != 0 ? 2.0 * m_border_width : 0.0;
    m_rect.width = ClampU16(std::trunc(m_xextent * m_xscale / xf) + t_border);
    m_rect.height = ClampU16(std::trunc(m_yextent * m_yscale / yf) + t_border);
}

// The new block is filled completely before the old one is freed, so a failed allocation returns
// false with the old text and extents untouched. The rectangle and scales are not changed here;
// import calls setsizefromextents itself for that.
bool TsEPS::settext(const uint8_t *p_bytes, uint32_t p_size)
{
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(p_size) + 1, t_block))
        return false;
    if (p_size != 0)
        memcpy(t_block, p_bytes, p_size);
    static_cast<uint8_t *>(t_block)[p_size] = 0;
    TsMemoryDeallocate(m_postscript);
    m_postscript = static_cast<uint8_t *>(t_block);
    m_postscript_size = p_size;
    setextents();
    return true;
}

void TsEPS::setextents()
{
    // Everything derived from the text is reset first, so that values of a previous document don't
    // survive when the new one lacks the comments. The default extents match the constructor's.
    // The text itself may be shortened below, in place, and the later searches depend on those
    // cuts having been made.
    m_xoffset = m_yoffset = 0;
    m_xextent = 612;
    m_yextent = 792;
    freepages();
    if (m_postscript == nullptr)
        return;

    // A DOS EPS file: its PostScript section, when it lies within the data.
    if (m_postscript_size >= 12 && m_postscript[0] == 0xC5)
    {
        // The header holds the section's offset at byte 4 and its length at byte 8, both
        // little-endian. The sum is made in 64 bits: an offset of 0xFFFFFFF0 and a length of 0x20
        // would otherwise wrap to 0x10 and pass the test.
        uint32_t t_offset = ReadLE32(m_postscript + 4), t_length = ReadLE32(m_postscript + 8);
        if (uint64_t(t_offset) + t_length <= m_postscript_size)
        {
            // Source and target lie in the same block and may overlap, hence memmove. The new
            // terminator fits because the length is at most the old size and the block has one
            // byte more.
            memmove(m_postscript, m_postscript + t_offset, t_length);
            m_postscript_size = t_length;
            m_postscript[t_length] = 0;
        }
    }

    // A preview block is removed, when it ends after it begins.
    int64_t s = Find(m_postscript, m_postscript_size, 0, "\n%%BeginPreview:");
    int64_t e = Find(m_postscript, m_postscript_size, 0, "\n%%EndPreview");
    if (s >= 0 && e >= s)
    {
        // The 13 is the length of the end marker with its leading newline, so the cut stops right
        // behind the marker's text. With s at 100 and e at 500, bytes 100 to 512 go and the size
        // drops by 413. The line end after the marker stays, and keeps a comment that follows
        // findable by its leading newline.
        uint64_t t_cut_end = uint64_t(e) + 13;
        memmove(m_postscript + s, m_postscript + t_cut_end, m_postscript_size - t_cut_end);
        m_postscript_size -= uint32_t(t_cut_end - uint64_t(s));
        m_postscript[m_postscript_size] = 0;
    }

    // The bounding box, or the later one when the first is "(atend)".
    const char *kBox = "\n%%BoundingBox:";
    // The needle starts with a newline, so only a comment at the beginning of a line counts, and
    // one at the very first byte of the text is not matched.
    int64_t b = Find(m_postscript, m_postscript_size, 0, kBox);
    if (b >= 0)
    {
        uint64_t t_value = uint64_t(b) + strlen(kBox);
        while (t_value < m_postscript_size && m_postscript[t_value] == ' ')
            t_value++;
        // The search resumes 24 bytes after the first match so as not to find it again. If that
        // start lies past the end, or there is no second comment, b becomes -1 and the default
        // extents stay.
        if (t_value + 7 <= m_postscript_size && memcmp(m_postscript + t_value, "(atend)", 7) == 0)
            b = uint64_t(b) + 24 <= m_postscript_size ? Find(m_postscript, m_postscript_size, uint32_t(b + 24), kBox) : -1;
    }
    if (b >= 0)
    {
        // The text is NUL-terminated, so strtod stops within it.
        const char *t_at = reinterpret_cast<const char *>(m_postscript) + b + strlen(kBox);
        // The four numbers are the lower left and upper right corners. strtod skips leading white
        // space and leaves its end pointer at the start when there is no number, which ends the
        // loop.
        double t_numbers[4];
        int t_read = 0;
        for (; t_read < 4; t_read++)
        {
            char *t_end = nullptr;
            t_numbers[t_read] = strtod(t_at, &t_end);
            if (t_end == t_at)
                break;
            t_at = t_end;
        }
        // Fewer than four numbers leave the defaults in place as a whole. For "10 20 310.5 420"
        // the offsets become 10 and 20 and the extents 300 and 400: the corners are subtracted
        // first and the difference is truncated.
        if (t_read == 4)
        {
            m_xoffset = Clamp16(std::trunc(t_numbers[0]));
            m_yoffset = Clamp16(std::trunc(t_numbers[1]));
            m_xextent = ClampU16(std::trunc(t_numbers[2] - t_numbers[0]));
            m_yextent = ClampU16(std::trunc(t_numbers[3] - t_numbers[1]));
        }
    }

    // The pages: where each "%%Page:" comment starts.
    uint32_t t_count = 0;
    // A first pass only counts, so that the table can be allocated at its exact size; the second
    // repeats the same search to fill it. The colon in the needle keeps "%%Pages:" from being
    // taken for a page.
    for (int64_t p = Find(m_postscript, m_postscript_size, 0, "\n%%Page:"); p >= 0 && t_count < kPageLimit;
         p = Find(m_postscript, m_postscript_size, uint32_t(p + 1), "\n%%Page:"))
        t_count++;
    if (t_count == 0)
        return;
    void *t_block = nullptr;
    // When the table can't be made, the document is kept with a page count of 0, as freepages left
    // it.
    if (!TsMemoryAllocate(sizeof(uint32_t) * t_count, t_block))
        return;
    m_pageoffsets = static_cast<uint32_t *>(t_block);
    uint32_t i = 0;
    for (int64_t p = Find(m_postscript, m_postscript_size, 0, "\n%%Page:"); p >= 0 && i < t_count;
         p = Find(m_postscript, m_postscript_size, uint32_t(p + 1), "\n%%Page:"))
        m_pageoffsets[i++] = uint32_t(p + 1);
    // The offsets stored are one past the match, so they point at the first percent sign and not
    // at the newline. The narrowing is exact because the count stops at kPageLimit.
    m_pagecount = uint16_t(i);
}

bool TsEPS::import(TsStringRef p_path, TsSystemFileHandle *p_handle)
{
    int64_t t_size = TsS_fsize(p_handle);
    // The size must fit 32 bits and still leave room for the terminator. A negative size, the sign
    // of a failed query, is refused as well.
    if (t_size < 0 || t_size > int64_t(UINT32_MAX) - 1)
        return false;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_size) + 1, t_block))
        return false;
    // The file is read into a separate block, so a failed read returns with the present document
    // unchanged.
    if (t_size != 0 && IO_read(t_block, uint32_t(t_size), p_handle) != IO_NORMAL)
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    static_cast<uint8_t *>(t_block)[t_size] = 0;
    TsMemoryDeallocate(m_postscript);
    m_postscript = static_cast<uint8_t *>(t_block);
    m_postscript_size = uint32_t(t_size);

    // The name is the path's last component.
    uindex_t t_length = TsStringGetLength(p_path);
    // The start moves behind each slash, so the last one wins: "/art/logo.eps" starts at 5 and
    // gives "logo.eps". A path without a slash is used whole.
    uindex_t t_start = 0;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(p_path, i) == '/')
            t_start = i + 1;
    TsAutoStringRef t_leaf;
    TsNameRef t_name = nullptr;
    // A name that can't be made doesn't fail the import; the control then keeps the name it had.
    if (TsStringCopySubstring(p_path, TsRange{t_start, t_length - t_start}, t_leaf.Out()) &&
        TsNameCreate(t_leaf, t_name))
    {
        setname(t_name);
        TsValueRelease(t_name);
    }
    setextents();
    // Must follow setextents, whose extents it multiplies by the present scales. It writes the
    // rectangle directly rather than through setrect, so the scales are not recomputed.
    setsizefromextents();
    return true;
}

void TsEPS::resetscale()
{
    // The reverse of setsizefromextents: the scales are worked out from the rectangle less its
    // border. An extent of 0 is replaced by 1 to avoid dividing by zero.
    double t_border = (m_flags & kTsObjectFlagShowBorder) != 0 ? 2.0 * m_border_width : 0.0;
    double w = m_rect.width - t_border, h = m_rect.height - t_border;
    double t_xextent = m_xextent != 0 ? m_xextent : 1.0, t_yextent = m_yextent != 0 ? m_yextent : 1.0;
    if ((m_flags & kTsEPSFlagScales) != 0)
    {
        // With this flag each axis fills the rectangle by itself, so the document may be
        // distorted. In the other branches both axes take the smaller of the two fits: extents of
        // 612 by 792 in a borderless 306 by 792 compare 242352 with 484704, so the width decides
        // and both scales are 0.5.
        m_xscale = w * xf / t_xextent;
        m_yscale = h * yf / t_yextent;
    }
    else if (w * t_yextent < h * t_xextent)
        m_xscale = m_yscale = w * xf / t_xextent;
    else
        m_xscale = m_yscale = h * yf / t_yextent;
}

void TsEPS::setrect(const TsRectangle &p_rect)
{
    // Compared before m_rect is overwritten. A mere move keeps the scales, which avoids replacing
    // them with values recomputed from a rectangle already rounded to whole pixels.
    bool t_resized = p_rect.width != m_rect.width || p_rect.height != m_rect.height;
    m_rect = p_rect;
    if (t_resized)
        resetscale();
}

// [SECTION] Pointer

bool TsEPS::mdown(uint16_t p_which)
{
    // A second button pressed while one is held is left unhandled, so the pressed state stands for
    // one press until mup clears it.
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    setstate(true, kTsObjectStatePressed);
    // Buttons 2 and 3 send their message whatever the tool; only button 1 depends on it.
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, TsM_mouse_down, p_which);
        return true;
    }
    if (p_which != 1)
        return true;
    switch (ToolFor(this))
    {
    case T_POINTER:
        start(true);
        return true;
    case T_HELP:
        // The press is taken without effect, as help is called on release.
        return true;
    case T_BROWSE:
        TsObjectSendButton(this, TsM_mouse_down, 1);
        return true;
    default:
        return false;
    }
}

bool TsEPS::mup(uint16_t p_which, bool p_release)
{
    // A release without a press taken by mdown is ignored. The state is cleared before any message
    // is sent or the tool is looked at, so the control is ready for the next press on every path
    // below.
    if (getstate(kTsObjectStatePressed) == 0)
        return false;
    setstate(false, kTsObjectStatePressed);
    // Mouse up is sent only when the pointer is still inside the rectangle and the caller doesn't
    // force a release; otherwise the message is the release one.
    TsNameRef t_message = !p_release && Contains(m_rect, getlastmousex(), getlastmousey()) ? TsM_mouse_up
                                                                                           : TsM_mouse_release;
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, t_message, p_which);
        return true;
    }
    if (p_which != 1)
        return true;
    switch (ToolFor(this))
    {
    case T_POINTER:
        end(true, p_release);
        return true;
    case T_HELP:
        help();
        return true;
    case T_BROWSE:
        TsObjectSendButton(this, t_message, 1);
        return true;
    default:
        return false;
    }
}

// [SECTION] Drawing

void TsEPS::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    TsRectangle t_dirty = p_dirty;
    // When the layer refuses, nothing is drawn and TsControlLayerEnd is not called. The dirty
    // rectangle is passed as a local copy, which the focus drawing uses later.
    if (!TsControlLayerBegin(this, p_context, t_dirty, p_isoffscreen, p_isexternal))
        return;
    TsRectangle R = m_rect;
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        int32_t d = m_border_width;
        // The inner size is worked out signed, since a border can be wider than the control: a
        // width of 5 with a border of 3 gives -1, which is raised to 0. The background and the
        // cross are then skipped by their size tests.
        int32_t w = int32_t(R.width) - 2 * d, h = int32_t(R.height) - 2 * d;
        R = TsRectangle{int16_t(std::clamp<int32_t>(R.x + d, INT16_MIN, INT16_MAX)),
                        int16_t(std::clamp<int32_t>(R.y + d, INT16_MIN, INT16_MAX)), uint16_t(std::max(w, 0)),
                        uint16_t(std::max(h, 0))};
    }
    if ((m_flags & kTsObjectFlagOpaque) != 0 && R.width != 0 && R.height != 0)
    {
        setforeground(p_context, 1, false, false);
        p_context->fillrect(R);
    }
    if (getstate(kEditBits) != 0 && R.width != 0 && R.height != 0)
    {
        p_context->setforeground(p_context->getblack());
        p_context->setbackground(p_context->getwhite());
        p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
        // The double dash style paints the gaps in the background colour, so the black and white
        // cross shows on both dark and light backgrounds.
        p_context->setlineatts(0, kTsContextLineStyleDoubleDash, 1, 2);
        p_context->setdashes(0, kDashes, 2);
        int16_t l = R.x, t = R.y;
        // The last pixel inside is one less than position plus width: x 10 and width 100 give 109.
        // The sum is limited to what a 16-bit coordinate holds.
        int16_t r = int16_t(std::min<int32_t>(R.x + int32_t(R.width) - 1, INT16_MAX));
        int16_t b = int16_t(std::min<int32_t>(R.y + int32_t(R.height) - 1, INT16_MAX));
        p_context->drawline(l, t, r, b);
        p_context->drawline(l, b, r, t);
        // The line style and background are set back here, so the border and focus drawn next
        // don't come out dashed.
        p_context->setlineatts(0, kTsContextLineStyleSolid, 1, 2);
        p_context->setbackground(TsColor{0, 0, 0, 0, 0});
    }
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, m_rect, 2, m_border_width);
        else
            drawborder(p_context, m_rect, m_border_width);
    }
    if (getstate(kTsObjectStateFocused) != 0)
        drawfocus(p_context, t_dirty);
    // The selection is drawn after the layer has ended, directly on the context, so it is not part
    // of the layer. An offscreen drawing leaves it out.
    TsControlLayerEnd(p_context, p_isoffscreen);
    if (!p_isoffscreen && getstate(kTsObjectStateSelected) != 0)
        drawselected(p_context);
}

// [SECTION] The record

IO_stat TsEPS::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    // Done before the object part is written, because load tests this flag to decide whether an
    // image record follows. A flag without an image would also make the preview step below use a
    // null pointer.
    if (m_image == nullptr)
        m_flags &= ~kTsEPSFlagPreview;
    // From here each step runs only while the status is normal, so the first failure is what is
    // returned. The order and widths of the fields are the file format and must change together
    // with load.
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordEPS, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(m_postscript != nullptr ? m_postscript_size : 0, p_handle);
    if (t_stat == IO_NORMAL && m_postscript != nullptr && m_postscript_size != 0)
        t_stat = IO_write(m_postscript, 1, m_postscript_size, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_cstring_legacy(m_prolog, 2, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int4(TsU_r8toi4(m_xscale), p_handle);
    // The vertical scale is written only when the axes scale separately; otherwise load takes it
    // from the horizontal one. Both sides must therefore see the same flag.
    if (t_stat == IO_NORMAL && (m_flags & kTsEPSFlagScales) != 0)
        t_stat = IO_write_int4(TsU_r8toi4(m_yscale), p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_angle, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_xoffset, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_int2(m_yoffset, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_xextent, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_yextent, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsEPSFlagPreview) != 0)
        t_stat = m_image->save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_currentpage, p_handle);
    // The count comes before the offsets since load sizes its table from it. It is written even
    // when 0.
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_pagecount, p_handle);
    for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_pagecount; i++)
        t_stat = IO_write_uint4(m_pageoffsets[i], p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

// Whether [p_count] more bytes lie in the file after the read position.
static bool TsEPSHasBytes(TsSystemFileHandle *p_handle, uint64_t p_count)
{
    // When the size or the position can't be told, the answer is yes and the reads that follow
    // have to report any shortage.
    int64_t t_total = TsS_fsize(p_handle), t_at = TsS_tell(p_handle);
    return t_total < 0 || t_at < 0 || p_count <= uint64_t(t_total - t_at);
}

IO_stat TsEPS::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    // The object part comes first because it restores the flags that decide below which optional
    // fields are present.
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    uint32_t t_size;
    t_stat = IO_read_uint4(t_size, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // A size beyond what the file still holds is refused before anything
    // is made.
    if (!TsEPSHasBytes(p_handle, t_size) || t_size == UINT32_MAX)
        return IO_ERROR;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_size) + 1, t_block))
        return IO_ERROR;
    if (t_size != 0 && (t_stat = IO_read(t_block, t_size, p_handle)) != IO_NORMAL)
    {
        TsMemoryDeallocate(t_block);
        return t_stat;
    }
    static_cast<uint8_t *>(t_block)[t_size] = 0;
    TsMemoryDeallocate(m_postscript);
    m_postscript = static_cast<uint8_t *>(t_block);
    m_postscript_size = t_size;

    // The prolog's last byte is its terminator: made one whatever the file
    // holds there, so that the text ends inside its block.
    char *t_prolog = nullptr;
    uint32_t t_prolog_length = 0;
    t_stat = IO_read_string_legacy_full(t_prolog, t_prolog_length, 2, true, true, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (t_prolog != nullptr)
        t_prolog[t_prolog_length] = 0;
    TsMemoryDeallocate(m_prolog);
    m_prolog = t_prolog;

    int32_t t_scale;
    t_stat = IO_read_int4(t_scale, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The one value serves both axes unless the flag says that a second follows.
    m_xscale = m_yscale = TsU_i4tor8(t_scale);
    if ((m_flags & kTsEPSFlagScales) != 0)
    {
        t_stat = IO_read_int4(t_scale, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        m_yscale = TsU_i4tor8(t_scale);
    }
    // The extents and page offsets are taken from the record and setextents is not run, so loading
    // neither trims the text again nor changes the stored geometry.
    t_stat = IO_read_int2(m_angle, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_xoffset, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_int2(m_yoffset, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(m_xextent, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(m_yextent, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    if ((m_flags & kTsEPSFlagPreview) != 0)
    {
        // The preview is an image record with its tag, as it is written.
        uint8_t t_tag;
        t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_tag != kTsObjectRecordImage)
            return IO_ERROR;
        TsControl *t_image = TsImageCreateControl();
        if (t_image == nullptr)
            return IO_ERROR;
        t_image->setparent(this);
        // Until the load succeeds the image is held only by the local pointer, so a failure has to
        // destroy it here. Only a complete image replaces the previous one.
        t_stat = t_image->load(p_handle, p_version);
        if (t_stat != IO_NORMAL)
        {
            t_image->destroy();
            return t_stat;
        }
        if (m_image != nullptr)
            m_image->destroy();
        m_image = t_image;
    }

    // A record of version 1300 or lower goes straight on to the property sets, leaving the current
    // page and table as they were.
    if (p_version > kVersionPages)
    {
        uint16_t t_count;
        t_stat = IO_read_uint2(m_currentpage, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_count, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        freepages();
        if (t_count != 0)
        {
            // The count is checked against the bytes left, four for each offset, before the table
            // is allocated: a count of 1000 needs 4000 bytes.
            if (!TsEPSHasBytes(p_handle, uint64_t(t_count) * 4))
                return IO_ERROR;
            void *t_pages = nullptr;
            if (!TsMemoryAllocate(sizeof(uint32_t) * t_count, t_pages))
                return IO_ERROR;
            // The table is handed to the control before it is filled, so the destructor frees it
            // when a read fails part way.
            m_pageoffsets = static_cast<uint32_t *>(t_pages);
            m_pagecount = t_count;
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < t_count; i++)
                t_stat = IO_read_uint4(m_pageoffsets[i], p_handle);
            if (t_stat != IO_NORMAL)
                return t_stat;
        }
    }
    return loadpropsets(p_handle, p_version);
}

IO_stat TsEPS::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    // The control adds no extended data of its own; both directions use the default form and have
    // to change as a pair.
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsEPS::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}
