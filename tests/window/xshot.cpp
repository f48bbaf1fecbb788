// Reads a window's pixels and sends it a close request, for the real-window
// test. Uses the display named by $DISPLAY.
//   xshot pixel WINDOW X Y   prints "R G B" of a client-area pixel
//   xshot png WINDOW FILE    writes the client area as a PNG
//   xshot close WINDOW       sends WM_DELETE_WINDOW, as a window manager's
//                            close box would (bare Xvfb has no manager)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns 1 so that main can report and exit with failure in one statement, return fail(...).
int fail(const char* what) {
  std::fprintf(stderr, "xshot: %s\n", what);
  return 1;
}

// X errors (a window that went away) end the helper with a message instead
// of Xlib's default abort text.
int on_x_error(Display* d, XErrorEvent* e) {
  char text[256];
  XGetErrorText(d, e->error_code, text, sizeof text);
  std::fprintf(stderr, "xshot: X error: %s\n", text);
  std::exit(1);
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. The test for a nonzero
// mask ends the loop at once for an empty mask, which gives 0.
int shift_of(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Packs a pixel as 0xRRGGBB whatever the visual's channel widths. Each channel is shifted down and
// scaled by its own maximum: with a red mask of 0xF800 the shift is 11 and the maximum 31, so a
// raw 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0 instead of a division by zero.
uint32_t rgb_of(XImage* img, int x, int y) {
  unsigned long p = XGetPixel(img, x, y);
  auto part = [p](unsigned long mask) {
    unsigned long v = (p & mask) >> shift_of(mask);
    unsigned long max = mask >> shift_of(mask);
    return uint32_t(max ? v * 255 / max : 0);
  };
  return part(img->red_mask) << 16 | part(img->green_mask) << 8 | part(img->blue_mask);
}

// Highest byte first, the order PNG uses for its integers.
void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back((unsigned char)(v >> s));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& d) {
  put_u32(out, uint32_t(d.size()));
  // Taken after the length is written, because the length counts only the data while the CRC
  // covers the type and the data but not the length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), d.begin(), d.end());
  uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
  put_u32(out, uint32_t(crc));
}

bool write_png(const char* path, XImage* img, int w, int h) {
  std::vector<unsigned char> raw;
  raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      uint32_t c = rgb_of(img, x, y);
      raw.push_back((unsigned char)(c >> 16));
      raw.push_back((unsigned char)(c >> 8));
      raw.push_back((unsigned char)c);
    }
  }
  // compressBound gives the worst-case size; compress2 then overwrites zsize with the bytes really
  // used, and the resize below cuts the buffer to that.
  uLongf zsize = compressBound(uLong(raw.size()));
  std::vector<unsigned char> z(zsize);
  if (compress2(z.data(), &zsize, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  z.resize(zsize);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  put_u32(ihdr, uint32_t(w));
  put_u32(ihdr, uint32_t(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  // Written beside the target and renamed only when complete, so whoever waits for the file at
  // path never finds half a picture.
  std::string tmp = std::string(path) + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose stands first so that the file is closed even after a short write; its own result
  // matters because buffered bytes may fail only then.
  ok = std::fclose(f) == 0 && ok;
  return ok && std::rename(tmp.c_str(), path) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: xshot pixel|png|close WINDOW [...]");
  std::string cmd = argv[1];
  // Base 0 accepts a window id in decimal or as 0x hex.
  Window win = Window(std::strtoul(argv[2], nullptr, 0));
  Display* d = XOpenDisplay(nullptr);
  if (!d) return fail("cannot open the display");
  XSetErrorHandler(on_x_error);

  if (cmd == "close") {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, win, False, NoEventMask, &e);
    // Waits until the server has handled the event, so an error for a bad window reaches
    // on_x_error before success is returned.
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
  }

  XWindowAttributes wa;
  if (!XGetWindowAttributes(d, win, &wa)) return fail("no such window");
  if (cmd == "pixel" && argc == 5) {
    int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    // XGetImage raises an X error for an area outside the window, so the range is checked first.
    if (x < 0 || y < 0 || x >= wa.width || y >= wa.height) return fail("pixel outside the window");
    XImage* img = XGetImage(d, win, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return fail("cannot read the window");
    uint32_t c = rgb_of(img, 0, 0);
    std::printf("%u %u %u\n", c >> 16, (c >> 8) & 255, c & 255);
    XDestroyImage(img);
  } else if (cmd == "png" && argc == 4) {
    XImage* img =
        XGetImage(d, win, 0, 0, unsigned(wa.width), unsigned(wa.height), AllPlanes, ZPixmap);
    if (!img) return fail("cannot read the window");
    bool ok = write_png(argv[3], img, wa.width, wa.height);
    XDestroyImage(img);
    if (!ok) return fail("cannot write the picture");
  } else {
    return fail("usage: xshot pixel WINDOW X Y | png WINDOW FILE | close WINDOW");
  }
  XCloseDisplay(d);
  return 0;
}
