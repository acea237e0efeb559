// flip, rotate and crop: the image commands, each reading an optional
// image, then a direction, an angle or a rectangle, and handing them to the
// Graphics module; and prepare's image forms.

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/exec_graphics.h"
#include "functions/chunk.h"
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

// Parses an image chunk into [r_image] when the next word is "image" (or
// "img"); true, leaving [r_image] null, when it is not.
bool TsImageCommandParseImage(TsScriptPoint &sp, TsChunk *&r_image)
{
    // The second test runs only when the first fails, so at most one word is taken. For "flip
    // vertical" neither matches, and the caller goes on with no image and a null pointer.
    if (!SkipWord(sp, "image") && !SkipWord(sp, "img"))
        return true;
    // The chunk parser has to see image or img itself, as the word that starts the chunk, so the
    // word is put back.
    sp.backup();
    // Stored in the caller's member before it is parsed, so a chunk that fails to parse is still
    // freed by the statement's destructor.
    r_image = new TsChunk(false);
    return r_image != nullptr && r_image->parse(sp, false) == kParseStatusNormal;
}

// The object [p_image] names; false when it is not there.
bool TsImageCommandResolve(TsExecContext &ctxt, TsChunk *p_image, TsObject *&r_object)
{
    // getobj needs somewhere to put a part number, which is dropped here. The object is nulled
    // first and tested afterwards, so after a true result callers can use it without a null test
    // of their own.
    uint32_t t_part = 0;
    r_object = nullptr;
    return p_image->getobj(ctxt, r_object, t_part, true) && r_object != nullptr;
}

// "flip [image] (horizontal | vertical | left | right | up | down)".
class TsFlip : public TsStatement
{
public:
    ~TsFlip() override { delete m_image; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!TsImageCommandParseImage(sp, m_image))
            return Fail(sp, kTsParseErrorFlipImage);
        Char_class t_class;
        const LT *t_row = nullptr;
        // The direction must be an identifier with a row in flip_table; a token of any other class
        // fails before the table is consulted.
        if (sp.next(t_class) != kParseStatusNormal || t_class != kCharClassIdentifier ||
            sp.lookup(flip_table, t_row) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorFlipDirection);
        m_direction = t_row->code;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Only this one code flips horizontally; any other code is passed on as not horizontal.
        // What left, right, up and down do therefore rests on the codes their rows carry in
        // flip_table.
        bool t_horizontal = m_direction == kTsFlipWordHorizontal;
        if (m_image != nullptr)
        {
            TsObject *t_object = nullptr;
            // A chunk that finds nothing and an object of another type throw different errors
            // here, unlike in rotate and crop, which use one error for both.
            if (!TsImageCommandResolve(ctxt, m_image, t_object))
            {
                ctxt.LegacyThrow(kTsExecErrorFlipImage);
                return;
            }
            if (t_object->gettype() != kTsObjectTypeImage)
            {
                ctxt.LegacyThrow(kTsExecErrorFlipNotImage);
                return;
            }
            TsGraphicsExecFlipImage(ctxt, t_object, t_horizontal);
            return;
        }
        TsGraphicsExecFlipSelection(ctxt, t_horizontal);
    }

private:
    TsChunk *m_image = nullptr;
    uint32_t m_direction = 0; // the flip table's code
};

// "rotate [image] [by] angle".
class TsRotate : public TsStatement
{
public:
    ~TsRotate() override
    {
        delete m_image;
        delete m_angle;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!TsImageCommandParseImage(sp, m_image))
            return Fail(sp, kTsParseErrorRotateImage);
        // The result is dropped because the word is optional: "rotate by 90" and "rotate 90" store
        // the same angle expression.
        SkipWord(sp, "by");
        if (sp.parseexp(false, true, m_angle) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRotateAngle);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        // The order of the tests matters: gettype is reached only after the lookup has given an
        // object. With no image written the lookup is skipped and t_object stays null.
        if (m_image != nullptr && (!TsImageCommandResolve(ctxt, m_image, t_object) || t_object->gettype() != kTsObjectTypeImage))
        {
            ctxt.LegacyThrow(kTsExecErrorRotateImage);
            return;
        }
        int32_t t_angle = 0;
        // The image is settled first, so an image that cannot be used throws its own error and the
        // angle expression, with any effects it has, is not run.
        if (!ctxt.EvalExprAsInt(m_angle, kTsExecErrorRotateAngle, t_angle))
            return;
        // A null object here can only mean that no image was written, since a failed lookup has
        // already returned.
        if (t_object != nullptr)
            TsGraphicsExecRotateImage(ctxt, t_object, t_angle);
        else
            TsGraphicsExecRotateSelection(ctxt, t_angle);
    }

