#include "glyphs/TextShaping.h"

#include <memory>

namespace velquo {

namespace {

struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

}  // namespace

ShapedLine ShapeLine(const std::u32string& line, const std::vector<FaceRun>& runs) {
    ShapedLine shaped;
    // Chinese (Simplified) for every run, so that fonts with regional forms pick the mainland's
    // and the result does not depend on the locale the program runs in.
    static hb_language_t const language = hb_language_from_string("zh-Hans", -1);
    const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    for (const FaceRun& run : runs) {
        hb_buffer_clear_contents(buffer.get());
        // The whole line goes in as context, so that shaping at the run's ends sees its neighbours.
        hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(line.data()),
                            static_cast<int>(line.size()), static_cast<unsigned>(run.First),
                            static_cast<int>(run.Count));
        hb_buffer_set_language(buffer.get(), language);
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(run.Face->Shaper(), buffer.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
        for (unsigned i = 0; i < count; ++i) {
            shaped.Glyphs.push_back(
                {run.Face, infos[i].codepoint, shaped.Width + positions[i].x_offset, positions[i].y_offset});
            shaped.Width += positions[i].x_advance;
        }
    }
    return shaped;
}

}  // namespace velquo
