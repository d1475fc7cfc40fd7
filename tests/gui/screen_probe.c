/* Looks at the X screen for the desktop tests, reading its pixels straight
   from the server (an ImageMagick capture per look costs a program start
   and an encoding, about a second on a loaded machine).
     screen_probe settled [WINDOW]  waits until the screen (or the part the
                                    window WINDOW-ID covers) shows the same
                                    picture twice in a row, 0.1 s apart, up
                                    to 50 looks; exit status 1 if it never
                                    did.
     screen_probe shot FILE [WINDOW]
                                    waits as settled does, then writes what
                                    the screen (or the window's part) shows
                                    to FILE as a PNG picture; exit status 1
                                    if it never settled (the picture is
                                    written all the same), 2 if FILE could
                                    not be written.
     screen_probe title_band        once the screen has settled, prints
                                    "LEFT TOP RIGHT BOTTOM" of the topmost
                                    wide band of the active title colour
                                    below the frame's own title (row 40 on),
                                    nothing when there is none. */
#define _POSIX_C_SOURCE 199309L /* nanosleep */
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>
#include <zlib.h>

typedef struct {
  int width, height;
  xcb_get_image_reply_t* image; /* the server's reply, which holds the pixels */
  const uint8_t* pixels;        /* 4 bytes a pixel: blue, green, red, unused */
} Picture;

static xcb_connection_t* connection;
static xcb_screen_t* screen;

/* The root window's rectangle that WINDOW covers, clipped to the screen. */
static int Area(xcb_window_t window, int* x, int* y, int* width, int* height) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), NULL);
  if (!g) return 0;
  xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), NULL);
  if (!t) {
    free(g);
    return 0;
  }
  int left = window == screen->root ? 0 : t->dst_x, top = window == screen->root ? 0 : t->dst_y;
  int right = left + g->width, bottom = top + g->height;
  free(g);
  free(t);
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > screen->width_in_pixels) right = screen->width_in_pixels;
  if (bottom > screen->height_in_pixels) bottom = screen->height_in_pixels;
  if (right <= left || bottom <= top) return 0;
  *x = left;
  *y = top;
  *width = right - left;
  *height = bottom - top;
  return 1;
}

/* What the screen shows of WINDOW now; no pixels when it cannot be read. */
static Picture Look(xcb_window_t window) {
  Picture p = {0, 0, NULL, NULL};
  int x, y;
  if (!Area(window, &x, &y, &p.width, &p.height)) return p;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      connection,
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, (int16_t)x, (int16_t)y,
                    (uint16_t)p.width, (uint16_t)p.height, ~0u),
      NULL);
  if (!image) return p;
  if ((size_t)xcb_get_image_data_length(image) == (size_t)p.width * (size_t)p.height * 4) {
    p.image = image;
    p.pixels = xcb_get_image_data(image);
  } else {
    free(image);
  }
  return p;
}

/* A digest of the picture (FNV-1a over its size and pixels): two looks are
   compared by it, so that a look's pixels are freed before the next look,
   which then reuses their pages. */
static int Digest(const Picture* p, uint64_t* digest) {
  if (!p->pixels) return 0;
  uint64_t h = 14695981039346656037ull;
  const uint64_t prime = 1099511628211ull;
  h = (h ^ (uint64_t)p->width) * prime;
  h = (h ^ (uint64_t)p->height) * prime;
  size_t size = (size_t)p->width * (size_t)p->height * 4, i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    memcpy(&word, p->pixels + i, 8);
    h = (h ^ word) * prime;
  }
  for (; i < size; ++i) h = (h ^ p->pixels[i]) * prime;
  *digest = h;
  return 1;
}

static int Settled(xcb_window_t window) {
  const struct timespec pause = {0, 100000000};
  uint64_t previous = 0;
  int have_previous = 0, settled = 0;
  for (int look = 0; look < 50 && !settled; ++look) {
    Picture now = Look(window);
    uint64_t digest = 0;
    int have = Digest(&now, &digest);
    free(now.image);
    settled = have && have_previous && digest == previous;
    previous = digest;
    have_previous = have;
    if (!settled) nanosleep(&pause, NULL);
  }
  return settled;
}

/* Whether the pixel at x, y has the active title colour: strong blue, well
   above its red. */
static int TitleColour(const Picture* p, int x, int y) {
  const uint8_t* pixel = p->pixels + ((size_t)y * (size_t)p->width + (size_t)x) * 4;
  return pixel[0] > 140 && pixel[0] - pixel[2] > 60;
}

static int WideTitleRow(const Picture* p, int y) {
  int count = 0;
  for (int x = 0; x < p->width; ++x) count += TitleColour(p, x, y);
  return count > 200;
}

static int PrintTitleBand(void) {
  Settled(screen->root);
  Picture p = Look(screen->root);
  if (!p.pixels) return 1;
  int top = 40;
  while (top < p.height && !WideTitleRow(&p, top)) ++top;
  if (top < p.height) {
    int bottom = top;
    while (bottom + 1 < p.height && WideTitleRow(&p, bottom + 1)) ++bottom;
    int left = p.width, right = -1;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < p.width; ++x)
        if (TitleColour(&p, x, y)) {
          if (x < left) left = x;
          if (x > right) right = x;
        }
    printf("%d %d %d %d\n", left, top, right, bottom);
  }
  free(p.image);
  return 0;
}

