/* Rasterise an SVG with SDL2_image's built-in loader and save it as PNG.
 * usage: render_svg in.svg width height out.png
 * Exit status: 0 ok, 1 usage, 2 load failure, 3 fully transparent, 4 save failure. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s in.svg width height out.png\n", argv[0]);
        return 1;
    }
    /* atoi gives 0 for text that does not start with a number, so the check below rejects it along
       with zero and negative sizes. */
    int w = atoi(argv[2]), h = atoi(argv[3]);
    if (w <= 0 || h <= 0) {
        fprintf(stderr, "bad size %sx%s\n", argv[2], argv[3]);
        return 1;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) {
        fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
        return 2;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    /* The loader leaves the stream open, so it is closed here before the result is checked,
       covering both outcomes. */
    SDL_RWclose(rw);
    if (!s) {
        fprintf(stderr, "%s: load failed: %s\n", argv[1], IMG_GetError());
        return 2;
    }
    /* The loader keeps the drawing's proportions: a 100x50 SVG asked for at 64x64 comes back 64x32
       and is refused. */
    if (s->w != w || s->h != h) {
        fprintf(stderr, "%s: got %dx%d, wanted %dx%d\n", argv[1], s->w, s->h, w, h);
        SDL_FreeSurface(s);
        return 2;
    }
    /* RGBA32 stores bytes in R, G, B, A order on any endianness, which is why alpha is at x * 4 +
       3 below. */
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) {
        fprintf(stderr, "%s: convert failed: %s\n", argv[1], SDL_GetError());
        return 2;
    }
    long opaque = 0, visible = 0, total = (long)c->w * c->h;
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; y++) {
        /* Rows are stepped by pitch, as they may be padded beyond w * 4 bytes. */
        const Uint8* row = (const Uint8*)c->pixels + (size_t)y * c->pitch;
        for (int x = 0; x < c->w; x++) {
            Uint8 a = row[x * 4 + 3];
            /* Opaque pixels count as visible too: alphas 0, 128, 255, 255 give visible 75% and
               opaque 50%. */
            if (a) visible++;
            if (a == 255) opaque++;
        }
    }
    SDL_UnlockSurface(c);
    printf("%s %dx%d visible=%.1f%% opaque=%.1f%%\n", argv[1], w, h, 100.0 * visible / total,
           100.0 * opaque / total);
    /* Checked before saving, so a blank picture writes no PNG. */
    if (visible == 0) {
        fprintf(stderr, "%s: fully transparent at %dx%d\n", argv[1], w, h);
        SDL_FreeSurface(c);
        return 3;
    }
    if (IMG_SavePNG(c, argv[4]) != 0) {
        fprintf(stderr, "%s: save failed: %s\n", argv[4], IMG_GetError());
        SDL_FreeSurface(c);
        return 4;
    }
    SDL_FreeSurface(c);
    return 0;
}
