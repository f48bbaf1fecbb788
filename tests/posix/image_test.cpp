#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "proc_io.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;  // ARGB as the fixtures are written

void put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8 & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// Writes an uncompressed BMP with the classic 40-byte header. `argb` holds
// the rows top to bottom; at 1, 4 and 8 bits the palette is built from the
// colours used, and at 32 bits the top byte is written as alpha.
std::string make_bmp(int w, int h, int bpp, const std::vector<uint32_t>& argb) {
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint32_t> index;
  if (bpp <= 8) {
    for (uint32_t c : argb)
      if (index.emplace(c & 0xFFFFFF, uint32_t(palette.size())).second)
        palette.push_back(c & 0xFFFFFF);
    EXPECT_LE(palette.size(), size_t(1) << bpp);
  }
  const uint32_t row = (uint32_t(w) * bpp + 31) / 32 * 4;
  const uint32_t offset = 14 + 40 + 4 * uint32_t(palette.size());
  std::string s = "BM";
  put32(s, offset + row * h);
  put32(s, 0);
  put32(s, offset);
  put32(s, 40);
  put32(s, w);
  put32(s, h);
  put16(s, 1);
  put16(s, bpp);
  put32(s, 0);
  put32(s, row * h);
  put32(s, 2835);
  put32(s, 2835);
  put32(s, uint32_t(palette.size()));
  put32(s, 0);
  for (uint32_t c : palette) put32(s, c);
  for (int y = h - 1; y >= 0; --y) {
    std::string bits(row, '\0');
    for (int x = 0; x < w; ++x) {
      uint32_t c = argb[size_t(y) * w + x];
      if (bpp <= 8) {
        uint32_t i = index[c & 0xFFFFFF];
        int bit = x * bpp;
        bits[bit / 8] = char(uint8_t(bits[bit / 8]) | i << (8 - bpp - bit % 8));
      } else {
        for (int k = 0; k < bpp / 8; ++k) bits[size_t(x) * (bpp / 8) + k] = char(c >> (8 * k));
      }
    }
    s += bits;
  }
  return s;
}

std::unique_ptr<draw::Image> decode(const std::string& bytes, int cw, int ch, int cells,
                                    std::string* error = nullptr) {
  return draw::decode_image(bytes.data(), bytes.size(), cw, ch, cells, error);
}

std::string write_file(const std::string& name, const std::string& bytes) {
  std::string path = testing::TempDir() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// A picture whose cells are told apart by their top-left texel: cell i is
// filled with colour 0xFF000000 | (i + 1) * 0x10 in red, with a magenta
// texel at its bottom-right corner.
std::vector<uint32_t> cell_strip(int cols, int rows, int cw, int ch) {
  const int w = cols * cw, h = rows * ch;
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int i = y / ch * cols + x / cw;
      bool corner = x % cw == cw - 1 && y % ch == ch - 1;
      px[size_t(y) * w + x] = corner ? kMagenta : 0xFF000000u | uint32_t(i + 1) * 0x10 << 16;
    }
  return px;
}

TEST(Image, DecodesEveryDepthAndMasksMagenta) {
  const std::vector<uint32_t> two = {0xFF00FF00, kMagenta, kMagenta, 0xFF00FF00};
  const std::vector<uint32_t> four = {0xFFFF0000, kMagenta,   0xFF0000FF, 0xFFFFFFFF,
                                      0xFF102030, 0xFFFE00FF, kMagenta,   0xFF000000};
  struct Case {
    int bpp, w, h;
    const std::vector<uint32_t>& px;
  };
  for (const Case& c : {Case{1, 2, 2, two}, Case{4, 4, 2, four}, Case{8, 4, 2, four},
                        Case{24, 4, 2, four}, Case{32, 4, 2, four}}) {
    SCOPED_TRACE(c.bpp);
    std::string error;
    auto img = decode(make_bmp(c.w, c.h, c.bpp, c.px), 0, 0, 0, &error);
    ASSERT_NE(img, nullptr) << error;
    EXPECT_EQ(img->cells, 1);
    EXPECT_EQ(img->cell_w, c.w);
    EXPECT_EQ(img->cell_h, c.h);
    std::vector<uint32_t> want;
    for (uint32_t p : c.px) want.push_back(p == kMagenta ? 0 : p);
    EXPECT_EQ(img->px, want);
  }
}

