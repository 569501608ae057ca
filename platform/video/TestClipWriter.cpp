/*
 * Builds a clip from a recipe of plain colours, with a constant sound level if asked. For each
 * frame it writes that frame's stretch of sound, then its picture, through a ClipWriteContext.
 * Both kinds use the context's single frame, so it is cleared and set up anew each time.
 */
#include "platform/video/TestClipWriter.h"

#include "platform/video/ClipWriteContext.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
}

#include <cstddef>

bool TestClipWriter::Available() { return ClipWriteContext::Available(); }

bool TestClipWriter::Write(const TestClipRecipe& recipe, std::vector<uint8_t>* bytes) {
    if (!bytes || recipe.frameColours.empty() || recipe.width <= 0 || recipe.height <= 0 || recipe.framesPerSecond <= 0) {
        return false;
    }
    ClipWriteContext clip;
    if (!clip.OpenVideo(recipe.width, recipe.height, recipe.framesPerSecond)) return false;
    if (recipe.withSound && !clip.OpenMonoSound(recipe.soundRate)) return false;
    if (!clip.Begin()) return false;

    const int64_t frames = static_cast<int64_t>(recipe.frameColours.size());
    for (int64_t index = 0; index < frames; ++index) {
        if (clip.sound) {
            // The sound of this frame's span, written before its picture as a player expects it.
            const int64_t first = av_rescale(index, recipe.soundRate, recipe.framesPerSecond);
            // Each span ends where the next begins, so rounding leaves no gap or overlap. At 22050
            // Hz and 24 frames a second a frame lasts 918.75 samples, and the first three spans
            // get 919, 919 and 918.
            const int64_t end = av_rescale(index + 1, recipe.soundRate, recipe.framesPerSecond);
            av_frame_unref(clip.frame);
            clip.frame->format = AV_SAMPLE_FMT_S16;
            clip.frame->sample_rate = recipe.soundRate;
            clip.frame->nb_samples = static_cast<int>(end - first);
            if (av_channel_layout_copy(&clip.frame->ch_layout, &clip.sound->ch_layout) < 0) return false;
            if (av_frame_get_buffer(clip.frame, 0) < 0) return false;
            auto* samples = reinterpret_cast<int16_t*>(clip.frame->data[0]);
            for (int i = 0; i < clip.frame->nb_samples; ++i) samples[i] = recipe.soundLevel;
            // Sound timestamps count samples, as the sound encoder's time base is one over the
            // rate; picture timestamps count frames.
            clip.frame->pts = first;
            if (!clip.Encode(clip.sound, clip.soundStream, clip.frame)) return false;
        }
        if (!clip.StartPicture()) return false;
        const uint32_t colour = recipe.frameColours[static_cast<size_t>(index)];
        for (int32_t y = 0; y < recipe.height; ++y) {
            uint8_t* row = clip.frame->data[0] + static_cast<ptrdiff_t>(y) * clip.frame->linesize[0];
            for (int32_t x = 0; x < recipe.width; ++x) {
                // The loops stay within the picture, so a clip smaller than 4x4 is simply filled
                // with the corner colour.
                const bool corner = recipe.cornerColour >= 0 && x < 4 && y < 4;
                const uint32_t rgb = corner ? static_cast<uint32_t>(recipe.cornerColour) : colour;
                // The lowest byte is blue, so 0x112233 is stored as 33 22 11 00.
                row[x * 4 + 0] = static_cast<uint8_t>(rgb);
                row[x * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
                row[x * 4 + 2] = static_cast<uint8_t>(rgb >> 16);
                row[x * 4 + 3] = 0;
            }
        }
        clip.frame->pts = index;
        if (!clip.Encode(clip.video, clip.videoStream, clip.frame)) return false;
    }
    return clip.Finish(bytes);
}
