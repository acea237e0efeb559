// Helpers of the field layout, drawing and selection tests: an open field
// of known rectangle, border, margins and fixed line height holding
// paragraphs of given text in DejaVu Sans 12, stand-in scrollbars, hooks
// that record what the field asks of its scrollbars, and a context that
// logs the drawing calls.

#ifndef TS_TESTS_TEXT_FIELD_VIEW_SUPPORT_H
#define TS_TESTS_TEXT_FIELD_VIEW_SUPPORT_H

#include "block_support.h"

#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "rendering/graphics_context.h"
#include "text/field.h"

#include <sstream>
#include <string>
#include <vector>

namespace field_view_test
{

// A field whose state the tests set directly.
class ViewField : public TsField
{
public:
    // Opens the field on [p_lines], one paragraph each, in [p_font].
    void Show(const std::vector<std::u16string> &p_lines, TsFont *p_font)
    {
        // Null stands for an empty ring; appendto makes the first paragraph the head and puts the
        // later ones at the end, so the ring keeps the order of p_lines.
        TsDLlist *t_ring = nullptr;
        for (const std::u16string &t_line : p_lines)
        {
            TsParagraph *t_pg = new TsParagraph;
            TsStringRef t_text = block_test::Units(t_line);
            EXPECT_TRUE(t_pg->settext(t_text));
            // The reference made for this line is given up once the paragraph has its text.
            TsValueRelease(t_text);
            t_pg->setparent(this);
            t_pg->appendto(t_ring);
            // Text, parent and ring membership are all in place before the paragraph is opened.
            t_pg->open(p_font);
        }
        m_paragraphs = static_cast<TsParagraph *>(t_ring);
        // The view starts unscrolled: the top and focused paragraphs are both the first, and the
        // three y positions below all equal the top margin.
        m_toppar = m_focusedpar = m_paragraphs;
        m_topy = m_focusedy = m_firsty = m_top_margin;
        // The count is set by hand because the field's own open is not called; Hide sets it back
        // to 0.
        m_open_count = 1;
    }
    // Closes and frees the paragraphs the test made.
    void Hide()
    {
        // remove takes the head off and moves t_ring on to the next paragraph, or to null after
        // the last, which ends the loop.
        TsDLlist *t_ring = m_paragraphs;
        while (t_ring != nullptr)
        {
            TsParagraph *t_pg = static_cast<TsParagraph *>(t_ring->remove(t_ring));
            t_pg->close();
            delete t_pg;
        }
        // These members all point into the ring just freed, so they are cleared together before
        // the field is used again or destroyed.
        m_paragraphs = m_toppar = m_focusedpar = m_firstparagraph = m_lastparagraph = nullptr;
        m_open_count = 0;
        // The cursor field is shared by all fields, so it is cleared only when it is this one.
        if (cursorfield == this)
            cursorfield = nullptr;
        cursoron = false;
        // The loop takes the addresses of the members, so destroying a bar also empties its slot
        // and a second Hide finds nothing to destroy.
        for (TsControl **t_bar : {&m_hscrollbar, &m_vscrollbar})
            if (*t_bar != nullptr)
            {
                (*t_bar)->destroy();
                *t_bar = nullptr;
            }
    }
    void SetLineHeight(uint16_t p_height) { m_text_height = p_height; }
    void SetTabs(std::vector<uint16_t> p_tabs)
    {
        // The field owns the array, so the old one is freed before the new one replaces it. An
        // empty list still sets the tabs flag, with a count of 0.
        delete[] m_tabs;
        m_tabs = new uint16_t[p_tabs.size()];
        std::copy(p_tabs.begin(), p_tabs.end(), m_tabs);
        m_ntabs = uint16_t(p_tabs.size());
        m_flags |= kTsFieldFlagHasTabs;
    }
    // A stand-in scrollbar of [p_rect] as the field's own.
    TsControl *AddBar(bool p_vertical, const TsRectangle &p_rect)
    {
        // The bar belongs to the field from here on and is destroyed in Hide; the pointer handed
        // back is for the test to look at.
        TsOpaqueControl *t_bar = new TsOpaqueControl(kTsObjectTypeScrollbar, 11);
        t_bar->setrect(p_rect);
        t_bar->setparent(this);
        (p_vertical ? m_vscrollbar : m_hscrollbar) = t_bar;
        // The flag is set together with the slot, so that the field's flags and its bar pointers
        // agree.
        m_flags |= p_vertical ? kTsFieldFlagVScrollbar : kTsFieldFlagHScrollbar;
        return t_bar;
    }
    // [p_bar] as the field's own scrollbar, taken over.
    void SetBar(bool p_vertical, TsControl *p_bar)
    {
        // The bar must be heap-made, since Hide destroys whatever is in the slot. Its rectangle is
        // left as the caller set it.
        p_bar->setparent(this);
        (p_vertical ? m_vscrollbar : m_hscrollbar) = p_bar;
        m_flags |= p_vertical ? kTsFieldFlagVScrollbar : kTsFieldFlagHScrollbar;
    }
    void SetScrollbarWidth(uint16_t p_width) { m_scrollbarwidth = p_width; }
    int32_t TopY() const { return m_topy; }
    int32_t FocusedY() const { return m_focusedy; }
    int32_t FirstY() const { return m_firsty; }
    TsParagraph *First() const { return m_firstparagraph; }
    TsParagraph *Last() const { return m_lastparagraph; }
    // Counts from 0. The ring is circular, so an index past the end wraps round: with three
    // paragraphs, 4 gives the second.
    TsParagraph *Paragraph(int p_index) const
    {
        TsParagraph *t_pg = m_paragraphs;
        for (int i = 0; i < p_index; i++)
            t_pg = t_pg->next();
        return t_pg;
    }
};

// What the field asked of its scrollbars.
struct BarLog
{
    std::vector<std::string> calls;
    // The value getthumb answers with; a test sets it to pretend that the thumb was moved.
    double thumb = 0;
};
inline BarLog &Bars()
{
    // One log for the whole program, so the hooks, which capture nothing, and the tests reach the
    // same object.
    static BarLog s_log;
    return s_log;
}
inline std::string BarName(TsControl *p_bar)
{
    // The direction is judged from the shape: 16 by 100 gives "v" and 100 by 16 gives "h". A
    // square bar also gives "h".
    return p_bar->getrect().width < p_bar->getrect().height ? "v" : "h";
}
inline void InstallBarHooks()
{
    // A new log at each install keeps calls and the thumb value of an earlier test out of this
    // one.
    Bars() = BarLog();
    // Default stream formatting drops trailing zeros, so a call with 0, 84, 16 and 160 on a
    // vertical bar reads "v setthumb 0 84 16 160".
    Tsfieldscrollbarhooks.setthumb = [](TsControl *p_bar, double p, double s, double l, double e) {
        std::ostringstream t;
        t << BarName(p_bar) << " setthumb " << p << " " << s << " " << l << " " << e;
        Bars().calls.push_back(t.str());
    };
    Tsfieldscrollbarhooks.movethumb = [](TsControl *p_bar, double p) {
        std::ostringstream t;
        t << BarName(p_bar) << " movethumb " << p;
        Bars().calls.push_back(t.str());
    };
    // Reading the thumb is answered but not logged, so the call list holds only changes.
    Tsfieldscrollbarhooks.getthumb = [](TsControl *) { return Bars().thumb; };
    Tsfieldscrollbarhooks.setborderwidth = [](TsControl *p_bar, uint8_t w) {
        Bars().calls.push_back(BarName(p_bar) + " border " + std::to_string(int(w)));
    };
}
inline void RemoveBarHooks()
{
    Tsfieldscrollbarhooks.setthumb = nullptr;
    Tsfieldscrollbarhooks.movethumb = nullptr;
    Tsfieldscrollbarhooks.getthumb = nullptr;
    Tsfieldscrollbarhooks.setborderwidth = nullptr;
}

// Draws as the graphics context does and logs the calls the field's
// drawing is checked by: text drawn, lines, fills and rectangles.
class RecordingContext : public TsGraphicsContext
{
public:
    RecordingContext(uint16_t p_width, uint16_t p_height) : TsGraphicsContext(p_width, p_height, false) {}

