/* Sends a window _NET_WM_PING and waits for its program's answer, ROUNDS times in a row (default
 * 3). A program answers a ping when its event loop reaches it, after every event that came
 * before: once the answers are back, it has handled the keys, presses and keyboard map changes
 * sent before, and painted what they asked for in the turns of its loop between the rounds.
 *   ping_window WINDOW [ROUNDS] [SECONDS]     (WINDOW as a number, e.g. from xdotool)
 * Exits 0 when every round was answered, 1 when an answer did not come within SECONDS
 * (default 20) in all, 2 when the window is gone or takes no pings.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static double now_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int gone;
static int on_error(Display *display, XErrorEvent *error) {
  (void)display;
  (void)error;
  gone = 1;
  return 0;
}

static int takes_pings(Display *display, Window window, Atom ping) {
  Atom *protocols = NULL;
  int count = 0, found = 0;
  if (XGetWMProtocols(display, window, &protocols, &count)) {
    for (int i = 0; i < count; ++i) found |= protocols[i] == ping;
    XFree(protocols);
  }
  return found;
}

int main(int argc, char **argv) {
  if (argc < 2 || argc > 4) {
    fprintf(stderr, "usage: ping_window WINDOW [ROUNDS] [SECONDS]\n");
    return 2;
  }
  const Window window = strtoul(argv[1], NULL, 0);
  const int rounds = argc > 2 ? atoi(argv[2]) : 3;
  const double limit = argc > 3 ? atof(argv[3]) : 20;
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "ping_window: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(on_error);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || gone) return 2;
  if (!takes_pings(display, window, ping) || gone) return 2;
  /* The answer goes to the root window of the window's screen, to those who listen for its
   * structure's events. */
  XSelectInput(display, attributes.root, StructureNotifyMask);
  const double end = now_s() + limit;
  const long token = (long)getpid() << 8;
  for (int round = 0; round < rounds; ++round) {
    XEvent request = {0};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = (long)ping;
    request.xclient.data.l[1] = token + round;
    request.xclient.data.l[2] = (long)window;
    XSendEvent(display, window, False, NoEventMask, &request);
    XSync(display, False);
    if (gone) return 2;
    for (int answered = 0; !answered;) {
      while (!answered && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        answered = event.type == ClientMessage && event.xclient.message_type == protocols &&
                   (Atom)event.xclient.data.l[0] == ping && event.xclient.data.l[1] == token + round;
      }
      if (answered) break;
      const double left = end - now_s();
      if (left <= 0) {
        fprintf(stderr, "ping_window: no answer from window 0x%lx within %g s\n", window, limit);
        return 1;
      }
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(ConnectionNumber(display), &readable);
      struct timeval wait = {0, left < 0.1 ? (long)(left * 1e6) : 100000};
      select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
      /* A window that went while we waited answers nothing: not a hung program. */
      if (!XGetWindowAttributes(display, window, &attributes) || gone) return 2;
    }
  }
  XCloseDisplay(display);
  return 0;
}