TEST(Image, CutsCellsRowByRow) {
  struct Case {
    int cols, rows, cells;
  };
  for (const Case& c : {Case{2, 1, 2}, Case{1, 2, 2}, Case{3, 2, 5}}) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    std::string error;
    auto img = decode(make_bmp(c.cols * 5, c.rows * 3, 24, cell_strip(c.cols, c.rows, 5, 3)), 5, 3,
                      c.cells, &error);
    ASSERT_NE(img, nullptr) << error;
    ASSERT_EQ(img->cells, c.cells);
    ASSERT_EQ(img->px.size(), size_t(c.cells) * 15);
    for (int i = 0; i < c.cells; ++i) {
      EXPECT_EQ(img->cell(i)[0], 0xFF000000u | uint32_t(i + 1) * 0x10 << 16) << i;
      EXPECT_EQ(img->cell(i)[14], 0u) << i;  // its own masked corner
    }
  }
  // Leftover columns and rows beyond the whole cells are ignored.
  auto img = decode(make_bmp(12, 4, 24, cell_strip(2, 1, 6, 4)), 5, 3, 2);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->cell(1)[0], 0xFF100000u);
  EXPECT_EQ(img->cell(1)[5 * 3 - 1], 0xFF200000u);
}

// Rows long enough to be cut several pixels at a time, from cells that
// start anywhere in the row, give each pixel as a lone one would: mask
// colour anywhere, near-mask colours kept, the last pixel of the file too.
TEST(Image, LongRowsCutPixelByPixel) {
  const int w = 23, h = 3;
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t v = uint32_t(i * 0x2F1D37u) & 0xFFFFFF;
    px[i] = 0xFF000000u | (i % 5 == 0 ? 0xFF00FF : i % 7 == 0 ? 0xFF00FE : v);
  }
  px.back() = kMagenta;
  for (int cw : {11, 23}) {
    SCOPED_TRACE(cw);
    auto img = decode(make_bmp(w, h, 24, px), cw, h, w / cw);
    ASSERT_NE(img, nullptr);
    for (int c = 0; c < img->cells; ++c)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < cw; ++x) {
          const uint32_t p = px[size_t(y) * w + size_t(c * cw + x)];
          ASSERT_EQ(img->cell(c)[y * cw + x], p == kMagenta ? 0 : p) << c << " " << x << "," << y;
        }
  }
}

TEST(Image, ErrorsNameTheFile) {
  const std::string good = make_bmp(188, 100, 24, std::vector<uint32_t>(188 * 100, 0xFF336699));
  std::string huge = make_bmp(4, 4, 24, std::vector<uint32_t>(16, 0xFF336699));
  for (int k = 0; k < 2; ++k) {
    huge[18 + 4 * k] = char(0xA0);  // 100000 = 0x186A0
    huge[19 + 4 * k] = char(0x86);
    huge[20 + 4 * k] = char(0x01);
  }
  std::string lying = good;  // claims 100000 rows
  lying[22] = char(0xA0);
  lying[23] = char(0x86);
  lying[24] = char(0x01);
  std::string upside = good;  // -2147483648 rows
  upside.replace(22, 4, std::string("\0\0\0\x80", 4));
  std::string offset = good;  // every pixel there, the offset points past them
  offset[10] = char(0xF0);
  struct Case {
    const char* name;
    std::string bytes;
    int cw, ch, cells;
    std::string want;
  };
  const Case cases[] = {
      {"few.bmp", good, 188, 123, 2, "too few cells (need 2 of 188x123, picture is 188x100)"},
      {"few2.bmp", good, 94, 100, 3, "too few cells"},
      {"badcell.bmp", good, 0, 100, 2, "bad cell layout"},
      {"text.bmp", "hello, not a picture", 0, 0, 0, "not a BMP"},
      {"empty.bmp", "", 0, 0, 0, "not a BMP"},
      {"short.bmp", good.substr(0, 30), 0, 0, 0, "truncated"},
      {"cut.bmp", good.substr(0, good.size() - 100), 0, 0, 0, "truncated"},
      {"huge.bmp", huge, 0, 0, 0, "100000x100000"},
      {"lying.bmp", lying, 0, 0, 0, "188x100000"},
      {"upside.bmp", upside, 0, 0, 0, "188x-2147483648"},
      {"offset.bmp", offset, 0, 0, 0, "bad BMP pixel offset 240"},
  };
  // The paths are absolute: they say where the file is without the folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = write_file(c.name, c.bytes);
    std::string error;
    EXPECT_EQ(draw::load_image(path, c.cw, c.ch, c.cells, &error), nullptr);
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(draw::load_image(testing::TempDir() + "no/such.bmp", &error), nullptr);
  EXPECT_EQ(error, testing::TempDir() + "no/such.bmp: No such file or directory");
  // A relative one is named with the folder it was taken from.
  EXPECT_EQ(draw::load_image("no/such.bmp", &error), nullptr);
  EXPECT_EQ(error, "no/such.bmp in " + std::filesystem::current_path().string() +
                       ": No such file or directory");
  auto ok = draw::load_image(write_file("ok.bmp", good), 94, 100, 2, &error);
  ASSERT_NE(ok, nullptr) << error;
  EXPECT_EQ(ok->cells, 2);
}

