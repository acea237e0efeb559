// An image's data for the clipboard: its stored GIF, JPEG, PNG or metafile
// bytes as they are, or its pixels (or its paint selection while it is
// edited) encoded as PNG; copying and cutting the paint selection.

#include "images/image_control.h"

#include "images/image_codecs.h"
#include "images/image_rep_kinds.h"
#include "images/paint_rep.h"
#include "startup/transfer_data.h"
#include "script/exec_context.h"
#include "system/system.h"

bool TsImageCreateClipboardData(const TsImageBitmap *p_bitmap, TsDataRef &r_data)
{
    if (p_bitmap == nullptr)
        return false;
    TsSystemFileHandle *t_stream = TsS_fakeopenwrite();
    if (t_stream == nullptr)
        return false;
    uint32_t t_written = 0;
    bool t_ok = TsImageEncodePNG(p_bitmap, nullptr, t_stream, t_written);
    void *t_buffer = nullptr;
    size_t t_length = 0;
    t_ok = t_stream->TakeBuffer(t_buffer, t_length) && t_ok;
    TsS_close(t_stream);
    if (t_ok && t_length <= UINT32_MAX && TsDataCreateWithBytesAndRelease(static_cast<byte_t *>(t_buffer), uindex_t(t_length), r_data))
        return true;
    TsMemoryDeallocate(t_buffer);
    return false;
}

bool TsImage::getclipboardtext(TsDataRef &r_data)
{
    recompress();
    if (m_rep == nullptr)
        return false;
    switch (m_rep->GetDataCompression())
    {
    case kTsImageCompressionGIF:
    case kTsImageCompressionJPEG:
    case kTsImageCompressionPNG:
    case kTsImageCompressionMetafile:
    {
        // The stored file as it is; a rep of another kind has no bytes to give.
        const uint8_t *t_bytes = nullptr;
        uint32_t t_size = 0;
        if (m_rep->GetType() == kTsImageRepTypeResident)
        {
            t_bytes = static_cast<TsResidentImageRep *>(m_rep)->GetData();
            t_size = static_cast<TsResidentImageRep *>(m_rep)->GetDataSize();
        }
        else if (m_rep->GetType() == kTsImageRepTypeVector)
        {
            t_bytes = static_cast<TsVectorImageRep *>(m_rep)->GetData();
            t_size = static_cast<TsVectorImageRep *>(m_rep)->GetDataSize();
        }
        else
            return false;
        return t_bytes != nullptr && TsDataCreateWithBytes(t_bytes, t_size, r_data);
    }
    default:
        break;
    }
    TsImageBitmap *t_bitmap = nullptr;
    if (!copybitmap(t_bitmap))
        return false;
    bool t_ok = TsImageCreateClipboardData(t_bitmap, r_data);
    TsImageFreeBitmap(t_bitmap);
    return t_ok;
}

bool TsImage::copyimage()
{
    TsDataRef t_data = nullptr;
    bool t_made;
    if (TsMutableImageRep *t_rep = geteditrep())
    {
        TsImageBitmap *t_bitmap = nullptr;
        t_made = t_rep->copy_selection(t_bitmap);
        t_made = t_made && TsImageCreateClipboardData(t_bitmap, t_data);
        TsImageFreeBitmap(t_bitmap);
    }
    else
        t_made = getclipboardtext(t_data);
    if (!t_made)
        return false;
    bool t_stored = Tsclipboarddata->Store(kTsTransferTypeImage, t_data);
    TsValueRelease(t_data);
    return t_stored;
}

bool TsImage::cutimage()
{
    if (!copyimage())
        return false;
    delimage();
    return true;
}

bool TsImagePasteIntoEdited(TsObject *p_image, TsDataRef p_data)
{
    if (p_image == nullptr || p_image->gettype() != kTsObjectTypeImage || p_data == nullptr)
        return false;
    // The data becomes a scratch image's stored data, whose pixels float
    // over the edited image.
    TsImage *t_scratch = new TsImage;
    TsExecContext t_ctxt;
    t_scratch->SetText(t_ctxt, p_data);
    bool t_pasted = false;
    if (t_scratch->getrep() != nullptr)
    {
        t_scratch->resetimage();
        static_cast<TsImage *>(p_image)->pasteimage(t_scratch);
        t_pasted = true;
    }
    delete t_scratch;
    return t_pasted;
}
