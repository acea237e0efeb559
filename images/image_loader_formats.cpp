// The creation function of each identified image format, by format code;
// null where this build has no loader for it. Identification sends data that
// matches no format (code 0) to the XWD loader, whose header check rejects
// what is not XWD.

#include "images/image_loader.h"

const TsImageLoaderCreateFunction kTsImageLoaderCreators[10] = {
    nullptr,                          // 0 unknown: the XWD loader, as 9
    TsImageLoaderCreateForGIFStream,  // 1 GIF
    TsImageLoaderCreateForPNGStream,  // 2 PNG
    TsImageLoaderCreateForJPEGStream, // 3 JPEG
    nullptr,                          // 4 metafile: kept as data, never decoded
    nullptr,                          // 5 BMP
    nullptr,                          // 6 XBM
    nullptr,                          // 7 XPM
    nullptr,                          // 8 NetPBM
    nullptr,                          // 9 XWD
};