// Layouts outside the ones the game's pictures use are refused by name,
// even where some decoder could read them.
TEST(Image, RefusesOtherLayouts) {
  const std::vector<uint32_t> four = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                      0xFF102030, 0xFF203040, 0xFF304050, 0xFF000000};
  const std::string p8 = make_bmp(4, 2, 8, four);  // 8 colours, 54 + 32 bytes before the pixels
  const std::string d24 = make_bmp(4, 2, 24, four);
  auto with = [](std::string s, size_t at, const std::vector<uint8_t>& bytes) {
    s.replace(at, bytes.size(), std::string(bytes.begin(), bytes.end()));
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::string want;
  };
  const Case cases[] = {
      {"index past the palette", with(p8, 46, {7}), "do not follow"},
      {"index past a short palette", with(with(with(p8, 46, {7}), 10, {54 + 28}), 54 + 28, {7}),
       "outside its palette"},
      {"pixels inside the header", with(d24, 10, {50}), "do not follow"},
      {"16 bits", with(d24, 28, {16}), "depth 16"},
      {"bit fields", with(make_bmp(4, 2, 32, four), 30, {3}), "compression 3"},
      {"two planes", with(d24, 26, {2}), "2 planes"},
      {"OS/2 header", with(with(d24, 14, {12}), 20, {2, 0, 1, 0, 24, 0}), "header (12 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(decode(c.bytes, 0, 0, 0, &error), nullptr);
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
  }
}

// Many tools write a palette before direct-colour pixels; the pixel offset
// says where they start.
TEST(Image, ReadsDirectColourPixelsPastAPalette) {
  const std::vector<uint32_t> four = {0xFFFF0000, kMagenta,   0xFF0000FF, 0xFFFFFFFF,
                                      0xFF102030, 0xFF203040, 0xFF304050, 0xFF000000};
  for (int bpp : {24, 32}) {
    SCOPED_TRACE(bpp);
    std::string bmp = make_bmp(4, 2, bpp, four);
    std::string palette(256 * 4, '\x7F');
    bmp.insert(54, palette);
    bmp[10] = char(uint8_t(54 + palette.size()));
    bmp[11] = char(uint8_t((54 + palette.size()) >> 8));
    bmp[46] = char(0x00);  // 256 colours,
    bmp[47] = char(0x01);  // which a direct-colour picture does not use
    std::string error;
    auto img = decode(bmp, 0, 0, 0, &error);
    ASSERT_NE(img, nullptr) << error;
    std::vector<uint32_t> want;
    for (uint32_t p : four) want.push_back(p == kMagenta ? 0 : p);
    EXPECT_EQ(img->px, want);
    const std::string path = write_file("palette" + std::to_string(bpp) + ".bmp", bmp);
    EXPECT_NE(draw::load_image(path, &error), nullptr) << error;
  }
}

