// Feeds arbitrary bytes to the BMP and "TVK8BMP" picture decoders and converts whatever they
// accept, in both pixel layouts, into a buffer exactly as large as the picture.

#include "engine/gfx/BmpPicture.h"
#include "engine/gfx/IndexedPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpPicture bmp;
    if (bmp.Parse(data, size)) {
        if (bmp.Width() <= 0 || bmp.Height() <= 0) std::abort();
        // A picture accepted is backed by its bytes, so its pixels never outnumber them by much.
        const size_t pixels = static_cast<size_t>(bmp.Width()) * static_cast<size_t>(bmp.Height());
        if (pixels > size * 8) std::abort();
        const int32_t pitch = bmp.Width() * 2;
        std::vector<uint8_t> target(static_cast<size_t>(pitch) * bmp.Height());
        bmp.Convert(target.data(), pitch, false);
        bmp.Convert(target.data(), pitch, true);
    }

    if (IndexedPicture::IsWhole(data, size)) {
        for (const bool is555 : {false, true}) {
            std::vector<uint8_t> buffer(data, data + size);
            IndexedPicture::PreparePalettes(buffer.data(), is555);
            const IndexedPicture picture(buffer.data());
            uint16_t palette[IndexedPicture::kPaletteColours];
            picture.CopyPalette(IndexedPicture::kDrawPalette, palette);
            uint32_t sum = 0;
            const uint8_t* indices = picture.Pixels();
            for (size_t i = 0; i < static_cast<size_t>(picture.Width()) * picture.Height(); ++i)
                sum += palette[indices[i]];
            volatile uint32_t keep = sum;
            (void)keep;
        }
    }
    uint16_t width = 0;
    uint16_t height = 0;
    (void)IndexedPicture::ReadHeader(data, size, width, height);
    return 0;
}