/* One chunk of a PNG file: length, type, data and the CRC of type and data. */
static int PutChunk(FILE* file, const char* type, const uint8_t* data, size_t size) {
  uint8_t length[4] = {(uint8_t)(size >> 24), (uint8_t)(size >> 16), (uint8_t)(size >> 8), (uint8_t)size};
  /* zlib's crc32 of a null buffer is its starting value, not the CRC so far. */
  uLong crc = crc32(0, (const Bytef*)type, 4);
  if (size) crc = crc32(crc, data, (uInt)size);
  uint8_t check[4] = {(uint8_t)(crc >> 24), (uint8_t)(crc >> 16), (uint8_t)(crc >> 8), (uint8_t)crc};
  return fwrite(length, 1, 4, file) == 4 && fwrite(type, 1, 4, file) == 4 && fwrite(data, 1, size, file) == size &&
         fwrite(check, 1, 4, file) == 4;
}

/* Writes the picture as an 8-bit RGB PNG, its rows unfiltered and
   compressed at zlib's fastest level: a screen of flat colours packs well
   enough, and the test waits for it. */
static int WritePng(const Picture* p, const char* path) {
  if (!p->pixels) return 0;
  const size_t row = 1 + (size_t)p->width * 3, size = row * (size_t)p->height;
  uint8_t* raw = malloc(size);
  uLongf packed = compressBound((uLong)size);
  uint8_t* out = malloc(packed);
  int ok = raw && out;
  for (int y = 0; ok && y < p->height; ++y) {
    uint8_t* to = raw + (size_t)y * row;
    const uint8_t* from = p->pixels + (size_t)y * (size_t)p->width * 4;
    *to++ = 0; /* no filter */
    for (int x = 0; x < p->width; ++x, from += 4) {
      *to++ = from[2];
      *to++ = from[1];
      *to++ = from[0];
    }
  }
  ok = ok && compress2(out, &packed, raw, (uLong)size, Z_BEST_SPEED) == Z_OK;
  free(raw);
  FILE* file = ok ? fopen(path, "wb") : NULL;
  if (file) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const uint32_t w = (uint32_t)p->width, h = (uint32_t)p->height;
    /* width, height, 8 bits a sample, RGB, deflate, adaptive filtering, no interlace */
    const uint8_t header[13] = {(uint8_t)(w >> 24), (uint8_t)(w >> 16), (uint8_t)(w >> 8), (uint8_t)w,
                                (uint8_t)(h >> 24), (uint8_t)(h >> 16), (uint8_t)(h >> 8), (uint8_t)h,
                                8, 2, 0, 0, 0};
    ok = fwrite(signature, 1, 8, file) == 8 && PutChunk(file, "IHDR", header, sizeof header) &&
         PutChunk(file, "IDAT", out, packed) && PutChunk(file, "IEND", NULL, 0);
    ok = fclose(file) == 0 && ok;
  } else {
    ok = 0;
  }
  free(out);
  return ok;
}

/* Waits until WINDOW has settled, then writes what it shows to PATH. */
static int Shot(const char* path, xcb_window_t window) {
  int settled = Settled(window);
  Picture p = Look(window);
  int written = WritePng(&p, path);
  free(p.image);
  if (!written) {
    fprintf(stderr, "screen_probe: could not write %s\n", path);
    return 2;
  }
  return settled ? 0 : 1;
}

int main(int argc, char** argv) {
  int settle = argc >= 2 && argc <= 3 && strcmp(argv[1], "settled") == 0;
  int band = argc == 2 && strcmp(argv[1], "title_band") == 0;
  int shot = argc >= 3 && argc <= 4 && strcmp(argv[1], "shot") == 0;
  if (!settle && !band && !shot) {
    fprintf(stderr, "usage: screen_probe settled [WINDOW-ID] | screen_probe shot FILE [WINDOW-ID] |"
                    " screen_probe title_band\n");
    return 2;
  }
  /* A picture of the screen is megabytes: kept on the heap, the next look
     reuses its pages, where memory mapped for each look would be mapped
     and faulted in afresh every tenth of a second. */
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  connection = xcb_connect(NULL, NULL);
  if (!connection || xcb_connection_has_error(connection)) return 2;
  screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  /* The pixels are read as 32-bit words, blue first: what Xvfb's 24-bit
     screens give. */
  if (xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen->root_depth != 24) {
    fprintf(stderr, "screen_probe: the screen is not 24-bit, least significant byte first\n");
    return 2;
  }
  int status;
  if (band) {
    status = PrintTitleBand();
  } else {
    /* The window comes last: settled [WINDOW], shot FILE [WINDOW]. */
    const int window_at = shot ? 3 : 2;
    xcb_window_t window = screen->root;
    if (argc == window_at + 1 && strcmp(argv[window_at], "root") != 0)
      window = (xcb_window_t)strtoul(argv[window_at], NULL, 0);
    status = shot ? Shot(argv[2], window) : Settled(window) ? 0 : 1;
  }
  xcb_disconnect(connection);
  return status;
}
