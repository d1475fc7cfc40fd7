/* Polls the X display until a window whose title is TITLE shows painted
   pixels (a pixel other than black in its image), then prints the seconds
   since START (seconds since the epoch, as bash's EPOCHREALTIME) and ends.
   Usage: first_frame_probe TITLE START TIMEOUT-SECONDS */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

/* Reads the wall clock, not a monotonic one, because START is an epoch time taken by another
   process and is subtracted from this value. */
static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

/* The 0 (only_if_exists) makes the server create a missing name, so XCB_ATOM_NONE comes back only
   when the request itself failed. */
static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  free(r);
  return a;
}

/* The whole value must equal the title, not just begin with it. At most 256 four-byte units (1024
   bytes) are fetched, so a longer title never matches. A property that is missing or of another
   type has length 0 and fails for any non-empty title. */
static int HasTitle(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const char* title) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), NULL);
  int found = r && xcb_get_property_value_length(r) == (int)strlen(title) &&
              memcmp(xcb_get_property_value(r), title, strlen(title)) == 0;
  free(r);
  return found;
}

/* The first window of the tree under w with the title, or 0. */
static xcb_window_t Find(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8, const char* title) {
  if (HasTitle(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title) || HasTitle(c, w, netName, utf8, title)) return w;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
  xcb_window_t found = 0;
  if (tree) {
    xcb_window_t* kids = xcb_query_tree_children(tree);
    /* Depth first, ending at the first match. A window destroyed during the walk gives null
       replies and simply counts as no match. */
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) found = Find(c, kids[i], netName, utf8, title);
    free(tree);
  }
  return found;
}

/* The map state is checked first because the server refuses an image of a window that is not
   viewable. Any failed request reads as not painted yet, so the caller just tries again. */
static int Painted(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), NULL);
  int viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  if (!viewable) return 0;
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), NULL);
  if (!g) return 0;
  xcb_get_image_reply_t* img = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), NULL);
  free(g);
  if (!img) return 0;
  const uint8_t* p = xcb_get_image_data(img);
  int n = xcb_get_image_data_length(img), painted = 0;
  for (int i = 0; i < n && !painted; ++i) painted = p[i] != 0;
  free(img);
  return painted;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const double start = atof(argv[2]), limit = atof(argv[3]);
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (!c || xcb_connection_has_error(c)) return 1;
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
  /* The limit runs from START, not from the probe's launch: with START 100 and a timeout of 5,
     polling ends at 105. */
  while (Now() - start < limit) {
    /* Searched anew each round, since the window may not exist yet or may have been replaced. */
    xcb_window_t w = Find(c, root, netName, utf8, argv[1]);
    if (w && Painted(c, w)) {
      printf("%.4f\n", Now() - start);
      return 0;
    }
    /* Two milliseconds between rounds, which also limits how finely the printed time can resolve. */
    struct timespec pause = {0, 2000000};
    nanosleep(&pause, NULL);
  }
  return 1;
}
