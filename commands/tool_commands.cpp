// choose (the current tool), reset (cursors, paint, printing or a
// template), domenu (a menu item by name) and resolve (the image an icon
// reference means): each reads a fixed pattern of words and runs one
// operation.

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/exec_graphics.h"
#include "exec/exec_legacy.h"
#include "exec/exec_printing.h"
#include "functions/chunk.h"
#include "interface/exec_interface_tools.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement_codes.h"

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

namespace
{

// "choose [the] (tool words | expression) [tool]".
class TsChoose : public TsStatement
{
public:
    ~TsChoose() override { delete m_name; }

    // Takes one of two routes: a word of the tool table leaves its code in m_code, and anything
    // else is parsed as the expression m_name. exec_ctxt passes both on, so the route not taken
    // must keep its initial value.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        sp.skip_token(factor_table, kTokenTypeThe);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorChooseNoWord);
        const LT *t_row = nullptr;
        if (t_class == kCharClassIdentifier && sp.lookup(tool_table, t_row) == kParseStatusNormal &&
            t_row->type == kTokenTypeTool)
        {
            // round rect, spray can, regular polygon, eye dropper: the
            // first word names the tool.
            m_code = t_row->code;
            // Further tool words are consumed without changing m_code, which is copied out first
            // because each lookup here reuses t_row. In "choose spray can tool" the code comes
            // from "spray", and "can" is only read past.
            while (sp.next(t_class) == kParseStatusNormal)
            {
                if (t_class != kCharClassIdentifier || sp.lookup(tool_table, t_row) != kParseStatusNormal ||
                    t_row->type != kTokenTypeTool)
                {
                    // The word that ended the name goes back so that the optional "tool" below can
                    // still match it. At the end of the line next fails instead, and there is
                    // nothing to put back.
                    sp.backup();
                    break;
                }
            }
        }
        else
        {
            // The token already read is the start of the expression. Without this step a quoted or
            // computed name would lose its first token.
            sp.backup();
            if (sp.parseexp(false, true, m_name) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorChooseTool);
        }
        SkipWord(sp, "tool");
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_name;
        // After the keyword form m_name is null and the default is passed along with the code;
        // after the expression form the evaluated name goes with code 0. A name that does not
        // evaluate ends the command before a tool is chosen.
        if (!ctxt.EvalOptionalExprAsStringRef(m_name, kTsEmptyString, kTsExecErrorChooseName, t_name.Out()))
            return;
        TsInterfaceExecChooseTool(ctxt, t_name, m_code);
    }

private:
    uint32_t m_code = 0;             // the tool's code, 0 for a named tool
    TsExpression *m_name = nullptr; // the tool name, or none
};

// "reset [the] (cursors | paint | printing | templateAudioClip ...
// templateVideoClip)".
class TsReset : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        sp.skip_token(factor_table, kTokenTypeThe);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorChooseNoWord);
        const LT *t_row = nullptr;
        if (t_class != kCharClassIdentifier || sp.lookup(reset_table, t_row) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorResetWord);
        // Only codes of reset_table rows get here, so exec_ctxt can treat whatever it does not
        // list as a template.
        m_what = t_row->code;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        switch (m_what)
        {
        case kTsResetWordCursors:
            TsInterfaceExecResetCursors(ctxt);
            return;
        case kTsResetWordPaint:
            TsGraphicsExecResetPaint(ctxt);
            return;
        case kTsResetWordPrinting:
            TsPrintingExecResetPrinting(ctxt);
            return;
        // Every remaining code is passed on unchanged as a template's. A word added to reset_table
        // that is not a template needs a case of its own above.
        default:
            TsInterfaceExecResetTemplate(ctxt, m_what);
            return;
        }
    }

private:
    uint32_t m_what = 0; // the reset table's code
};

// "domenu item".
class TsDoMenu : public TsStatement
{
public:
    ~TsDoMenu() override { delete m_item; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The item stays an expression, so its text is worked out each time the statement runs,
        // not once at parse time.
        if (sp.parseexp(false, true, m_item) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDoMenuItem);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_item;
        if (!ctxt.EvalExprAsStringRef(m_item, kTsExecErrorDoMenuItem, t_item.Out()))
            return;
        TsLegacyExecDoMenu(ctxt, t_item);
    }

private:
    TsExpression *m_item = nullptr;
};

// "resolve image [id] image (rel | relative) to object": the long id of the
// image, or empty, into "it".
class TsResolveImage : public TsStatement
{
public:
    ~TsResolveImage() override
    {
        delete m_image;
        delete m_object;
    }

    // For "resolve image id 1004 rel to button 1", m_by_id becomes true, m_image holds 1004 and
    // m_object holds the button chunk. Without "id" the same expression is later read as a name.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!SkipWord(sp, "image") && !SkipWord(sp, "img"))
            return Fail(sp, kTsParseErrorResolveImage);
        m_by_id = SkipWord(sp, "id");
        if (sp.parseexp(false, true, m_image) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorResolveImage);
        // "rel" is tried only when "relative" did not match, and "to" is required after either.
        if ((!SkipWord(sp, "relative") && !SkipWord(sp, "rel")) ||
            sp.skip_token(factor_table, kTokenTypeTo) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorResolveRelative);
        m_object = new TsChunk(false);
        if (m_object == nullptr)
            return kParseStatusError;
        // The chunk's own status is returned with no parse error of this statement added. The
        // chunk is already in m_object, so the destructor frees it after a failure too.
        return m_object->parse(sp, false);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The object is resolved before the image expression is evaluated, so a missing object
        // stops the command without running that expression. Only the error state is set here.
        if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        if (m_by_id)
        {
            uint32_t t_id = 0;
            if (!ctxt.EvalExprAsUInt(m_image, kTsExecErrorResolveImage, t_id))
                return;
            TsInterfaceExecResolveImageById(ctxt, t_object, t_id);
            return;
        }
        TsAutoStringRef t_name;
        if (!ctxt.EvalExprAsStringRef(m_image, kTsExecErrorResolveImage, t_name.Out()))
            return;
        TsInterfaceExecResolveImageByName(ctxt, t_object, t_name);
    }

private:
    TsExpression *m_image = nullptr;
    TsChunk *m_object = nullptr;
    bool m_by_id = false;
};

} // namespace

// TsCommandsCreate asks its factories in turn and takes the first node it gets, so a code that is
// not handled here must give null.
TsStatement *TsCommandsCreateTools(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementChoose:
        return new TsChoose;
    case kTsStatementReset:
        return new TsReset;
    case kTsStatementDoMenu:
        return new TsDoMenu;
    case kTsStatementResolve:
        return new TsResolveImage;
    default:
        return nullptr;
    }
}
