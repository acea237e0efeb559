// copy and cut (the selection, a field's text chunk, or objects, onto the
// clipboard or into a stack, card or group) and paste (the clipboard onto
// the current card). The work is the Pasteboard and Interface modules'.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/exec_pasteboard.h"
#include "functions/chunk.h"
#include "interface/exec_interface_editing.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// The most targets one copy names: far more than any script does.
constexpr uindex_t kTsClipboardMaxTargets = 1024;

// copy and cut: [targets joined by "and"] ["to" destination].
class TsClipboardCmd : public TsStatement
{
public:
    ~TsClipboardCmd() override
    {
        freetargets();
        delete m_destination;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // This cannot fail the command: if no targets parse, the point is back where it started
        // and the "to" test sees the first word after the command.
        parsetargets(sp);
        if (SkipWord(sp, "to"))
        {
            m_destination = new TsChunk(false);
            if (m_destination == nullptr || m_destination->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorCopyDestination);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // No targets means the selection, and the Pasteboard call works out what that is.
        if (m_count == 0)
        {
            if (iscut())
                TsPasteboardExecCut(ctxt);
            else
                TsPasteboardExecCopy(ctxt);
            return;
        }
        // The first target decides the kind of copy. A text chunk must stand alone, so a text
        // chunk followed by "and" and another target is an error.
        if (m_targets[0]->hastextlevels())
        {
            if (m_count != 1)
            {
                ctxt.LegacyThrow(kTsExecErrorDeleteMixedTargets);
                return;
            }
            TsObjectPtr t_field = {nullptr, 0};
            if (!m_targets[0]->getobj(ctxt, t_field.object, t_field.part_id, true) || t_field.object == nullptr)
            {
                ctxt.LegacyThrow(kTsExecErrorCopyTextChunk);
                return;
            }
            // The range is marked in the field's text.
            TsStringRef t_text = nullptr;
            if (!TsInterfaceEvalFieldSelectableText(ctxt, t_field.object, t_text))
                return;
            // The mark starts out spanning the whole text, and mark() narrows it to the chunk. For
            // a field holding "Hello world" it begins as 0 to 11.
            TsMarkedText t_mark = {t_text, 0, TsStringGetLength(t_text), 0};
            bool t_marked = m_targets[0]->mark(ctxt, t_mark);
            // Marking may put a different text into t_mark. That one is released as well as
            // t_text, and the test against t_text keeps the same string from being released twice.
            // Only the offsets are used from here on.
            if (t_mark.changed != 0 && t_mark.text != t_text)
                TsValueRelease(t_mark.text);
            TsValueRelease(t_text);
            if (!t_marked)
            {
                ctxt.LegacyThrow(kTsExecErrorCopyTextChunk);
                return;
            }
            if (iscut())
                TsPasteboardExecCutTextToClipboard(ctxt, t_field, t_mark.start, t_mark.finish);
            else
                TsPasteboardExecCopyTextToClipboard(ctxt, t_field, t_mark.start, t_mark.finish);
            return;
        }
        TsObjectPtr *t_objects = nullptr;
        if (!TsMemoryNewArray(m_count, t_objects))
        {
            ctxt.LegacyThrow(kTsExecErrorFilterPiece);
            return;
        }
        bool t_ok = true;
        // The targets are all resolved before anything is copied or cut, so if the third of three
        // cannot be found the first two are left alone.
        for (uindex_t i = 0; i < m_count && t_ok; i++)
        {
            // The first target is known to have no text levels, so this catches a text chunk that
            // comes later in the list.
            if (m_targets[i]->hastextlevels())
            {
                ctxt.LegacyThrow(kTsExecErrorDeleteMixedTargets);
                t_ok = false;
                break;
            }
            t_ok = m_targets[i]->getobj(ctxt, t_objects[i].object, t_objects[i].part_id, true) &&
                   t_objects[i].object != nullptr;
            if (!t_ok)
                ctxt.LegacyThrow(kTsExecErrorCopyObject);
        }
        TsObjectPtr t_destination = {nullptr, 0};
        // The destination is resolved after the targets but still before any work, so a bad one
        // moves nothing.
        if (t_ok && m_destination != nullptr &&
            (!m_destination->getobj(ctxt, t_destination.object, t_destination.part_id, true) ||
             t_destination.object == nullptr))
        {
            ctxt.LegacyThrow(kTsExecErrorCopyObject);
            t_ok = false;
        }
        if (t_ok)
        {
            // With no destination the objects go to the clipboard through the Pasteboard module;
            // with one they go straight into that object through the Interface module.
            if (m_destination == nullptr && iscut())
                TsPasteboardExecCutObjectsToClipboard(ctxt, t_objects, m_count);
            else if (m_destination == nullptr)
                TsPasteboardExecCopyObjectsToClipboard(ctxt, t_objects, m_count);
            else if (iscut())
                TsInterfaceExecCutObjectsToContainer(ctxt, t_objects, m_count, t_destination.object);
            else
                TsInterfaceExecCopyObjectsToContainer(ctxt, t_objects, m_count, t_destination.object);
        }
        // Frees the array of references, not the objects they point at.
        TsMemoryDeleteArray(t_objects);
    }

protected:
    // The one point where copy and cut differ: parsing and target handling are shared, and
    // exec_ctxt asks this just before choosing its call.
    virtual bool iscut() const = 0;

private:
    // Chunks joined by "and", tried quietly: when they do not parse the
    // point goes back and the command has none (it copies the selection).
    void parsetargets(TsScriptPoint &sp)
    {
        TsScriptPoint t_start(sp);
        // The lock must be lowered again on all ways out, so the loop leaves by break and not by
        // return.
        Tserrorlock++;
        bool t_parsed = true;
        for (;;)
        {
            TsChunk *t_chunk = nullptr;
            // The tests run in this order so that t_chunk is null when the limit is reached, and a
            // chunk that found no room in the array is deleted here, as the array does not own it
            // yet.
            if (m_count >= kTsClipboardMaxTargets || (t_chunk = new TsChunk(false)) == nullptr ||
                !TsMemoryResizeArray(m_count + 1, m_targets, m_count))
            {
                delete t_chunk;
                t_parsed = false;
                break;
            }
            // The resize has already raised m_count, so the new slot is the last one. Storing the
            // chunk before parsing it lets freetargets release it if the parse fails.
            m_targets[m_count - 1] = t_chunk;
            if (t_chunk->parse(sp, false) != kParseStatusNormal)
            {
                t_parsed = false;
                break;
            }
            // In "copy button 1 and button 2 to card 3" the loop runs twice and stops at "to",
            // which is left for parse.
            if (!SkipWord(sp, "and"))
                break;
        }
        Tserrorlock--;
        if (!t_parsed)
        {
            // One bad target drops the whole list, including those that parsed before it, because
            // the point returns to the start.
            freetargets();
            sp = t_start;
        }
    }

    void freetargets()
    {
        for (uindex_t i = 0; i < m_count; i++)
            delete m_targets[i];
        // The list is left empty and valid, so the destructor can call this again after a failed
        // parse has already done so.
        TsMemoryDeleteArray(m_targets);
        m_targets = nullptr;
        m_count = 0;
    }

    TsChunk **m_targets = nullptr; // owned; none for the selection
    uindex_t m_count = 0;
    TsChunk *m_destination = nullptr; // after "to"; none for the clipboard
};

class TsCopyCmd : public TsClipboardCmd
{
protected:
    bool iscut() const override { return false; }
};

class TsCutCmd : public TsClipboardCmd
{
protected:
    bool iscut() const override { return true; }
};

// paste: nothing follows.
class TsPasteCmd : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return kParseStatusNormal;
    }
    void exec_ctxt(TsExecContext &ctxt) override { TsPasteboardExecPaste(ctxt); }
};

} // namespace

// The caller receives a new statement to own, or null when the code is not one of these three.
TsStatement *TsCommandsCreateClipboard(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementCopy:
        return new TsCopyCmd;
    case kTsStatementCut:
        return new TsCutCmd;
    case kTsStatementPaste:
        return new TsPasteCmd;
    default:
        return nullptr;
    }
}