// Files a player or an attacker may put where a picture belongs: each is
// refused at once, with a reason, having read no more than a picture needs.
TEST(Image, HostileFilesAreRefusedWithoutReadingThem) {
  const std::string dir = testing::TempDir() + "hostile/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string small = make_bmp(4, 4, 24, std::vector<uint32_t>(16, 0xFF336699));
  std::string cut = small;
  cut.resize(80);
  const std::string big = dir + "big.bmp";  // 1 GiB, sparse: a small picture, then nothing
  std::filesystem::copy_file(write_file("hostile-small.bmp", small), big);
  ASSERT_EQ(truncate(big.c_str(), off_t(1) << 30), 0);
  const std::string grown = dir + "grown.bmp";  // declares more than 256 MiB of pixels
  std::string header = make_bmp(4, 4, 24, std::vector<uint32_t>(16, 0xFF336699));
  header.replace(18, 8, std::string("\x00\x40\x00\x00\x00\x40\x00\x00", 8));  // 16384 x 16384
  std::filesystem::copy_file(write_file("hostile-grown.bmp", header), grown);
  ASSERT_EQ(truncate(grown.c_str(), off_t(1) << 30), 0);
  ASSERT_EQ(mkfifo((dir + "fifo.bmp").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir + "zero.bmp");
  std::filesystem::create_directory(dir + "folder.bmp");
  std::string endless = small;  // a header of 4 GiB
  endless.replace(14, 4, std::string(4, '\xFF'));
  std::filesystem::copy_file(write_file("hostile-endless.bmp", endless), dir + "endless.bmp");

  struct Case {
    const char* name;
    bool loads;
    std::string want;
  };
  const Case cases[] = {
      {"big.bmp", true, ""},
      {"grown.bmp", false, "16384x16384"},
      {"fifo.bmp", false, "not a regular file"},
      {"zero.bmp", false, "not a regular file"},
      {"folder.bmp", false, "not a regular file"},
      {"endless.bmp", false, "unsupported BMP header (4294967295 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + c.name;
    const int64_t before = bytes_read();
    // Off the main thread, so a load that blocks fails the test instead of
    // hanging it; the one that decodes runs here.
    auto load = std::async(c.loads ? std::launch::deferred : std::launch::async, [&] {
      std::string error;
      auto img = draw::load_image(path, &error);
      return std::make_pair(img != nullptr, error);
    });
    if (load.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
      // Give a blocked open of the FIFO its writer, so the test can end.
      int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
      ADD_FAILURE() << "the load did not return";
    }
    auto [loaded, error] = load.get();
    EXPECT_EQ(loaded, c.loads) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
    EXPECT_LT(bytes_read() - before, 1 << 20);
  }
  std::filesystem::remove_all(dir);
}

TEST(Image, MaskColourIsExact) {
  const std::vector<uint32_t> px = {kMagenta, 0xFF00FF00, 0xFFFE00FF, 0xFF00FE00};
  const std::string bmp = make_bmp(4, 1, 24, px);
  auto def = decode(bmp, 0, 0, 0);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->px, (std::vector<uint32_t>{0, 0xFF00FF00, 0xFFFE00FF, 0xFF00FE00}));
  draw::set_mask_color(0, 255, 0);
  auto green = decode(bmp, 0, 0, 0);
  draw::set_mask_color(255, 0, 255);
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->px, (std::vector<uint32_t>{kMagenta, 0, 0xFFFE00FF, 0xFF00FE00}));
}

TEST(Image, HonoursAlphaOf32BitPictures) {
  // Premultiplied on load; all-zero alpha means a picture without alpha.
  auto img = decode(make_bmp(3, 1, 32, {0x80FF8040, 0x00123456, 0xFF102030}), 0, 0, 0);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->px, (std::vector<uint32_t>{0x80804020, 0, 0xFF102030}));
  auto flat = decode(make_bmp(2, 1, 32, {0x00123456, 0x00FF00FF}), 0, 0, 0);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->px, (std::vector<uint32_t>{0xFF123456, 0}));
}

// ---------------------------------------------------------------- drawing

draw::Image make_image(int w, int h, const std::vector<uint32_t>& px, int cells = 1) {
  draw::Image img;
  img.cell_w = w;
  img.cell_h = h;
  img.cells = cells;
  img.px = px;
  return img;
}

TEST(ImageDraw, ScaleOneReproducesTexelsAndClips) {
  std::vector<uint32_t> px(6 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 0x0A0B0C);
  px[7] = 0;           // transparent
  px[8] = 0x7F7F7F7F;  // below half alpha
  px[9] = 0x80402010;  // half alpha: drawn opaque, un-premultiplied
  const draw::Image img = make_image(6, 4, px);
  for (int dx : {0, -2, 7}) {
    draw::Canvas c(11, 7);
    c.set_clear_color(1, 2, 3);
    c.cls();
    c.image(img, float(dx), 2, 0);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 11; ++x) {
        int u = x - dx, v = y - 2;
        uint32_t want = 0x010203;
        if (u >= 0 && u < 6 && v >= 0 && v < 4) {
          uint32_t t = px[size_t(v) * 6 + u];
          if (t >> 24 == 255) want = t & 0xFFFFFF;
          if (t == 0x80402010) want = 0x804020;
        }
        EXPECT_EQ(c.pixel(x, y), want) << "dx " << dx << " at " << x << "," << y;
      }
  }
}