    void drawtext_substring(float p_x, int16_t p_y, TsStringRef p_string, TsRange p_range, TsFont *p_font,
                            bool p_image, TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction) override
    {
        std::string t_text;
        // Units are narrowed to char, so the log can be compared with plain text only for ASCII.
        // The text logged is the range drawn, not the whole string.
        for (uindex_t i = 0; i < p_range.length; i++)
            t_text += char(TsStringGetCharAtIndex(p_string, p_range.offset + i));
        texts.push_back(t_text);
        // Pushed together with texts, so the same index in both lists is one call.
        text_x.push_back(p_x);
        TsGraphicsContext::drawtext_substring(p_x, p_y, p_string, p_range, p_font, p_image, p_breaking, p_direction);
    }
    void drawline(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        std::ostringstream s;
        s << x1 << "," << y1 << " " << x2 << "," << y2;
        lines.push_back(s.str());
        TsGraphicsContext::drawline(x1, y1, x2, y2);
    }
    void fillrect(const TsRectangle &r, bool p_inside) override
    {
        fills.push_back(Rect(r));
        TsGraphicsContext::fillrect(r, p_inside);
    }
    // Attribute changes go into the same list as the lines, so a test can see which attributes
    // were in force when a line was drawn.
    void setlineatts(uint16_t w, uint16_t s, uint16_t c, uint16_t j) override
    {
        std::ostringstream t;
        t << "lineatts " << w << " " << s << " " << c << " " << j;
        lines.push_back(t.str());
        TsGraphicsContext::setlineatts(w, s, c, j);
    }
    static std::string Rect(const TsRectangle &r)
    {
        std::ostringstream s;
        s << r.x << "," << r.y << " " << r.width << "x" << r.height;
        return s.str();
    }
    // Empties the logs only; what has been drawn stays.
    void Clear()
    {
        texts.clear();
        text_x.clear();
        lines.clear();
        fills.clear();
    }

