// The Pasteboard module's copy, cut and paste: objects go to the clipboard
// as one pickle of legacy multi-version sections (a lone image also as its
// image data), and paste hands the clipboard to the dispatcher, which
// rebuilds the objects on the default stack.

#include "exec/exec_pasteboard.h"

#include "images/image_control.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/pickle.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "startup/dispatch.h"
#include "startup/transfer_data.h"
#include "text/field.h"

#include <algorithm>
#include <climits>
#include <cstring>

// [SECTION] Paste

void TsPasteboardExecPaste(TsExecContext &ctxt)
{
    TsObject *t_object = nullptr;
    if (Tsdispatcher == nullptr || !Tsdispatcher->dopaste(t_object, true))
    {
        ctxt.SetTheResultToStaticCString("can't paste (empty clipboard or locked destination)");
        return;
    }
    if (t_object == nullptr)
        return;
    TsAutoStringRef t_id;
    t_object->GetLongId(ctxt, t_id.Out());
    if (t_id.Get() == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    ctxt.SetItToValue(t_id);
}

// [SECTION] The selection

// The active field copies or cuts its selected text; true when there is one.
static bool PasteboardCopyFieldSelection(bool p_cut)
{
    TsField *t_field = dynamic_cast<TsField *>(Tsactivefield);
    if (t_field == nullptr)
        return false;
    if (p_cut)
        t_field->cuttext();
    else
        t_field->copytext();
    return true;
}

// The image whose paint selection is shown copies or cuts it; true when
// there is one (the result says when nothing could be stored).
static bool PasteboardCopyPaintSelection(TsExecContext &ctxt, bool p_cut)
{
    TsImage *t_image = dynamic_cast<TsImage *>(Tsactiveimage);
    if (t_image == nullptr)
        return false;
    if (!(p_cut ? t_image->cutimage() : t_image->copyimage()))
        ctxt.SetTheResultToStaticCString("unable to write to clipboard");
    return true;
}

void TsPasteboardExecCopy(TsExecContext &ctxt)
{
    if (PasteboardCopyFieldSelection(false) || PasteboardCopyPaintSelection(ctxt, false))
        return;
    // False only for an empty selection, which has nothing to copy; a copy
    // that failed has said so in the result.
    (void)Tsselected->clipboard(ctxt, Tsclipboarddata, false);
}

void TsPasteboardExecCut(TsExecContext &ctxt)
{
    if (PasteboardCopyFieldSelection(true) || PasteboardCopyPaintSelection(ctxt, true))
        return;
    // False only for an empty selection, which has nothing to cut; a cut
    // that failed has said so in the result and removed nothing.
    (void)Tsselected->clipboard(ctxt, Tsclipboarddata, true);
}

// [SECTION] Text chunks

static void PasteboardProcessTextToClipboard(TsExecContext &ctxt, const TsObjectPtr &p_field, uindex_t p_start,
                                             uindex_t p_finish, bool p_cut)
{
    TsField *t_field = dynamic_cast<TsField *>(p_field.object);
    if (t_field == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorCopyTextChunk);
        return;
    }
    int32_t t_start = int32_t(std::min<uindex_t>(p_start, INT32_MAX));
    int32_t t_finish = int32_t(std::min<uindex_t>(p_finish, INT32_MAX));
    if (p_cut)
        t_field->cuttextindex(p_field.part_id, t_start, t_finish);
    else
        t_field->copytextindex(p_field.part_id, t_start, t_finish);
}

void TsPasteboardExecCopyTextToClipboard(TsExecContext &ctxt, const TsObjectPtr &p_field, uindex_t p_start,
                                         uindex_t p_finish)
{
    PasteboardProcessTextToClipboard(ctxt, p_field, p_start, p_finish, false);
}

void TsPasteboardExecCutTextToClipboard(TsExecContext &ctxt, const TsObjectPtr &p_field, uindex_t p_start,
                                        uindex_t p_finish)
{
    PasteboardProcessTextToClipboard(ctxt, p_field, p_start, p_finish, true);
}

// [SECTION] Objects

