/* The yardstick for the headless benchmarks: the game's rules and its event log in plain C,
 * with no view tree, no run loop of timer objects and no text formatting beyond printf. It
 * reads the same scripts (press, tilt, wait) and writes the same log, byte for byte, as
 * `pomelo --headless --seed N --script FILE` for scripts that never ask for a state snapshot.
 * Whatever the real program costs beyond this is the platform's.
 *
 *     reference_game SEED SCRIPT
 */

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TICK_NS 10000000LL
#define UPDATE_NS 25000000LL
#define NS_PER_S 1000000000LL

/* The random source: the PCG32 generator with the game's seeding. */
static uint64_t rng_state;
static uint32_t rng_next(void) {
    uint64_t old = rng_state;
    rng_state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = (uint32_t)(((old >> 18U) ^ old) >> 27U);
    uint32_t rot = (uint32_t)(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31U));
}

typedef struct {
    float x, y, w, h; /* centre and size */
    int hidden;
} Box;

static float min_x(const Box* b) {
    return b->x - b->w / 2;
}
static float min_y(const Box* b) {
    return b->y - b->h / 2;
}
static int intersect(const Box* a, const Box* b) {
    float ax = min_x(a), ay = min_y(a), bx = min_x(b), by = min_y(b);
    return ax < bx + b->w && bx < ax + a->w && ay < by + b->h && by < ay + a->h;
}

typedef struct {
    const char* name;  /* class name */
    const char* level; /* easy, medium, hard */
    double steps[2];   /* fall steps of the fruit and the burr */
    Box cloud, fruit[2];
    int x[2]; /* fall lines */
    int score, lives, tick, playing;
} Game;

enum { TITLE, SECOND, GAME };
static int screen = TITLE;
static Game games[3] = {
    {"EasyView", "easy", {1.7, 2.0}, {0}, {{0}}, {0}, 0, 0, 0, 0},
    {"MediumView", "medium", {2.0, 2.3}, {0}, {{0}}, {0}, 0, 0, 0, 0},
    {"HardView", "hard", {2.3, 2.6}, {0}, {{0}}, {0}, 0, 0, 0, 0},
};
static Game* shown;    /* the game screen on top, if any */
static Game* steering; /* the accelerometer's delegate */
static double tilt;
static int64_t now;

/* Two timers: the game's tick and the accelerometer's updates, fired in deadline order and,
 * at one instant, in the order they were scheduled. */
typedef struct {
    int64_t deadline, interval;
    uint64_t order;
    int valid;
} Timer;
static Timer tick_timer, update_timer;
static uint64_t next_order;

static const char* top_name(void) {
    if (screen == GAME) return shown->name;
    return screen == SECOND ? "SecondView" : "PomeloViewController";
}

static void line_start(const char* event) {
    char fraction[16] = "";
    int64_t whole = now / NS_PER_S, part = now % NS_PER_S;
    if (part) {
        snprintf(fraction, sizeof fraction, ".%09lld", (long long)part);
        for (size_t n = strlen(fraction); fraction[n - 1] == '0'; --n) fraction[n - 1] = 0;
    }
    printf("{\"event\":\"%s\",\"time\":%lld%s,\"screen\":\"%s\"", event, (long long)whole, fraction,
           top_name());
}

static void respawn(Game* g, int which, const char* cause) {
    g->x[which] = (int)(rng_next() % 320u);
    g->fruit[which].x = (float)g->x[which];
    g->fruit[which].y = 0;
    g->fruit[which].hidden = 0;
    line_start("respawn");
    printf(",\"tick\":%d,\"object\":\"%s\",\"x\":%d,\"cause\":\"%s\"}\n", g->tick,
           which ? "banana2" : "banana", g->x[which], cause);
}

static void caught(Game* g, int which) {
    line_start("catch");
    printf(",\"tick\":%d,\"object\":\"%s\",\"score\":%d,\"lives\":%d}\n", g->tick,
           which ? "banana2" : "banana", g->score, g->lives);
}

static void end_game(Game* g) {
    g->fruit[1].x = 183, g->fruit[1].y = 20, g->fruit[0].x = 20, g->fruit[0].y = 20;
    g->score = 0;
    g->fruit[0].hidden = g->fruit[1].hidden = 1;
    g->playing = 0;
    tick_timer.valid = 0;
    line_start("end");
    printf(",\"tick\":%d}\n", g->tick);
    screen = SECOND;
    line_start("dismiss");
    printf(",\"controller\":\"%s\"}\n", g->name);
}