    std::vector<std::string> texts;
    std::vector<float> text_x;
    std::vector<std::string> lines;
    std::vector<std::string> fills;
};

// A field (0, 0, 200, 100) with a shown border of 2, margins 8 and a fixed
// line height of 16, and DejaVu Sans 12.
class FieldViewTest : public block_test::FontedTest
{
protected:
    void SetUp() override
    {
        FontedTest::SetUp();
        // A skip in the base ends only the base's SetUp, so it is checked here. The field and font
        // stay null, which TearDown allows for.
        if (IsSkipped())
            return;
        TsNameRef t_name = nullptr;
        ASSERT_TRUE(TsNameCreateWithCString("DejaVu Sans", t_name));
        ASSERT_TRUE(TsFontCreate(t_name, 0, 12, m_font));
        TsValueRelease(t_name);
        m_field = new ViewField;
        m_field->setrect(TsRectangle{0, 0, 200, 100});
        m_field->setborderwidth(2);
        m_field->setflag(true, kTsObjectFlagShowBorder);
        m_field->setflag(false, kTsObjectFlag3D);
        m_field->SetLineHeight(16);
        // Tslook is a global, so its value is kept for TearDown before it is changed.
        m_look = Tslook;
        Tslook = 3; // neither the Macintosh nor the Windows 95 look
        InstallBarHooks();
    }
    void TearDown() override
    {
        if (m_field != nullptr)
        {
            // The paragraphs and bars put in by hand go first, so the field is destroyed with no
            // open paragraphs and no stale pointers.
            m_field->Hide();
            m_field->destroy();
        }
        // Released after Hide, because the paragraphs were opened with this font.
        if (m_font != nullptr)
            TsFontRelease(m_font);
        RemoveBarHooks();
        // A test may have made this field the active one, and it has just been destroyed.
        Tsactivefield = nullptr;
        Tslook = m_look;
    }
    void Show(const std::vector<std::u16string> &p_lines)
    {
        m_field->Show(p_lines, m_font);
        // The field's Show only fills the ring and sets the start positions; this call lays the
        // paragraphs out.
        m_field->do_recompute(true);
    }
    // "line 1" to "line N".
    static std::vector<std::u16string> Lines(int p_count)
    {
        std::vector<std::u16string> t_lines;
        for (int i = 1; i <= p_count; i++)
        {
            std::string t_line = "line " + std::to_string(i);
            // Each char is widened to one UTF-16 unit, which is right because the text is ASCII.
            t_lines.push_back(std::u16string(t_line.begin(), t_line.end()));
        }
        return t_lines;
    }

    ViewField *m_field = nullptr;
    TsFont *m_font = nullptr;
    uint16_t m_look = 0;
};

} // namespace field_view_test

#endif