TEST(ImageDraw, ScaledCoverageFollowsPixelCentres) {
  const draw::Image img = make_image(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  struct Case {
    float x, s;
    int first, last;
  };
  for (const Case& c : {Case{0, 2, 0, 3}, Case{0.5f, 2, 0, 3}, Case{0.6f, 2, 1, 4},
                        Case{3, 0.5f, 3, 3}, Case{1.2f, 1.5f, 1, 3}}) {
    draw::Canvas cv(12, 12);
    cv.set_scale(c.s, c.s);
    cv.image(img, c.x, c.x, 0);
    for (int i = 0; i < 12; ++i) {
      bool in = i >= c.first && i <= c.last;
      EXPECT_EQ(cv.pixel(i, c.first), in ? 0xFFFFFFu : 0u) << c.x << " " << c.s << " " << i;
      EXPECT_EQ(cv.pixel(c.first, i), in ? 0xFFFFFFu : 0u) << c.x << " " << c.s << " " << i;
    }
  }
}

TEST(ImageDraw, ScaledEdgesShowNoMaskFringe) {
  // A red square with a soft-alpha rim on magenta, loaded through the real
  // decoder and drawn scaled at sub-pixel offsets onto black.
  std::vector<uint32_t> px(16 * 16, kMagenta);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) px[size_t(y) * 16 + x] = 0xFFC81E1E;
  for (int x = 3; x < 13; ++x) px[3 * 16 + x] = 0x90C81E1E;
  auto img = decode(make_bmp(16, 16, 32, px), 0, 0, 0);
  ASSERT_NE(img, nullptr);
  for (float s : {0.35f, 0.7f, 1.3f, 2.8f}) {
    for (float off : {0.0f, 0.25f, 0.5f, 0.8f}) {
      draw::Canvas c(60, 60);
      c.set_scale(s, s);
      c.image(*img, 3 + off, 5 + off * 0.5f, 0);
      int drawn = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
          uint32_t p = c.pixel(x, y);
          if (p == 0) continue;
          ++drawn;
          // Un-premultiplied edges keep the texel colour within rounding.
          EXPECT_NEAR(int(p >> 16), 0xC8, 3) << s << " " << off << " at " << x << "," << y;
          EXPECT_NEAR(int(p >> 8 & 0xFF), 0x1E, 3) << s << " " << off << " at " << x << "," << y;
          EXPECT_NEAR(int(p & 0xFF), 0x1E, 3) << s << " " << off << " at " << x << "," << y;
        }
      EXPECT_GE(drawn, int(8 * s * 8 * s * 0.75f)) << s << " " << off;
    }
  }
}

TEST(ImageDraw, MultipliesByTheDrawingColour) {
  const draw::Image img = make_image(3, 1, {0xFFFFFFFF, 0xFFC86432, 0x80804020});
  draw::Canvas c(3, 1);
  c.set_color(128, 255, 0);
  c.image(img, 0, 0, 0);
  EXPECT_EQ(c.pixel(0, 0), 0x80FF00u);
  EXPECT_EQ(c.pixel(1, 0), 0x646400u);
  // Un-premultiplied first: (255, 127.5, 63.75) times (128, 255, 0).
  EXPECT_EQ(c.pixel(2, 0), 0x808000u);
  c.set_color(255, 255, 255);
  c.image(img, 0, 0, 0);
  EXPECT_EQ(c.pixel(1, 0), 0xC86432u);
}

TEST(ImageDraw, FramesAreDrawnFromTheirOwnCellOnly) {
  // Two cells side by side in memory: cell 0 red, cell 1 transparent. Any
  // read past cell 0 while scaling would tint or thin its edges.
  std::vector<uint32_t> px(4 * 4, 0xFFFF0000);
  px.resize(32, 0);
  const draw::Image img = make_image(4, 4, px, 2);
  for (float s : {0.7f, 2.8f}) {
    draw::Canvas c(20, 20);
    c.set_scale(s, s);
    c.image(img, 1.25f, 1.25f, 0);
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        uint32_t p = c.pixel(x, y);
        if (p) {
          EXPECT_EQ(p, 0xFF0000u);
        }
        n += p != 0;
      }
    int side = int(std::ceil(1.25 + 4.0 * s - 0.5)) - int(std::ceil(1.25 - 0.5));
    EXPECT_EQ(n, side * side) << s;
    c.image(img, 1.25f, 1.25f, 1);
    c.image(img, 1.25f, 1.25f, 2);
    c.image(img, 1.25f, 1.25f, -1);
    int after = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) after += c.pixel(x, y) != 0;
    EXPECT_EQ(after, n);
  }
}

}  // namespace
