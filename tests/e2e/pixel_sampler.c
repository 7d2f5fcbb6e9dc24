/* Samples one pixel of an X screen about every millisecond, from outside the program, until
 * a file appears (or 60 s pass). Prints each run of one colour as "FIRST_MS LAST_MS RRGGBB",
 * each pause of more than 20 ms between two samples as "gap AT_MS LENGTH_MS" (the server was
 * busy), then "samples N", "longest_gap_ms G".
 *   pixel_sampler X Y STOPFILE        (the screen is DISPLAY's, e.g. :5.1)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: pixel_sampler X Y STOPFILE\n");
    return 2;
  }
  const int x = atoi(argv[1]), y = atoi(argv[2]);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "pixel_sampler: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const double start = now_ms();
  double last = start, longest = 0, run_first = 0, run_last = 0;
  unsigned long run_colour = 0, samples = 0;
  int in_run = 0;
  for (;;) {
    XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const double t = now_ms();
    if (image) {
      const unsigned long colour = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      ++samples;
      if (samples > 1 && t - last > longest) longest = t - last;
      if (samples > 1 && t - last > 20) fprintf(stderr, "gap %.1f %.1f\n", last - start, t - last);
      last = t;
      if (!in_run || colour != run_colour) {
        if (in_run) printf("%.1f %.1f %06lx\n", run_first - start, run_last - start, run_colour);
        in_run = 1;
        run_colour = colour;
        run_first = t;
      }
      run_last = t;
    }
    if (access(argv[3], F_OK) == 0 || t - start > 60000) break;
    usleep(1000);
  }
  if (in_run) printf("%.1f %.1f %06lx\n", run_first - start, run_last - start, run_colour);
  printf("samples %lu\nlongest_gap_ms %.1f\n", samples, longest);
  XCloseDisplay(display);
  return 0;
}
