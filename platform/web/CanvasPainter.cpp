/*
 * Replays a draw list as calls to the page, one command at a time in list order, between one begin
 * and one end call. It keeps nothing between calls, so whatever should be on the picture has to be
 * in the list.
 */
#include "platform/web/CanvasPainter.h"

#include "platform/web/PageBridge.h"

namespace pomelo::platform::web {

void paintOnCanvas(const DrawList& list) {
    pomelo_canvas_begin();
    for (const DrawCommand& command : list) {
        const Rect& r = command.rect;
        const Color& c = command.color;
        switch (command.kind) {
            case DrawCommand::Kind::fill:
                // A clear fill costs no call to the page.
                if (!c.isClear()) {
                    pomelo_canvas_fill(r.minX(), r.minY(), r.size.width, r.size.height, c.r, c.g,
                                       c.b, c.a);
                }
                break;
            case DrawCommand::Kind::image:
                pomelo_canvas_image(command.name.c_str(), r.minX(), r.minY(), r.size.width,
                                    r.size.height, command.lightness);
                break;
            case DrawCommand::Kind::text:
                if (!command.name.empty() && !c.isClear()) {
                    // Here `name` holds the words to draw, so an empty one is skipped; for an
                    // image it names the picture.
                    pomelo_canvas_text(
                        command.name.c_str(), r.minX(), r.minY(), r.size.width, r.size.height,
                        command.fontSize, command.weight == FontWeight::bold,
                        static_cast<int>(command.alignment), command.wraps, c.r, c.g, c.b, c.a);
                }
                break;
        }
    }
    pomelo_canvas_end();
}

}  // namespace pomelo::platform::web
