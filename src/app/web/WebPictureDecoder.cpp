#include "app/web/WebPictureDecoder.h"

#include <emscripten.h>

#include "platform/world/Texture.h"

namespace {

// A picture is decoded in bands of rows of about a quarter of a megabyte, each its own
// bitmap, so one band's upload fits in a frame. Bottom row first, straight
// alpha, no colour conversion: the pixels the game's own decoder gives. The
// page holds them until they are uploaded or dropped.
EM_JS(int, PictureReady, (const char* file, const char* path, int width, int height), {
    if (!Module.pandalDropPicture)
        Module.pandalDropPicture = (key) => {
            const picture = Module.pandalPictures && Module.pandalPictures.get(key);
            if (!picture)
                return;
            Module.pandalPictures.delete(key);
            // Closing bitmaps takes a millisecond or so, and pictures are dropped
            // by a scene change, the longest frame: they close in a turn of their own.
            setTimeout(() => {
                for (const band of picture.bands)
                    if (band.bitmap)
                        band.bitmap.close();
            }, 0);
        };
    const pictures = Module.pandalPictures || (Module.pandalPictures = new Map());
    const key = UTF8ToString(file);
    const known = pictures.get(key);
    if (known)
        return known.failed || (known.bands[known.next] && known.bands[known.next].bitmap) ? 1 : 0;
    const picture = { bands: [], next: 0, failed: false, width: width, height: height };
    pictures.set(key, picture);
    let bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        picture.failed = true;
        return 1;
    }
    if (typeof createImageBitmap !== "function") {
        picture.failed = true;
        return 1;
    }
    const blob = new Blob([bytes], { type: "image/png" });
    const rows = Math.max(1, Math.floor((1 << 18) / (width * 4)));
    for (let from = 0; from < height; from += rows)
        picture.bands.push({ from: from, rows: Math.min(rows, height - from), bitmap: null });
    // Decoded once, flipped so that its first row is the lowest; the bands are cut from that, not decoded again.
    const raw = { premultiplyAlpha: "none", colorSpaceConversion: "none" };
    createImageBitmap(blob, Object.assign({ imageOrientation: "flipY" }, raw))
        .then((full) => {
            if (pictures.get(key) !== picture) {
                full.close();
                return;
            }
            return Promise.all(picture.bands.map((band) =>
                createImageBitmap(full, 0, band.from, width, band.rows, raw).then((bitmap) => {
                    if (pictures.get(key) === picture)
                        band.bitmap = bitmap;
                    else
                        bitmap.close();
                }))).finally(() => full.close());
        })
        .catch(() => { picture.failed = true; });
    return 0;
});

// 0: nothing (it cannot be had), 1: a band, 2: the last band.
EM_JS(int, PictureUpload, (const char* file), {
    const pictures = Module.pandalPictures;
    const key = UTF8ToString(file);
    const picture = pictures && pictures.get(key);
    const band = picture && !picture.failed && picture.bands[picture.next];
    if (!band || !band.bitmap || band.bitmap.width != picture.width || band.bitmap.height != band.rows) {
        if (picture)
            Module.pandalDropPicture(key);
        return 0;
    }
    const gl = GLctx;
    if (picture.next == 0)
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, picture.width, picture.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, band.from, gl.RGBA, gl.UNSIGNED_BYTE, band.bitmap);
    band.bitmap.close();
    band.bitmap = null;
    if (++picture.next < picture.bands.length)
        return 1;
    pictures.delete(key);
    return 2;
});

EM_JS(void, PictureDrop, (const char* file), {
    if (Module.pandalDropPicture)
        Module.pandalDropPicture(UTF8ToString(file));
});

} // namespace

namespace pandal {

bool WebPictureDecoder::Ready(const Texture& texture, const std::string& path)
{
    return PictureReady(texture.file.c_str(), path.c_str(), texture.width, texture.height) != 0;
}

render::GlRenderer::Filled WebPictureDecoder::Upload(const Texture& texture)
{
    switch (PictureUpload(texture.file.c_str())) {
    case 1:
        return render::GlRenderer::Filled::Part;
    case 2:
        return render::GlRenderer::Filled::Whole;
    default:
        return render::GlRenderer::Filled::Nothing;
    }
}

void WebPictureDecoder::Drop(const Texture& texture) { PictureDrop(texture.file.c_str()); }

} // namespace pandal
