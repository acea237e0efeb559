// The creation function of each identified image format, by format code;
// null where this build has no loader for it. Identification sends data that
// matches no format (code 0) to the XWD loader, whose header check rejects
// what is not XWD.

#include "images/image_loader.h"
#include "images/bmp_loader.h"
#include "images/netpbm_loader.h"
#include "images/xbm.h"
#include "images/xpm.h"
#include "images/xwd.h"

const TsImageLoaderCreateFunction kTsImageLoaderCreators[10] = {
    TsImageLoaderCreateForXWDStream,  // 0 unknown: the XWD loader, as 9
    TsImageLoaderCreateForGIFStream,  // 1 GIF
    TsImageLoaderCreateForPNGStream,  // 2 PNG
    TsImageLoaderCreateForJPEGStream, // 3 JPEG
    nullptr,                          // 4 metafile: kept as data, never decoded
    TsImageLoaderCreateForBMPStream,    // 5 BMP
    TsImageLoaderCreateForXBMStream,    // 6 XBM
    TsImageLoaderCreateForXPMStream,    // 7 XPM
    TsImageLoaderCreateForNetPBMStream, // 8 NetPBM
    TsImageLoaderCreateForXWDStream,    // 9 XWD
};
