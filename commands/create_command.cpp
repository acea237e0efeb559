// The create command (also spelled new): stacks, script-only stacks,
// cards, groups and every control kind through the Interface module, and
// folders and aliases through the Files module. The object forms leave the
// new object's long id in "it".

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_files.h"
#include "functions/chunk.h"
#include "interface/exec_interface_objects.h"
#include "objects/object.h"
#include "script/chunk_terms.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// These bits share the one byte m_flags. Visible is set from the start and cleared by a word in
// the script, while at most one of the other three gets set, by the kind word. A plain "create
// button" keeps 2, "create invisible button" ends at 0 and "create script only stack" at 2 + 8 =
// 10.
enum TsCreateFlags : uint8_t
{
    kTsCreateFlagFolder = 1,
    kTsCreateFlagVisible = 2,
    kTsCreateFlagAlias = 4,
    kTsCreateFlagScriptOnly = 8,
};

// The kinds of object create makes: a chunk word with one of these codes
// (kTsCreateTypeMenu for a menu).

bool TsCreateIsObjectType(uint16_t p_code)
{
    // A chunk word outside this list makes parse fail with kTsParseErrorCreateType, so a new kind
    // must be added here before the script can name it.
    switch (p_code)
    {
    case kTsObjectTypeStack:
    case kTsObjectTypeBackground:
    case kTsObjectTypeCard:
    case kTsObjectTypeGroup:
    case kTsObjectTypeButton:
    case kTsCreateTypeMenu:
    case kTsObjectTypeScrollbar:
    case kTsObjectTypePlayer:
    case kTsObjectTypeImage:
    case kTsObjectTypeGraphic:
    case kTsObjectTypeEPS:
    case kTsObjectTypeField:
        return true;
    default:
        return false;
    }
}

// parse settles the form in m_flags and m_type, and exec_ctxt only reads them. Folder, alias and
// script-only stack live in the flags and leave m_type at 0, so both methods have to test the
// flags as well as the type.
class TsCreate : public TsStatement
{
public:
    // The node owns all three expressions. A parse that fails halfway leaves the unread ones null,
    // which delete accepts.
    ~TsCreate() override
    {
        delete m_name;
        delete m_target;
        delete m_container;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // SkipWord consumes nothing on a mismatch, so the spellings can be tried in turn; the
        // first match ends the test, and only one such word is taken.
        if (SkipWord(sp, "invisible") || SkipWord(sp, "inv") || SkipWord(sp, "hidden"))
            m_flags &= ~kTsCreateFlagVisible;

        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCreateNothing);
        const LT *t_row = nullptr;
        // The kind must be an unquoted word found in factor_table. This lookup comes before the
        // spelling tests below, so "script", "folder" and "alias" have to pass it too.
        if (t_class == kCharClassQuote || sp.lookup(factor_table, t_row) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCreateNoKeyword);
        if (sp.token_is_cstring("script"))
        {
            if (!SkipWord(sp, "only") || !SkipWord(sp, "stack"))
                return Fail(sp, kTsParseErrorCreateType);
            m_flags |= kTsCreateFlagScriptOnly;
        }
        else if (sp.token_is_cstring("folder") || sp.token_is_cstring("directory"))
            m_flags |= kTsCreateFlagFolder;
        else if (sp.token_is_cstring("alias"))
            m_flags |= kTsCreateFlagAlias;
        else if (t_row->type == kTokenTypeChunk)
        {
            if (!TsCreateIsObjectType(t_row->code))
                return Fail(sp, kTsParseErrorCreateType);
            m_type = t_row->code;
        }

        // The name is optional for objects: what does not parse as an
        // expression is left for the clauses after it.
        TsScriptPoint t_before_name(sp);
        // A missing name is legal for an object, so the trial runs under the error lock. The lock
        // is a count: it is lowered before the result is examined, which keeps it balanced on both
        // outcomes.
        Tserrorlock++;
        bool t_named = sp.parseexp(false, true, m_name) == kParseStatusNormal;
        Tserrorlock--;
        if (!t_named)
        {
            // A failed trial may leave a partial expression. Clearing the pointer tells exec_ctxt
            // that there is no name and keeps the destructor from deleting it again.
            delete m_name;
            m_name = nullptr;
            if ((m_flags & (kTsCreateFlagFolder | kTsCreateFlagAlias)) != 0)
                return Fail(sp, kTsParseErrorCreateName);
            // Gives back whatever the trial consumed, so that in "create button in group 1" the
            // clause test below still finds "in".
            sp = t_before_name;
        }

        if ((m_flags & kTsCreateFlagAlias) != 0)
        {
            if (!SkipWord(sp, "to"))
                return Fail(sp, kTsParseErrorCreateAliasTo);
            // The word before the target is optional, so the last result is ignored. A quoted
            // "folder" is not taken as the keyword and stays to be read as the target path.
            if (!SkipWord(sp, "file") && !SkipWord(sp, "folder"))
                SkipWord(sp, "directory");
            if (sp.parseexp(false, true, m_target) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorCreateAliasTarget);
            return kParseStatusNormal;
        }
        if ((m_flags & kTsCreateFlagFolder) != 0)
            return kParseStatusNormal;

