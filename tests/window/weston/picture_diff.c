// Compares a screenshot of the compositor's output with a 640x480 frame of the game: the
// frame, each pixel grown to SCALE by SCALE, must appear exactly with its top left corner at
// (X, Y) of the screenshot. Prints how many frame pixels differ; exit code 0 when none do,
// 1 when some do, 2 when a picture cannot be read or the frame does not fit.
// Usage: picture_diff SCREENSHOT.png FRAME.png X Y SCALE
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned char* read_rgb(const char* path, png_image* image) {
    memset(image, 0, sizeof *image);
    image->version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(image, path)) {
        fprintf(stderr, "picture_diff: %s: %s\n", path, image->message);
        return NULL;
    }
    image->format = PNG_FORMAT_RGB;
    unsigned char* pixels = malloc(PNG_IMAGE_SIZE(*image));
    if (!pixels || !png_image_finish_read(image, NULL, pixels, 0, NULL)) {
        fprintf(stderr, "picture_diff: %s: %s\n", path, image->message);
        free(pixels);
        png_image_free(image);
        return NULL;
    }
    return pixels;
}

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: picture_diff SCREENSHOT.png FRAME.png X Y SCALE\n");
        return 2;
    }
    const long left = strtol(argv[3], NULL, 10);
    const long top = strtol(argv[4], NULL, 10);
    const long scale = strtol(argv[5], NULL, 10);
    png_image shot, frame;
    unsigned char* shotPixels = read_rgb(argv[1], &shot);
    unsigned char* framePixels = shotPixels ? read_rgb(argv[2], &frame) : NULL;
    if (!framePixels) {
        free(shotPixels);
        return 2;
    }
    if (scale < 1 || scale > 8 || left < 0 || top < 0 ||
        left + (long)frame.width * scale > (long)shot.width ||
        top + (long)frame.height * scale > (long)shot.height) {
        fprintf(stderr, "picture_diff: a %ux%u frame at %ldx does not fit at %ld,%ld in %ux%u\n",
                frame.width, frame.height, scale, left, top, shot.width, shot.height);
        free(shotPixels);
        free(framePixels);
        return 2;
    }
    long differing = 0;
    for (png_uint_32 y = 0; y < frame.height; y++) {
        for (png_uint_32 x = 0; x < frame.width; x++) {
            const unsigned char* want = framePixels + 3 * ((size_t)y * frame.width + x);
            int same = 1;
            for (long dy = 0; dy < scale; dy++)
                for (long dx = 0; dx < scale; dx++) {
                    const size_t sx = (size_t)(left + (long)x * scale + dx);
                    const size_t sy = (size_t)(top + (long)y * scale + dy);
                    same &= memcmp(shotPixels + 3 * (sy * shot.width + sx), want, 3) == 0;
                }
            differing += !same;
        }
    }
    printf("%ld of %u frame pixels differ\n", differing, frame.width * frame.height);
    free(shotPixels);
    free(framePixels);
    return differing == 0 ? 0 : 1;
}
