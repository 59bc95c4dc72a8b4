// How many decoded pictures the program keeps.
//
// The theme's pictures are compiled into the program and each theme has its
// own folder, so a picture once decoded stays right for the whole run. Qt's
// pixmap cache keeps them: the image buttons, the icons and the style sheet's
// images then share one decoded copy, in place of reading and decoding each
// PNG again for every button, every state and every polish (a main window has
// over a thousand of them).
#pragma once

#include <QPixmapCache>

// Every picture of every theme fits (about 40 MB decoded).
constexpr int PictureCacheKB = 64 * 1024;

inline void KeepPicturesDecoded()
{
    if (QPixmapCache::cacheLimit() != PictureCacheKB) QPixmapCache::setCacheLimit(PictureCacheKB);
}
