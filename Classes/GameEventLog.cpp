/*
 * Turns what the game screens report into event-log lines, reading the figures from the screen
 * during the call, so a line's contents depend on when the game makes that call. A start or a
 * showing also leaves a pointer to its screen, from which the state snapshot later picks its
 * subject. The screens are not owned and must outlive the use of those pointers.
 */
#include "Classes/GameEventLog.h"

#include "GameScreen.h"

namespace pomelo {

namespace {

const char* objectName(FallingObject object) {
    return object == FallingObject::banana ? "banana" : "banana2";
}

std::string viewJson(const platform::View* view) {
    if (!view) return "null";
    const platform::Point c = view->center();
    return "{\"x\":" + platform::EventLog::number(c.x) +
           ",\"y\":" + platform::EventLog::number(c.y) +
           ",\"hidden\":" + (view->isHidden() ? "true" : "false") + "}";
}

std::string labelJson(const platform::Label* label) {
    return label ? platform::EventLog::quoted(label->text()) : "null";
}

}  // namespace

void GameEventLog::gameDidStart(const GameScreen& screen) {
    lastStarted_ = &screen;
    log_.event("start")
        .add("tick", screen.tickCount())
        .add("level", screen.level().name)
        .add("x", screen.x())
        .add("x1", screen.x1())
        .write();
}

// The new fall line is already drawn, so x is where the object comes down next. On a catch this
// line precedes the catch line of the same tick.
void GameEventLog::objectDidRespawn(const GameScreen& screen, FallingObject object,
                                    RespawnCause cause) {
    log_.event("respawn")
        .add("tick", screen.tickCount())
        .add("object", objectName(object))
        .add("x", object == FallingObject::banana ? screen.x() : screen.x1())
        .add("cause", cause == RespawnCause::bottom ? "bottom" : "catch")
        .write();
}

// A burr's life is already taken but zero is not yet acted on: the last one logs lives 0, then the
// end line follows.
void GameEventLog::objectWasCaught(const GameScreen& screen, FallingObject object) {
    log_.event("catch")
        .add("tick", screen.tickCount())
        .add("object", objectName(object))
        .add("score", screen.mainInt())
        .add("lives", screen.mainInt2())
        .write();
}

// The score is back at 0 by now; the final one stands in the last catch line.
void GameEventLog::gameDidEnd(const GameScreen& screen) {
    log_.event("end").add("tick", screen.tickCount()).write();
}

void GameEventLog::didPresent(const platform::ViewController& presented) {
    for (const GameScreen* game : games_) {
        // Menus and other screens match no entry and leave the last game screen in place.
        if (static_cast<const platform::ViewController*>(game) == &presented) lastShown_ = game;
    }
}

void GameEventLog::writeState() {
    // A started game wins even if another game screen has been shown since.
    const GameScreen* screen = lastStarted_ ? lastStarted_ : lastShown_;
    auto line = log_.event("state");
    if (!screen) {
        // No game screen has been shown yet: there is no game to describe.
        line.addRaw("cloud", "null").addRaw("banana", "null").addRaw("banana2", "null");
        line.addRaw("mainInt", "null").addRaw("mainInt2", "null");
        line.addRaw("label", "null").addRaw("label2", "null").addRaw("tick", "null").write();
        return;
    }
    // Fields and labels can differ: after a game ends, mainInt2 is still 0 while label2 already
    // reads "3".
    line.addRaw("cloud", viewJson(screen->cloud().get()))
        .addRaw("banana", viewJson(screen->banana().get()))
        .addRaw("banana2", viewJson(screen->banana2().get()))
        .add("mainInt", screen->mainInt())
        .add("mainInt2", screen->mainInt2())
        .addRaw("label", labelJson(screen->label().get()))
        .addRaw("label2", labelJson(screen->label2().get()))
        .add("tick", screen->tickCount())
        .write();
}

}  // namespace pomelo
