#pragma once

// What the C++ side of the browser front end asks of the page (PageLibrary.js), and what the
// page calls back, its input included (defined in WebMain.cpp, and the launch in PlayLaunch.cpp
// or HookLaunch.cpp).
// Strings are UTF-8 and null-terminated, but for what the page passes from outside (its query, a
// downloaded script, a name and a reason): those come with their length in bytes and may hold any
// byte, a NUL included, as a file or a command line does on the desktop. The callee copies what it
// keeps.

namespace pomelo::platform::web {

// What a touch did, for pomelo_touch.
enum class TouchPhase : int { start = 0, move = 1, end = 2, cancel = 3 };
// What the mouse did, for pomelo_mouse: on the canvas, down, moved, up, a click; or up anywhere.
enum class MousePhase : int { down = 0, move = 1, up = 2, upAnywhere = 3, click = 4 };

}  // namespace pomelo::platform::web

extern "C" {

// Page → game.
// Launches the game as a player has it (the build without the query's hooks).
void pomelo_launch();
// Launches the game with the query's hooks (the build with them): `seed` is the page's seed=
// parameter or null, `log` whether log= was given, `script` the downloaded script=NAME or null,
// `autoplay` the autoplay= parameter ("" for a bare ?autoplay, which is every level in turn) or
// null, `replayName` and `replay` the replay=NAME parameter and the downloaded replay or null,
// `record` whether ?record was given (the page keeps a replay of the game, for pomelo_replay).
void pomelo_launch_with_hooks(const char* seed, int seedLength, int log, const char* script,
                              int scriptLength, const char* autoplay, int autoplayLength,
                              const char* replayName, int replayNameLength, const char* replay,
                              int replayLength, int record);
// The largest script the game takes, in bytes: the page stops downloading one past it. This and
// the script's and the replay's calls below are the build with the hooks' alone.
int pomelo_largest_script();
// One devicemotion event's accelerationIncludingGravity in m/s²; NaN for a null field.
void pomelo_motion(double x, double y, double z);
// The system took the screen's wake lock away while the page was shown.
void pomelo_wake_lock_lost();
// The canvas changed size, or an image arrived: the next frame must draw.
void pomelo_repaint();

// The page's input, which pomelo_page_listen starts. Each listener hands its event over as it
// comes, inside the event's own handler, and where the call returns 1 takes the browser's own
// default for it away (preventDefault). A position is in CSS pixels from the canvas's top left
// corner, whole (the call's int drops the fraction, toward zero), and comes with the canvas's size
// in CSS pixels, its bounding box's as the event found it.
//
// An animation frame: requestAnimationFrame, asked again after each; and the first frame, at
// once, as the game launches.
void pomelo_frame();
// A keydown (`down` 1) or keyup (0) on the window, in the capture phase: the event's `code` and
// `key` ("" where it has none), whether it repeats a held key, and its modifier keys.
int pomelo_key(int down, const char* code, const char* key, int repeat, int shift, int ctrl,
               int alt, int meta);
// One changed touch of a touchstart, touchmove, touchend or touchcancel on the canvas, in the
// capture phase (`phase`: TouchPhase), with its identifier; those of one event each once, in
// the order of their identifiers. The page takes every touch event's default away: no mouse
// events or click follow a touch.
void pomelo_touch(int phase, int identifier, int x, int y, double width, double height);
// The mouse (`phase`: MousePhase), with the event's button: a mousedown, mousemove, mouseup or
// click on the canvas, in the capture phase; and every mouseup on the window, in the bubbling
// phase, after the canvas's own (its position is not the game's).
int pomelo_mouse(int phase, int button, int x, int y, double width, double height);
// A blur on the window, in the capture phase: the window, or something in the page, lost the
// focus.
void pomelo_blur();
// The document's visibilitychange, in the capture phase: document.hidden (1) or not (0).
void pomelo_set_hidden(int hidden);

// The figures for the tests and benchmarks, as one JSON object (valid until the next call):
// timerFirings, tiltReads (accelerometer updates delivered), frames (drawn), motionSamples
// (readings taken as samples), suspended, playing (a game is being played on the screen
// shown), replaying (a replay drives the game), gameSeconds (the game's clock, where the last
// step left it).
const char* pomelo_figures();
// The phone is held sideways (1: the page shows its sign to turn it back) or upright (0). The game
// is suspended while it is sideways, as while the page is hidden.
void pomelo_set_sideways(int sideways);
// The script that `name` names could not be fetched: shows why, as the desktop would.
void pomelo_script_unreadable(const char* name, int nameLength, const char* why, int whyLength);
// The script that `name` names is larger than pomelo_largest_script(): says so, as the desktop
// would.
void pomelo_script_too_large(const char* name, int nameLength);
// The same three for the replay that replay=NAME names.
int pomelo_largest_replay();
void pomelo_replay_unreadable(const char* name, int nameLength, const char* why, int whyLength);
void pomelo_replay_too_large(const char* name, int nameLength);
// The replay that ?record keeps, as it would end now (valid until the next call); empty without
// ?record.
const char* pomelo_replay();
// Where the shown button wired to `action` stands on the top screen, in window points: axis 0
// is x, 1 is y; -1 when there is no such button. For the tests, which tap what a player sees.
double pomelo_button_centre(const char* action, int axis);

// Game → page.
// Fits the canvas, starts listening where no permission is needed, and launches the game: at
// once, or (the build with the hooks) once the script and the replay that the query names have
// downloaded.
void pomelo_page_start();
// Starts the page's input (the calls above, from pomelo_frame on) and its animation frames.
void pomelo_page_listen();
// From inside a tap's event handler: the first tap asks for motion data where the browser
// wants a user's gesture for it (iOS).
void pomelo_page_ask_motion_permission();
void pomelo_page_hold_wake_lock(int held);
void pomelo_page_log(const char* line);
void pomelo_page_show_message(const char* text);

// Drawing, in 320 × 480 points whatever the canvas's size.
void pomelo_canvas_begin();
void pomelo_canvas_fill(float x, float y, float width, float height, int r, int g, int b, int a);
// The image with each pixel's lightness scaled by `lightness`, its hue and saturation kept, as
// a held button shows (DrawCommand::lightness; 1 leaves it as it is).
void pomelo_canvas_image(const char* name, float x, float y, float width, float height,
                         float lightness);
void pomelo_canvas_text(const char* text, float x, float y, float width, float height, float size,
                        int bold, int alignment, int wraps, int r, int g, int b, int a);
void pomelo_canvas_end();
}