// The image data a lone image adds to the clipboard: its stored bytes when
// they are a PNG, GIF or JPEG file, else its pixels as PNG; false for a
// metafile or an image with nothing to show.
static bool PasteboardImageClipboardData(TsExecContext &ctxt, TsObject *p_object, TsDataRef &r_data)
{
    TsImage *t_image = dynamic_cast<TsImage *>(p_object);
    if (t_image == nullptr)
        return false;
    if (t_image->getcompression() == 0 || t_image->isediting())
        return t_image->getclipboardtext(r_data);
    TsDataRef t_data = nullptr;
    t_image->GetText(ctxt, t_data);
    ctxt.IgnoreLastError();
    if (t_data == nullptr)
        return false;
    const byte_t *t_bytes = TsDataGetBytePtr(t_data);
    uindex_t t_length = TsDataGetLength(t_data);
    bool t_file = (t_length >= 8 && memcmp(t_bytes, "\x89PNG\r\n\x1a\n", 8) == 0) ||
                  (t_length >= 6 && (memcmp(t_bytes, "GIF87a", 6) == 0 || memcmp(t_bytes, "GIF89a", 6) == 0)) ||
                  (t_length >= 3 && memcmp(t_bytes, "\xff\xd8\xff", 3) == 0);
    if (!t_file)
    {
        TsValueRelease(t_data);
        return false;
    }
    r_data = t_data;
    return true;
}

// Deletes a cut object the way the delete command does: its own deletion,
// then the main loop frees it. False when the object refuses.
static bool PasteboardDeleteCutObject(TsObject *p_object)
{
    bool t_was_default = Tsdefaultstackptr == p_object;
    if (!p_object->del())
        return false;
    if (p_object->gettype() == kTsObjectTypeStack)
    {
        if (Tsstaticdefaultstackptr == p_object)
        {
            TsObject *t_home = Tsdispatcher != nullptr ? Tsdispatcher->gethome() : nullptr;
            if (Tstopstackptr != nullptr && Tstopstackptr != p_object)
                Tsstaticdefaultstackptr = Tstopstackptr;
            else
                Tsstaticdefaultstackptr = t_home != p_object ? t_home : nullptr;
        }
        if (t_was_default)
            Tsdefaultstackptr = Tsstaticdefaultstackptr;
        if (Tstodestroy != nullptr)
            Tstodestroy->remove(static_cast<TsStack *>(p_object));
    }
    p_object->scheduledelete();
    return true;
}

void TsPasteboardProcessToClipboard(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count, bool p_cut)
{
    TsPickleContext *t_context = TsObject::startpickling(true);
    if (t_context == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorFilterPiece);
        return;
    }
    for (uindex_t i = 0; i < p_count; i++)
        TsObject::continuepickling(t_context, p_objects[i].object, p_objects[i].part_id);
    bool t_failed = t_context->error;
    TsDataRef t_pickle = nullptr;
    TsObject::stoppickling(t_context, t_pickle);
    if (t_pickle == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorFilterPiece);
        return;
    }
    // A section that could not be written would paste nothing but the
    // rest: such a pickle is not offered.
    bool t_stored = !t_failed;
    if (t_stored)
    {
        Tsclipboarddata->Open();
        t_stored = Tsclipboarddata->Store(kTsTransferTypeObjects, t_pickle);
        TsDataRef t_image = nullptr;
        if (t_stored && p_count == 1 && PasteboardImageClipboardData(ctxt, p_objects[0].object, t_image))
        {
            t_stored = Tsclipboarddata->Store(kTsTransferTypeImage, t_image);
            TsValueRelease(t_image);
        }
        bool t_closed = Tsclipboarddata->Close();
        t_stored = t_stored && t_closed;
    }
    TsValueRelease(t_pickle);
    if (!t_stored)
    {
        ctxt.SetTheResultToStaticCString("unable to write to clipboard");
        return;
    }
    if (!p_cut)
        return;
    for (uindex_t i = 0; i < p_count; i++)
        if (!PasteboardDeleteCutObject(p_objects[i].object))
        {
            ctxt.LegacyThrow(kTsExecErrorDeleteRefused);
            return;
        }
}

void TsPasteboardExecCopyObjectsToClipboard(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count)
{
    TsPasteboardProcessToClipboard(ctxt, p_objects, p_count, false);
}

void TsPasteboardExecCutObjectsToClipboard(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count)
{
    TsPasteboardProcessToClipboard(ctxt, p_objects, p_count, true);
}