        bool t_in = sp.skip_token(factor_table, kTokenTypeIn) == kParseStatusNormal;
        // "with" is accepted only for stacks. The script-only form needs its own test because its
        // m_type is 0; for other kinds the word is left unread.
        if (!t_in && (m_type == kTsObjectTypeStack || (m_flags & kTsCreateFlagScriptOnly) != 0))
            t_in = SkipWord(sp, "with");
        if (t_in)
        {
            // A script-only stack takes no owner, so either connecting word after it is an error.
            if ((m_flags & kTsCreateFlagScriptOnly) != 0)
                return Fail(sp, kTsParseErrorCreateType);
            // Stored in the member before it is parsed, so the destructor frees it if the parse
            // fails.
            m_container = new TsChunk(false);
            if (m_container == nullptr || m_container->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorTargetObject);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if ((m_flags & kTsCreateFlagFolder) != 0)
        {
            TsAutoStringRef t_path;
            if (!ctxt.EvalExprAsStringRef(m_name, kTsExecErrorCreateName, t_path.Out()))
                return;
            TsFilesExecCreateFolder(ctxt, t_path);
            return;
        }
        if ((m_flags & kTsCreateFlagAlias) != 0)
        {
            TsAutoStringRef t_alias, t_target;
            if (!ctxt.EvalExprAsStringRef(m_name, kTsExecErrorCreateAliasPath, t_alias.Out()))
                return;
            if (!ctxt.EvalExprAsStringRef(m_target, kTsExecErrorCreateName, t_target.Out()))
                return;
            // The target is passed first, the reverse of the script's order, where the alias path
            // comes before "to".
            TsFilesExecCreateAlias(ctxt, t_target, t_alias);
            return;
        }

        TsAutoStringRef t_name;
        // Evaluated as optional because m_name is null for an unnamed object; the folder and alias
        // paths above are always present, since parse refuses those forms without one.
        if (!ctxt.EvalOptionalExprAsNullableStringRef(m_name, kTsExecErrorCreateName, t_name.Out()))
            return;
        bool t_invisible = (m_flags & kTsCreateFlagVisible) == 0;
        if ((m_flags & kTsCreateFlagScriptOnly) != 0)
        {
            TsInterfaceExecCreateScriptOnlyStack(ctxt, t_name);
            return;
        }
        if (m_type == kTsObjectTypeCard)
        {
            TsInterfaceExecCreateCard(ctxt, t_name, t_invisible);
            return;
        }

        TsObject *t_container = nullptr;
        if (m_container != nullptr)
        {
            // The owner is resolved only at run time, so its kind is checked here and not in
            // parse. An unresolved owner gets kTsObjectTypeNone and matches neither test: a stack
            // may go into a group or a stack, anything else only into a group. "create button in
            // card 1" therefore throws, and nothing is created.
            uint32_t t_part = 0;
            bool t_fits = m_container->getobj(ctxt, t_container, t_part, true) && t_container != nullptr;
            uint32_t t_kind = t_fits ? t_container->gettype() : kTsObjectTypeNone;
            if (m_type == kTsObjectTypeStack)
                t_fits = t_kind == kTsObjectTypeGroup || t_kind == kTsObjectTypeStack;
            else
                t_fits = t_kind == kTsObjectTypeGroup;
            if (!t_fits)
            {
                ctxt.LegacyThrow(kTsExecErrorTargetObject);
                return;
            }
        }
        if (m_type == kTsObjectTypeStack)
        {
            // A group owner has its own call. Otherwise the owner is a stack, or null when the
            // script gave no clause, so the null test must come before gettype.
            if (t_container != nullptr && t_container->gettype() == kTsObjectTypeGroup)
                TsInterfaceExecCreateStackWithGroup(ctxt, t_container, t_name, t_invisible);
            else
                TsInterfaceExecCreateStack(ctxt, t_container, t_name, t_invisible, false);
            return;
        }
        // Reached by the kinds not handled above, with a group as the owner or null when none was
        // given.
        TsInterfaceExecCreateControl(ctxt, t_name, m_type, t_container, t_invisible);
    }

private:
    uint32_t m_type = 0;                   // the object type code; 0 for a folder, an alias or no kind
    TsExpression *m_name = nullptr;        // the object's name, the folder path or the alias path
    TsExpression *m_target = nullptr;      // the alias's target path
    TsChunk *m_container = nullptr;        // "in" (or a stack's "with") and the owner
    uint8_t m_flags = kTsCreateFlagVisible;
};

} // namespace

// Only create is built here; every other code goes on to the object commands' creator, whose null
// for an unknown code is returned unchanged.
TsStatement *TsCommandsCreateObjects(uint16_t p_code)
{
    if (p_code == kTsStatementCreate)
        return new TsCreate;
    return TsCommandsCreateObjectCommands(p_code);
}