private:
    TsChunk *m_image = nullptr;
    TsExpression *m_angle = nullptr;
};

// "crop [image] [to] rectangle".
class TsCrop : public TsStatement
{
public:
    ~TsCrop() override
    {
        delete m_image;
        delete m_rect;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!TsImageCommandParseImage(sp, m_image))
            return Fail(sp, kTsParseErrorCropImage);
        // Matched by its token type in factor_table rather than by spelling; the result is dropped
        // because the word is optional.
        sp.skip_token(factor_table, kTokenTypeTo);
        // The rectangle is required even when no image is given, although exec_ctxt then leaves it
        // alone.
        if (sp.parseexp(false, true, m_rect) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCropRectangle);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Without an image nothing is cropped and the rectangle is not evaluated.
        if (m_image == nullptr)
        {
            TsGraphicsExecCropImage(ctxt, nullptr, TsRectangle{0, 0, 0, 0});
            return;
        }
        TsObject *t_object = nullptr;
        if (!TsImageCommandResolve(ctxt, m_image, t_object) || t_object->gettype() != kTsObjectTypeImage)
        {
            ctxt.LegacyThrow(kTsExecErrorCropImage);
            return;
        }
        TsRectangle t_rect;
        if (!ctxt.EvalExprAsRectangle(m_rect, kTsExecErrorCropRectangle, t_rect))
            return;
        TsGraphicsExecCropImage(ctxt, t_object, t_rect);
    }

private:
    TsChunk *m_image = nullptr;
    TsExpression *m_rect = nullptr;
};

// "prepare image file path" and "prepare image chunk": the image decoded
// ahead of its first draw. Any other form names a clip and is read by the
// play command's words, which keeps it.
class TsPrepareImage : public TsStatement
{
public:
    ~TsPrepareImage() override
    {
        delete m_image;
        delete m_file;
        delete m_clip;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (!SkipWord(sp, "image") && !SkipWord(sp, "img"))
        {
            // Neither word was there, so the rest is read by a play statement made in its prepare
            // mode. It is kept in m_clip before it is parsed, so it is freed even when that parse
            // fails.
            m_clip = TsCommandsCreatePrepareClip();
            if (m_clip == nullptr)
                return Fail(sp, kTsParseErrorPrepareImage);
            // The status is returned as it is, so errors in this form are the ones play records,
            // such as kTsParseErrorPlayClip.
            return m_clip->parse(sp);
        }
        if (SkipWord(sp, "file"))
        {
            if (sp.parseexp(false, true, m_file) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorPrepareImageFile);
            return kParseStatusNormal;
        }
        // The chunk is read from the word image on.
        sp.backup();
        m_image = new TsChunk(false);
        if (m_image == nullptr || m_image->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorPrepareImage);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Relies on a successful parse, which sets exactly one of the three pointers. Once the
        // clip and the file are ruled out, m_image is not null and is used below without a test.
        if (m_clip != nullptr)
        {
            m_clip->exec_ctxt(ctxt);
            return;
        }
        if (m_file != nullptr)
        {
            TsAutoStringRef t_path;
            if (!ctxt.EvalExprAsStringRef(m_file, kTsExecErrorPrepareImage, t_path.Out()))
                return;
            TsGraphicsExecPrepareImageFile(ctxt, t_path);
            return;
        }
        TsObject *t_object = nullptr;
        if (!TsImageCommandResolve(ctxt, m_image, t_object) || t_object->gettype() != kTsObjectTypeImage)
        {
            ctxt.LegacyThrow(kTsExecErrorPrepareImage);
            return;
        }
        TsGraphicsExecPrepareImage(ctxt, t_object);
    }

private:
    TsChunk *m_image = nullptr;
    TsExpression *m_file = nullptr;
    TsStatement *m_clip = nullptr;
};

} // namespace

// Makes a statement that must still be parsed before it is run, and that the caller owns. Null
// means the code belongs to another group of commands. Prepare starts here even for clips, because
// its form is known only once its words are read.
TsStatement *TsCommandsCreateImages(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementFlip:
        return new TsFlip;
    case kTsStatementRotate:
        return new TsRotate;
    case kTsStatementCrop:
        return new TsCrop;
    case kTsStatementPrepare:
        return new TsPrepareImage;
    default:
        return nullptr;
    }
}