static void move(Game* g) {
    ++g->tick;
    for (int i = 0; i < 2; ++i) {
        g->fruit[i].x = (float)g->x[i];
        g->fruit[i].y = (float)((double)g->fruit[i].y + g->steps[i]);
        if (g->fruit[i].y > 480) respawn(g, i, "bottom");
    }
    if (intersect(&g->cloud, &g->fruit[0])) {
        respawn(g, 0, "catch");
        ++g->score;
        caught(g, 0);
    }
    if (intersect(&g->cloud, &g->fruit[1])) {
        respawn(g, 1, "catch");
        --g->lives;
        caught(g, 1);
        if (g->lives == 0) end_game(g);
    }
}

static void steer(void) {
    if (!steering) return;
    float x = steering->cloud.x + (float)(tilt * (double)25.0f);
    if (x < 50) x = 50;
    if (x > 320) x = 320;
    steering->cloud.x = x;
}

static Timer schedule(int64_t interval) {
    Timer t = {now + interval, interval, next_order++, 1};
    return t;
}

static void start_game(Game* g) {
    tick_timer = schedule(TICK_NS);
    g->x[0] = (int)(rng_next() & 0x17Cu);
    g->x[1] = (int)(rng_next() & 0x17Cu);
    if (!steering) update_timer = schedule(UPDATE_NS);
    steering = g;
    g->lives = 3;
    g->tick = 0;
    g->playing = 1;
    line_start("start");
    printf(",\"tick\":0,\"level\":\"%s\",\"x\":%d,\"x1\":%d}\n", g->level, g->x[0], g->x[1]);
}

/* Fires every timer due at `now`, earliest first. */
static void run_due(void) {
    for (;;) {
        Timer* t = NULL;
        if (tick_timer.valid && tick_timer.deadline <= now) t = &tick_timer;
        if (update_timer.valid && update_timer.deadline <= now &&
            (!t || update_timer.deadline < t->deadline ||
             (update_timer.deadline == t->deadline && update_timer.order < t->order)))
            t = &update_timer;
        if (!t) return;
        t->deadline += t->interval;
        if (t == &tick_timer)
            move(shown);
        else
            steer();
    }
}

static void fail(int line, const char* what) {
    fprintf(stderr, "reference_game: script line %d: %s\n", line, what);
    exit(2);
}

static void press(const char* action, int line) {
    if (screen == TITLE && strcmp(action, "secondClick") == 0) {
        screen = SECOND;
        line_start("present");
        printf(",\"controller\":\"SecondView\"}\n");
        return;
    }
    if (screen == SECOND) {
        const char* levels[3] = {"easyClick", "mediumClick", "hardClick"};
        for (int i = 0; i < 3; ++i) {
            if (strcmp(action, levels[i]) != 0) continue;
            screen = GAME;
            shown = &games[i];
            line_start("present");
            printf(",\"controller\":\"%s\"}\n", shown->name);
            return;
        }
    }
    if (screen == GAME && !shown->playing && strcmp(action, "tapStart") == 0) {
        start_game(shown);
        return;
    }
    fail(line, "no such button shown");
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: reference_game SEED SCRIPT\n");
        return 2;
    }
    rng_next();
    rng_state += strtoull(argv[1], NULL, 10);
    rng_next();
    FILE* script = fopen(argv[2], "r");
    if (!script) {
        perror(argv[2]);
        return 1;
    }
    for (int i = 0; i < 3; ++i) {
        games[i].cloud = (Box){160, 385, 96, 48, 0};
        games[i].fruit[0] = (Box){20, 20, 36, 36, 1};
        games[i].fruit[1] = (Box){183, 20, 36, 36, 1};
    }
    static char text[256];
    int line = 0;
    int64_t due = 0;
    while (fgets(text, sizeof text, script)) {
        ++line;
        char word[32], arg[64];
        if (sscanf(text, "%31s %63s", word, arg) < 1 || word[0] == '#') continue;
        if (strcmp(word, "wait") == 0) {
            due += llround(strtod(arg, NULL) * (double)NS_PER_S);
            /* Everything due up to and including the end of the wait runs. */
            for (;;) {
                int64_t next = due;
                if (tick_timer.valid && tick_timer.deadline < next) next = tick_timer.deadline;
                if (update_timer.valid && update_timer.deadline < next)
                    next = update_timer.deadline;
                now = next;
                run_due();
                if (next == due) break;
            }
        } else if (strcmp(word, "tilt") == 0) {
            tilt = strtod(arg, NULL);
        } else if (strcmp(word, "press") == 0) {
            press(arg, line);
        } else {
            fail(line, "unknown command");
        }
    }
    return 0;
}
